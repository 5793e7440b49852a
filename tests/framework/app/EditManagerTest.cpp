// The text-entry bridge: EditManager over the host's text field, in this process.
#include "framework/app/EditManager.h"
#include "framework/app/AppController.h"
#include "framework/app/VaskAppBridge.h"
#include "framework/core/Color.h"
#include "framework/widgets/EditManagerDelegate.h"
#include "platform/host/HostEvent.h"
#include "platform/host/HostTextField.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

// A text-entry widget's side of the bridge: records every question and the text at the end.
struct RecordingEditor : EditManagerDelegate
{
    // One question put to the delegate: replace length characters from start by the given ones. A
    // length of 0 is an insertion, and empty characters are a deletion. The text is copied, so the
    // record does not depend on the caller's pointer.
    struct Change
    {
        int start;
        int length;
        std::wstring characters;
    };

    // Reads the text at the moment of the call, which shows that it is still there when the
    // delegate hears of the end.
    void EditingEnded() override { endedWith.push_back(EditManager::GetManager()->GetText()); }
    bool ShouldChangeCharacters(int start, int length, const wchar_t* characters) override
    {
        // Recorded before the answer is given, so refused changes are listed too.
        changes.push_back({start, length, characters});
        return allow;
    }
    bool ShouldClear() override { return allow; }

    bool allow = true;
    std::vector<Change> changes;
    std::vector<std::wstring> endedWith;
};

struct KeyboardNoticeApp : TestApp
{
    KeyboardNoticeApp()
    {
        // Landscape 960 by 640 in orientation 3; the placement and keyboard numbers in the tests
        // rest on these values.
        mWidth = 960;
        mHeight = 640;
        mOrientation = 3;
    }
    void KeyboardWillShow(TRect<int>& r) override { Notice("will-show", r); }
    void KeyboardDidShow(TRect<int>& r) override { Notice("did-show", r); }
    void KeyboardWillHide(TRect<int>& r) override { Notice("will-hide", r); }
    void KeyboardDidHide(TRect<int>& r) override { Notice("did-hide", r); }
    void Notice(const char* what, const TRect<int>& r)
    {
        notices.push_back(what);
        lastKeyboard = r;
    }
    std::vector<std::string> notices;
    TRect<int> lastKeyboard;
};

// The application, the host's controller (not launched: no display) and the manager.
class EditBridge : public AppTest
{
  protected:
    void SetUp() override
    {
        AppTest::SetUp();
        HostOptions options;
        controller = std::make_unique<AppController>(options, AppEntryPoints{});
        // The manager is fetched, not made, by the fixture, so text from an earlier test could
        // still be in it.
        manager->SetText(L"");
    }
    void TearDown() override
    {
        // Editing ends while the controller and the editor still exist; it also drops the
        // delegate, which would otherwise point at a destroyed member.
        manager->EndEditing();
        controller.reset();
        AppTest::TearDown();
    }

    // What the text-entry widget does on gaining the focus.
    void Begin()
    {
        // The text is emptied before the delegate is set and editing starts, so the session begins
        // with no characters and the first change is at 0.
        manager->SetBounds(100, 50, 200, 40, true);
        manager->SetText(L"");
        manager->SetDelegate(&editor);
        manager->BeginEditing();
    }

    HostEvent Typed(const std::string& text)
    {
        HostEvent event;
        event.type = HostEvent::Type::TextInput;
        event.text = text;
        return event;
    }
    HostEvent Key(int key)
    {
        HostEvent event;
        event.type = HostEvent::Type::KeyDown;
        event.key = key;
        return event;
    }

    KeyboardNoticeApp app;
    std::unique_ptr<AppController> controller;
    EditManager* manager = EditManager::GetManager();
    RecordingEditor editor;
};

TEST_F(EditBridge, FieldIsPlacedOverTheGameRectangle)
{
    // The centre is (100 + 200 / 2, 50 + 40 / 2) = (200, 70). Turned to portrait, x is 640 - 70 =
    // 570 and y is the old x, 200; halving gives 285 and 100.
    manager->SetBounds(100, 50, 200, 40, true);
    HostTextField* field = controller->SharedUITextField();
    EXPECT_FLOAT_EQ(field->Frame().width, 200.0f);
    EXPECT_FLOAT_EQ(field->Frame().height, 40.0f);
    // (200, 70) on the landscape 960 x 640 screen is portrait pixel (570, 200): halved, in points.
    EXPECT_FLOAT_EQ(field->CenterX(), 285.0f);
    EXPECT_FLOAT_EQ(field->CenterY(), 100.0f);
    EXPECT_FLOAT_EQ(field->Scale(), 0.5f);
    EXPECT_FLOAT_EQ(field->Rotation(), std::numbers::pi_v<float> / 2.0f);
    EXPECT_TRUE(manager->RightUIOrientation());

    // Without the frame only the placement changes; in orientation 4 the turn is the other way.
    app.mOrientation = 4;
    // The application now says 4 while the controller still has its former orientation, so the two
    // disagree until a controller for 4 takes over.
    EXPECT_FALSE(manager->RightUIOrientation());
    HostOptions options;
    options.orientation = 4;
    controller = std::make_unique<AppController>(options, AppEntryPoints{});
    // The field is fetched again because the assignment has destroyed the old controller.
    field = controller->SharedUITextField();
    manager->SetBounds(0, 0, 100, 20, false);
    EXPECT_FLOAT_EQ(field->Frame().width, 0.0f);
    EXPECT_FLOAT_EQ(field->Rotation(), -std::numbers::pi_v<float> / 2.0f);
    // Logical (50, 10) in orientation 4 is portrait pixel (10, 910).
    EXPECT_FLOAT_EQ(field->CenterX(), 5.0f);
    // Here the turn takes the old y, 10, to x and 960 - 50 = 910 to y; halved, that is 5 and 455.
    EXPECT_FLOAT_EQ(field->CenterY(), 455.0f);
    EXPECT_TRUE(manager->RightUIOrientation());

    // While the interface turns (the platform shows another orientation) nothing moves.
    app.mOrientation = 3;
    manager->SetBounds(100, 50, 200, 40, true);
    EXPECT_FLOAT_EQ(field->CenterX(), 5.0f);
    // GetOrientation answers with the platform's 4, not the application's 3.
    EXPECT_EQ(manager->GetOrientation(), 4);
}

TEST_F(EditBridge, TypingDeletingAndReturnReachTheDelegate)
{
    Begin();
    EXPECT_TRUE(manager->IsEditing());
    EXPECT_TRUE(controller->SharedUITextField()->InView());
    EXPECT_FALSE(VaskAppBridge_ShouldAutorotateToInterfaceOrientation(4)) << "no turning while editing";
    for (const char* typed : {"B", "o", "b"})
        controller->HandleEvent(Typed(typed));
    // Backspace asks to replace the one character before the end by nothing: start 2, length 1.
    controller->HandleEvent(Key(HOST_KEY_BACKSPACE));
    controller->HandleEvent(Typed("b"));
    // Shortcut keys are text while editing: 'q' does not quit.
    controller->HandleEvent(Key('q'));
    controller->HandleEvent(Key(HOST_KEY_RETURN));

    // Three letters, one deletion and one letter make 5; q and Return add none. The assertion
    // stops the test here, as the loop below indexes the list.
    ASSERT_EQ(editor.changes.size(), 5u);
    const struct
    {
        int start;
        int length;
        const wchar_t* characters;
    } expected[] = {{0, 0, L"B"}, {1, 0, L"o"}, {2, 0, L"b"}, {2, 1, L""}, {2, 0, L"b"}};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(editor.changes[i].start, expected[i].start) << i;
        EXPECT_EQ(editor.changes[i].length, expected[i].length) << i;
        EXPECT_EQ(editor.changes[i].characters, expected[i].characters) << i;
    }
    ASSERT_EQ(editor.endedWith.size(), 1u);
    EXPECT_EQ(editor.endedWith[0], L"Bob");
    EXPECT_FALSE(controller->SharedUITextField()->InView());
    EXPECT_FALSE(controller->SharedUITextField()->IsFirstResponder());

    const std::vector<std::string> notices = {"will-show", "did-show", "will-hide", "did-hide"};
    EXPECT_EQ(app.notices, notices);
    // Half the screen's 960 pixels, the same halving as for the field's placement.
    EXPECT_EQ(app.lastKeyboard.mWidth, 480);
    EXPECT_EQ(app.lastKeyboard.mHeight, 162);

    // Typing after the field closed goes nowhere.
    controller->HandleEvent(Typed("x"));
    EXPECT_EQ(editor.changes.size(), 5u);
}

// Esc is the back key: neither while a name is typed nor after does it quit or type; q quits
// only outside text entry.
TEST_F(EditBridge, EscapeNeverQuitsAndQQuitsOnlyOutsideTextEntry)
{
    Begin();
    controller->HandleEvent(Key(HOST_KEY_ESCAPE));
    controller->HandleEvent(Key('q'));
    EXPECT_FALSE(controller->QuitRequested());
    EXPECT_TRUE(controller->SharedUITextField()->IsFirstResponder());
    // Text arrives in TextInput events; a KeyDown of q brings none while the field has the focus.
    ASSERT_EQ(editor.changes.size(), 0u) << "neither key is text";
    controller->HandleEvent(Key(HOST_KEY_RETURN));
    ASSERT_FALSE(controller->SharedUITextField()->IsFirstResponder());

    controller->HandleEvent(Key(HOST_KEY_ESCAPE));
    EXPECT_FALSE(controller->QuitRequested());
    controller->HandleEvent(Key('q'));
    EXPECT_TRUE(controller->QuitRequested());
}

TEST_F(EditBridge, RefusedChangesAndMissingDelegateKeepTheText)
{
    Begin();
    editor.allow = false;
    controller->HandleEvent(Typed("A"));
    EXPECT_EQ(std::wstring(manager->GetText()), L"");
    editor.allow = true;
    controller->HandleEvent(Typed("A"));
    EXPECT_EQ(std::wstring(manager->GetText()), L"A");

    // Delete is the field's clear button.
    editor.allow = false;
    controller->HandleEvent(Key(HOST_KEY_DELETE));
    EXPECT_EQ(std::wstring(manager->GetText()), L"A");
    editor.allow = true;
    controller->HandleEvent(Key(HOST_KEY_DELETE));
    EXPECT_EQ(std::wstring(manager->GetText()), L"");
    controller->HandleEvent(Typed("A"));

    manager->SetDelegate(nullptr);
    // With no delegate the manager answers both questions with no, so neither the typed x nor
    // Backspace below changes the A.
    EXPECT_FALSE(manager->ShouldChangeCharacters(1, 0, L"x"));
    EXPECT_FALSE(manager->ShouldClear());
    controller->HandleEvent(Typed("x"));
    controller->HandleEvent(Key(HOST_KEY_BACKSPACE));
    EXPECT_EQ(std::wstring(manager->GetText()), L"A");
}

TEST_F(EditBridge, EndingFromTheGameReportsNothing)
{
    Begin();
    controller->HandleEvent(Typed("Bob"));
    // Unlike Return, which reports the text, this lets go of the delegate without a call.
    manager->EndEditing();
    EXPECT_TRUE(editor.endedWith.empty()) << "the former delegate hears nothing";
    EXPECT_EQ(manager->GetDelegate(), nullptr);
    EXPECT_FALSE(manager->IsEditing());
    EXPECT_FALSE(controller->SharedUITextField()->InView());
    EXPECT_FLOAT_EQ(controller->SharedUITextField()->Scale(), 1.0f) << "the transform is reset";
    EXPECT_FLOAT_EQ(controller->SharedUITextField()->Rotation(), 0.0f);
    // A late end-of-editing event reaches nobody either.
    VaskAppBridge_EditingEnded();
    EXPECT_TRUE(editor.endedWith.empty());
    EXPECT_TRUE(VaskAppBridge_ShouldAutorotateToInterfaceOrientation(4));
}

TEST_F(EditBridge, TextLengthsAndTheStaticBuffer)
{
    manager->SetText(L"\U0001F600");
    // The length counts UTF-16 units: U+1F600 lies above U+FFFF and takes the pair D83D DE00,
    // hence 2, while GetText gives the one wide character back.
    EXPECT_EQ(manager->GetTextLength(), 2);
    EXPECT_EQ(std::wstring(manager->GetText()), L"\U0001F600");
    manager->SetText(L"h\u00E9llo");
    EXPECT_EQ(manager->GetTextLength(), 5);

    // Longer than the buffer: cut at 255 characters, always terminated.
    std::wstring long300;
    // The letters repeat from a to z, so a cut in the wrong place would show: the last one kept,
    // index 254, is u (254 % 26 = 20).
    for (int i = 0; i < 300; ++i)
        long300 += wchar_t(L'a' + i % 26);
    manager->SetText(long300);
    // The length is that of the full text, not of the cut copy GetText returns, so the two differ
    // beyond 255.
    EXPECT_EQ(manager->GetTextLength(), 300);
    const wchar_t* text = manager->GetText();
    EXPECT_EQ(std::wstring(text), long300.substr(0, 255));
    // Exactly 255 characters are the longest text that comes back whole.
    manager->SetText(std::wstring(255, L'z'));
    EXPECT_EQ(std::wstring(manager->GetText()), std::wstring(255, L'z'));
    // A value that is no character becomes the replacement character.
    manager->SetText(std::wstring(1, wchar_t(0x110000)));
    // Code points end at 10FFFF; 110000 is the first value past them.
    EXPECT_EQ(std::wstring(manager->GetText()), L"\uFFFD");
}

TEST_F(EditBridge, ColoursAndKeyboardOptionsArePassedOn)
{
    // Channels of 0 to 255 become fractions of 255: 51 / 255 = 0.2 and 128 / 255 is about 0.502.
    manager->SetTextColor(Color(255, 0, 51, 255));
    manager->SetBackgroundColor(Color(0, 0, 255, 128));
    manager->SetEnablesReturnKeyAutomatically(true);
    manager->SetKeyboardType(KEYBOARD_TYPE_EMAIL_ADDRESS);
    manager->SetAutoCapitalizationType(AUTO_CAPITALIZATION_WORDS);
    manager->SetBorderStyle(EDIT_BORDER_ROUNDED_RECT);
    manager->SetReturnKeyType(RETURN_KEY_DONE);
    const HostTextField* field = controller->SharedUITextField();
    EXPECT_FLOAT_EQ(field->TextColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(field->TextColor()[2], 0.2f);
    EXPECT_FLOAT_EQ(field->BackgroundColor()[2], 1.0f);
    EXPECT_FLOAT_EQ(field->BackgroundColor()[3], float(128 / 255.0));
    EXPECT_TRUE(field->mEnablesReturnKeyAutomatically);
    // The field holds plain numbers, so these four checks tie the manager's constants to them:
    // e-mail 7, words 1, rounded border 3, done 9. A change to either side shows here.
    EXPECT_EQ(field->mKeyboardType, 7);
    EXPECT_EQ(field->mAutocapitalizationType, 1);
    EXPECT_EQ(field->mBorderStyle, 3);
    EXPECT_EQ(field->mReturnKeyType, 9);
    // The field as the host made it.
    EXPECT_EQ(field->FontName(), "Arial");
    EXPECT_FLOAT_EQ(field->FontSize(), 24.0f);
    EXPECT_EQ(field->mClearButtonMode, 1);
    EXPECT_EQ(field->mAutocorrectionType, 1);
}

} // namespace
