// The edit widget against a text field that applies a change only when its delegate allows it,
// as the host's field does.

#include "framework/widgets/EditWidget.h"
#include "framework/core/Color.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/WidgetHost.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Tests how the edit widget shares its text with a host's text field, using an in-memory field
// that records what it is told. A tap goes through the manager and gives the widget the focus, and
// the widget then becomes the field's delegate and hands over its text, bounds and settings.
// Simulated typing asks the delegate first and changes the field only on a yes, while the widget
// keeps its own copy in step. Return tells the delegate that editing ended, and the text then
// reaches the listener.
struct FakeField : TextEntryField
{
    void SetDelegate(EditManagerDelegate* delegate) override { mDelegate = delegate; }
    void SetBounds(int x, int y, int w, int h, bool setFrame) override
    {
        mBounds = TRect<int>(x, y, w, h);
        mFramed = setFrame;
    }
    bool RightUIOrientation() const override { return true; }
    void BeginEditing() override { mEditing = true; }
    // Dropping the delegate cuts the link to the widget: later changes are refused and Return no
    // longer reports to anyone.
    void EndEditing() override
    {
        mDelegate = nullptr;
        mEditing = false;
    }
    void SetText(const std::wstring& text) override { mText = text; }
    std::wstring GetFieldText() override { return mText; }
    int GetTextLength() override { return int(mText.size()); }
    void SetTextColor(const Color& color) override { mTextColor = color; }
    void SetBackgroundColor(const Color&) override {}
    void SetEnablesReturnKeyAutomatically(bool enable) override { mReturnAutomatically = enable; }
    void SetKeyboardType(KEYBOARD_TYPE) override {}
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) override { mCapitalization = type; }
    void SetBorderStyle(EDIT_BORDER_STYLE) override {}
    void SetReturnKeyType(RETURN_KEY_TYPE type) override { mReturnKey = type; }
    void SetFontScale(float scale) override { mFontScale = scale; }

    // The user's edits.
    bool Change(int start, int length, const std::wstring& text)
    {
        // The widget updates its own text while answering this question. The field must therefore
        // apply the same edit after a yes and leave its text alone after a no, or the two copies
        // drift apart.
        if (mDelegate == nullptr || !mDelegate->ShouldChangeCharacters(start, length, text.c_str()))
            return false;
        // The start must lie within the text, since replace throws beyond its end; a length that
        // is too long is cut off there.
        mText.replace(size_t(start), size_t(length), text);
        return true;
    }
    void Return()
    {
        // Copied first, so the call below does not depend on mDelegate, which EndEditing sets to
        // null.
        EditManagerDelegate* delegate = mDelegate;
        mEditing = false;
        if (delegate != nullptr)
            delegate->EditingEnded();
    }

    // Not owned; null while no widget is using the field.
    EditManagerDelegate* mDelegate = nullptr;
    std::wstring mText;
    TRect<int> mBounds;
    bool mFramed = false;
    bool mEditing = false;
    bool mReturnAutomatically = true;
    Color mTextColor;
    // The -1 start values differ from what the tests expect, so a setting that was never handed
    // over is noticed.
    int mCapitalization = -1;
    int mReturnKey = -1;
    float mFontScale = -1.0f;
};

struct FakeHost : WidgetHost
{
    // Hands out the same field each time, so widgets of this host share its text and its single
    // delegate.
    TextEntryField* GetTextEntryField() override { return &mField; }
    FakeField mField;
};

struct Listener : EditListener
{
    // Stores the id with the text, so one comparison covers both: id 4 and Zed become 4:Zed.
    void EditWidgetText(int id, const std::wstring& text) override
    {
        mTexts.push_back(std::to_wstring(id) + L":" + text);
    }
    // Judges one character at a time, and refuses digits only while mNoDigits is set.
    bool AllowChar(int, wchar_t c) override { return !mNoDigits || !(c >= L'0' && c <= L'9'); }
    // The question is recorded before it is answered, so refused texts show up in mAsked too.
    bool AllowText(int, const std::wstring& text) override
    {
        mAsked.push_back(text);
        return text != mRefusedText;
    }
    bool ShouldClear() override { return mClear; }

    std::vector<std::wstring> mTexts;
    std::vector<std::wstring> mAsked;
    bool mNoDigits = false;
    // No test proposes this text, so by default the listener accepts everything.
    std::wstring mRefusedText = L"-";
    bool mClear = true;
};

// Places the edit widget inside a parent that is itself offset, so its position on the screen
// differs from its own coordinates: 100 + 20 = 120 and 40 + 30 = 70.
struct Editing : ::testing::Test
{
    Editing()
    {
        manager.Resize(480, 320);
        parent.Resize(100, 40, 300, 200);
        edit.Resize(20, 30, 200, 24);
        // Set before any tap, because the field receives these settings when editing starts.
        edit.mAutoCapitalization = AUTO_CAPITALIZATION_WORDS;
        edit.mReturnKeyType = RETURN_KEY_DONE;
        parent.AddWidget(&edit);
        manager.AddWidget(&parent);
    }
    // The tests tap at 130, 80, which is inside the widget's screen area of 120 to 319 by 70 to
    // 93.
    void Tap(float x, float y)
    {
        _Touch t = MakeTouch(x, y);
        manager.TouchBegan(&t);
        manager.TouchEnded(&t);
    }

    FakeHost host;
    // A reference into the host, which therefore has to be declared before it.
    FakeField& field = host.mField;
    WidgetManager manager{&host};
    Listener listener;
    std::vector<std::string> log;
    LoggingWidget parent{&log, "parent"};
    EditWidget edit{4, &listener};
};

} // namespace

TEST_F(Editing, ATouchHandsTheFieldToTheWidget)
{
    // Set before the focus arrives, to show that the tap carries existing text into the field.
    edit.SetText(L"Bob");
    EXPECT_EQ(field.mText, L"") << "not focused: only the widget's copy";
    Tap(130, 80);
    EXPECT_TRUE(edit.mHasFocus);
    EXPECT_TRUE(edit.mEditing);
    EXPECT_TRUE(field.mEditing);
    EXPECT_EQ(field.mDelegate, &edit);
    EXPECT_EQ(field.mText, L"Bob");
    // The field works in screen coordinates, so the parent's offset must be included; the widget's
    // own 20, 30 would put it in the wrong place.
    EXPECT_EQ(
        (std::vector<int>{field.mBounds.mX, field.mBounds.mY, field.mBounds.mWidth, field.mBounds.mHeight}),
        (std::vector<int>{120, 70, 200, 24}));
    EXPECT_TRUE(field.mFramed);
    EXPECT_EQ(field.mTextColor, Color(0, 0, 0));
    EXPECT_TRUE(field.mReturnAutomatically) << "return needs text unless always enabled";
    EXPECT_EQ(field.mCapitalization, 1);
    EXPECT_EQ(field.mReturnKey, 9);
    EXPECT_EQ(field.mFontScale, 1.0f) << "the field's own font size";
    edit.SetText(L"Ann");
    EXPECT_EQ(field.mText, L"Ann") << "focused: the field too";

    // Losing the focus hides the field and reports nothing.
    manager.SetFocus(nullptr);
    EXPECT_FALSE(edit.mEditing);
    EXPECT_FALSE(field.mEditing);
    EXPECT_EQ(field.mDelegate, nullptr);
    // Only a return reports the text; losing the focus is not treated as finishing the entry.
    EXPECT_TRUE(listener.mTexts.empty());

    // A widget with a smaller font hands its share to the field.
    edit.mFieldFontScale = 0.5f;
    // The scale is passed on when editing starts, so a second tap is needed for the new value to
    // arrive.
    Tap(130, 80);
    EXPECT_EQ(field.mFontScale, 0.5f);
}

TEST_F(Editing, TheLimitHoldsForEveryChange)
{
    edit.mMaxChars = 10;
    edit.SetText(L"abcdefghij");
    Tap(130, 80);
    // The steps build on one another: each starts from the text the step before it left behind, so
    // their order matters.
    const struct
    {
        int start, length;
        const wchar_t* text;
        bool accepted;
        const wchar_t* after;
    } steps[] = {
        {10, 0, L"k", false, L"abcdefghij"},    // typing at the limit
        {9, 1, L"", true, L"abcdefghi"},        // deleting
        {9, 0, L"j", true, L"abcdefghij"},      // typing up to the limit
        {2, 2, L"VWXYZ", false, L"abcdefghij"}, // replacing 2 by 5 would give 13
        {2, 2, L"XY", true, L"abXYefghij"},     // replacing 2 by 2
        {0, 10, L"", true, L""},                // deleting everything
    };
    for (const auto& s : steps)
    {
        // The limit applies to the resulting length. Replacing 2 of 10 characters by 5 gives 10 -
        // 2 + 5 = 13 and is refused, while 2 by 2 stays at 10 and passes.
        EXPECT_EQ(field.Change(s.start, s.length, s.text), s.accepted) << s.start << " " << s.length;
        EXPECT_EQ(edit.mText, s.after) << s.start << " " << s.length;
        EXPECT_EQ(field.mText, s.after) << "the field and the widget agree";
    }
}

TEST_F(Editing, TheListenerJudgesTheProposedText)
{
    edit.SetText(L"xy");
    Tap(130, 80);
    listener.mNoDigits = true;
    // Only the last character is a digit, yet the a and b before it must not be inserted either.
    EXPECT_FALSE(field.Change(1, 0, L"ab1"));
    EXPECT_EQ(edit.mText, L"xy") << "refused as a whole";
    EXPECT_TRUE(listener.mAsked.empty()) << "a refused character ends the questions";
    EXPECT_TRUE(field.Change(1, 0, L"ab"));
    EXPECT_EQ(edit.mText, L"xaby");
    EXPECT_EQ(listener.mAsked, (std::vector<std::wstring>{L"xaby"}))
        << "asked about the text it would become";
    listener.mRefusedText = L"xy";
    // Deletions are judged too: taking 2 characters from position 1 of xaby would leave xy, the
    // refused text.
    EXPECT_FALSE(field.Change(1, 2, L""));
    EXPECT_EQ(edit.mText, L"xaby");

    // A range beyond the text is kept inside it.
    EXPECT_TRUE(edit.ShouldChangeCharacters(50, 7, L"!"));
    EXPECT_EQ(edit.mText, L"xaby!");

    listener.mClear = false;
    // A refused clear must leave the text untouched; an accepted one empties the widget's copy as
    // part of answering.
    EXPECT_FALSE(edit.ShouldClear());
    EXPECT_EQ(edit.mText, L"xaby!");
    listener.mClear = true;
    EXPECT_TRUE(edit.ShouldClear());
    EXPECT_EQ(edit.mText, L"");
}

TEST_F(Editing, ReturnReportsTheTextOnce)
{
    Tap(130, 80);
    field.Change(0, 0, L"Zed");
    field.Return();
    // Comparing the whole list also proves that the return was reported once and not twice.
    EXPECT_EQ(listener.mTexts, (std::vector<std::wstring>{L"4:Zed"}));
    EXPECT_FALSE(edit.mEditing);

    // Long texts come back whole.
    const std::wstring longText(300, L'q');
    // Put straight into the field, past the delegate, so the widget can only learn this text by
    // fetching it when editing ends.
    field.mText = longText;
    // The first return finished the editing, so the link is set by hand to let the second one
    // reach the widget.
    field.mDelegate = &edit;
    field.Return();
    EXPECT_EQ(edit.mText, longText);
}

TEST_F(Editing, MaskShowsOneCharacterPerCharacter)
{
    edit.SetText(L"abc");
    EXPECT_EQ(edit.GetDisplayString(), L"abc");
    edit.mMaskChar = L'*';
    EXPECT_EQ(edit.GetDisplayString(), L"***");
    // Changing the text while the mask is on shows that the masked string is not left at its
    // former three characters.
    edit.SetText(L"abcde");
    EXPECT_EQ(edit.GetDisplayString(), L"*****");
}
