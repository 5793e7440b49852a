// The framework dialog: its button row, its height, dragging and its button events.

#include "framework/widgets/Dialog.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetHost.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Checks the dialog's layout, stacking, touch handling and results without drawing anything. Each
// test makes dialogs through the fixture, mostly with id 7, sizes them and, where input or
// stacking matters, adds them to a manager. Touches then travel through that manager to the dialog
// or its buttons, and the outcome is read from the widget rectangles, the listener's log and the
// dialog's result. The fixture's manager outlives dialogs local to a test, so a dialog that was
// added must be removed before it is destroyed.
std::vector<int> Rect(Widget* w)
{
    return {w->mX, w->mY, w->mWidth, w->mHeight};
}

// Dialogs keep using the font and listener by pointer. Both are fixture members, so they outlive
// any dialog made inside a test body.
struct Dialogs : ::testing::Test
{
    Dialogs()
    {
        // This size also sets how far a dialog can be dragged.
        manager.Resize(480, 320);
        font.mAscent = 12;
        // The header's height leaves this padding out, giving 16 - 2 = 14 in the height table.
        font.mAscentPadding = 2;
        font.mHeight = 16;
    }
    // The mode picks the buttons: 1 is YES and NO, 2 is OK and CANCEL, 3 is a single button
    // labelled with the footer, and other modes have none. The caller owns the dialog.
    std::unique_ptr<Dialog> Make(int mode, const std::wstring& header = L"", const std::wstring& footer = L"")
    {
        auto dialog =
            std::make_unique<Dialog>(nullptr, nullptr, 7, true, header, L"", footer, mode, &listener);
        dialog->SetHeaderFont(&font);
        return dialog;
    }
    void Touch(const char* phase, float x, float y) { SendTouch(manager, phase, x, y); }

    Font font; // metrics only: ascent 12, padding 2, height 16
    DialogLog listener;
    WidgetManager manager{nullptr};
};

} // namespace

TEST_F(Dialogs, PreferredHeightCountsWhatIsShown)
{
    // Heights add up part by part. Mode 1 with a header gives 48 for the insets, 14 for the
    // header, 8 between header and buttons, then 24 + 8 for the row: 102. The 8 after a header
    // appears only when something follows it.
    const struct
    {
        int mode;
        const wchar_t* header;
        const wchar_t* footer;
        int height;
    } cases[] = {
        {0, L"", L"", 48}, // the four insets
        {4, L"", L"", 48}, // any other mode: no buttons either
        {-1, L"", L"", 48},
        {0, L"Head", L"", 48 + 14}, // header: height less ascent padding, no space after it
        {0, L"", L"Foot", 48 + 16}, // footer: the header font's line spacing
        {0, L"Head", L"Foot", 48 + 14 + 8 + 16},
        {1, L"", L"", 48 + 24 + 8}, // button row: button height and 8
        {1, L"Head", L"", 48 + 14 + 8 + 24 + 8},
        {3, L"Head", L"OK", 48 + 14 + 8 + 24 + 8}, // mode 3: the footer is the button's label
    };
    // A new dialog for each case, so no layout carries over. The message prints 1 or 0 for whether
    // header and footer have text.
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.mode, c.header, c.footer)->GetPreferredHeight(300), c.height)
            << "mode " << c.mode << " header '" << (c.header[0] != 0) << "' footer '" << (c.footer[0] != 0);
}

TEST_F(Dialogs, ButtonRowFollowsTheDialog)
{
    auto two = Make(1);
    ASSERT_NE(two->mNoButton, nullptr);
    EXPECT_EQ(two->mYesButton->mLabel, L"YES");
    EXPECT_EQ(two->mNoButton->mLabel, L"NO");
    // The ids tell the buttons apart when a press or release is reported.
    EXPECT_EQ(two->mYesButton->mId, 1000);
    EXPECT_EQ(two->mNoButton->mId, 1001);
    // Content width 301 - 48 = 253, less the gap: 245, so 122 each and one pixel left free.
    two->Resize(100, 50, 301, 200);
    // The left edge is 100 + 24 = 124 and the top is 50 + 200 - 24 - 24 = 202, one inset and one
    // button height above the bottom.
    EXPECT_EQ(Rect(two->mYesButton), (std::vector<int>{124, 202, 122, 24}));
    // 124 + 122 + 8 = 254: the first button's right end plus the gap.
    EXPECT_EQ(Rect(two->mNoButton), (std::vector<int>{254, 202, 122, 24}));
    // Moving must carry the buttons along by the same -100, -50, from 124, 202 to 24, 152.
    two->Move(0, 0);
    EXPECT_EQ(Rect(two->mYesButton), (std::vector<int>{24, 152, 122, 24}));

    auto ok = Make(2);
    EXPECT_EQ(ok->mYesButton->mLabel, L"OK");
    EXPECT_EQ(ok->mNoButton->mLabel, L"CANCEL");

    // The single button takes the yes button's slot, so code handling mode 3 must expect a null no
    // button.
    auto single = Make(3, L"", L"Fine");
    single->mButtonSidePadding = 10; // not used by the single button
    single->Resize(100, 50, 300, 200);
    EXPECT_EQ(single->mNoButton, nullptr);
    EXPECT_EQ(single->mYesButton->mLabel, L"Fine");
    // The width is the whole content width, 300 - 48 = 252; the padding of 10 changes neither
    // edge.
    EXPECT_EQ(Rect(single->mYesButton), (std::vector<int>{124, 202, 252, 24}));

    EXPECT_EQ(Make(0)->mYesButton, nullptr);
}

TEST_F(Dialogs, ButtonsJoinTheManagerInFrontOfTheDialog)
{
    auto dialog = Make(1);
    dialog->Resize(100, 50, 300, 200);
    std::vector<std::string> log;
    LoggingWidget later(&log, "later");
    // Adding the dialog also adds its buttons. The list runs from back to front, so they follow
    // it.
    manager.AddWidget(dialog.get());
    EXPECT_EQ((std::vector<Widget*>(manager.mWidgets.begin(), manager.mWidgets.end())),
              (std::vector<Widget*>{dialog.get(), dialog->mYesButton, dialog->mNoButton}));
    // Placed in front of the dialog first, so that BringToFront has something to overtake.
    manager.AddWidget(&later);
    manager.BringToFront(dialog.get());
    // The buttons come out in the opposite order to the one they were added in. The two do not
    // overlap, so only their place in front of the dialog matters for drawing.
    EXPECT_EQ((std::vector<Widget*>(manager.mWidgets.begin(), manager.mWidgets.end())),
              (std::vector<Widget*>{&later, dialog.get(), dialog->mNoButton, dialog->mYesButton}))
        << "both buttons stay directly in front of the dialog";
    // Removal takes the buttons out as well, which leaves no pointers to them in the manager when
    // the dialog is destroyed.
    manager.RemoveWidget(dialog.get());
    EXPECT_EQ((std::vector<Widget*>(manager.mWidgets.begin(), manager.mWidgets.end())),
              (std::vector<Widget*>{&later}));
}

TEST_F(Dialogs, TappingAButtonReportsItAndSetsTheResult)
{
    auto dialog = Make(1);
    dialog->Resize(100, 50, 300, 200);
    manager.AddWidget(dialog.get());
    manager.AddBaseModal(dialog.get());
    const TRect<int> yes = dialog->mYesButton->GetRect();

    // Sliding off before the release cancels.
    Touch("down", yes.mX + 5, yes.mY + 5);
    // 5, 5 is outside the button and the dialog, which starts at 100, 50.
    Touch("move", 5, 5);
    Touch("up", 5, 5);
    // The press is reported at touch down, but the release outside adds no depress, and only a
    // depress sets the result.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"press 7 1000"}));
    EXPECT_EQ(dialog->mResult, Dialog::NO_RESULT);

    Touch("down", yes.mX + 5, yes.mY + 5);
    // One pixel of movement stays inside the button, so the release still counts.
    Touch("up", yes.mX + 6, yes.mY + 5);
    // The log is not cleared between the taps, so the cancelled press is still its first entry.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"press 7 1000", "press 7 1000", "depress 7 1000"}));
    EXPECT_EQ(dialog->mResult, Dialog::ID_YES);
    const TRect<int> no = dialog->mNoButton->GetRect();
    Touch("down", no.mX + 5, no.mY + 5);
    Touch("up", no.mX + 5, no.mY + 5);
    EXPECT_EQ(dialog->mResult, Dialog::ID_NO) << "a later release overwrites the result";
    // An id that belongs to neither button leaves the earlier result in place.
    dialog->ButtonDepress(1234);
    EXPECT_EQ(dialog->mResult, Dialog::ID_NO);
    manager.RemoveWidget(dialog.get());
}

TEST_F(Dialogs, DraggingStopsEightPixelsOutside)
{
    // Mode 0 has no buttons that could take the touch, so it goes to the dialog itself.
    auto dialog = Make(0);
    dialog->Resize(100, 50, 200, 100);
    manager.AddWidget(dialog.get());
    Touch("down", 150, 60); // 50, 10 inside
    Touch("move", -500, 60);
    // Following the finger would put the dialog at -500 - 50 = -550; it is held at -8 instead. The
    // touch's y did not change, so mY stays 50.
    EXPECT_EQ(dialog->mX, -8);
    EXPECT_EQ(dialog->mY, 50);
    // When the dialog is held back, the remembered grab point moves too, but stays at least 8
    // pixels inside: 8 to 191 for a width of 200.
    EXPECT_GE(dialog->mDragMouseX, 8);
    EXPECT_LE(dialog->mDragMouseX, 200 - 9);
    Touch("move", 900, 900);
    // The far limits mirror the near ones: 480 - 200 + 8 = 288 across and 320 - 100 + 8 = 228
    // down.
    EXPECT_EQ(dialog->mX, 480 - 200 + 8);
    EXPECT_EQ(dialog->mY, 320 - 100 + 8);
    EXPECT_LE(dialog->mDragMouseY, 100 - 9);
    Touch("up", 900, 900);
    EXPECT_FALSE(dialog->mDragging);
    Touch("move", 100, 100);
    EXPECT_EQ(dialog->mX, 480 - 200 + 8) << "no drag after the release";
    manager.RemoveWidget(dialog.get());
}

TEST_F(Dialogs, PlainButtonsGetBlackLabelsWithoutTouchingTheSharedColours)
{
    auto plain = Make(1);
    // Without a button image the labels turn black, both normal and held.
    EXPECT_EQ(plain->mYesButton->GetColor(0), Color(0, 0, 0));
    EXPECT_EQ(plain->mNoButton->GetColor(1), Color(0, 0, 0));
    // The shared table must keep its white entries; writing black there would change every dialog
    // made afterwards.
    EXPECT_EQ(gDialogColors[3][0], 255);
    EXPECT_EQ(gDialogColors[4][2], 255);

    // Declared before the dialog that points to it, so it is destroyed after it.
    auto image = std::make_unique<Image>();
    Dialog styled(nullptr, image.get(), 8, false, L"", L"", L"", 1, &listener);
    EXPECT_EQ(styled.mYesButton->GetColor(0), Color(255, 255, 255)) << "a later dialog keeps white labels";
    // Dialog colours 3 and 4 are passed on to the existing buttons as their colours 0 and 1.
    styled.SetColor(3, Color(1, 2, 3));
    styled.SetColor(4, Color(4, 5, 6));
    EXPECT_EQ(styled.mNoButton->GetColor(0), Color(1, 2, 3));
    EXPECT_EQ(styled.mNoButton->GetColor(1), Color(4, 5, 6));
}

TEST_F(Dialogs, WaitingEndsWithAResultOrWhenNothingRuns)
{
    struct Host : WidgetHost
    {
        bool UpdateApp() override
        {
            // Stands in for a tap on NO during the third step of the wait.
            if (++steps == 3)
                dialog->ButtonDepress(Dialog::ID_NO);
            // Returning false ends the wait, so the loop stops after 100 steps even if the result
            // goes unnoticed.
            return steps < 100;
        }
        bool KillDialog(int id) override
        {
            killed = id;
            return true;
        }
        Dialog* dialog = nullptr;
        int steps = 0;
        // No dialog here has the id -1, so this value means KillDialog was not called.
        int killed = -1;
    } host;
    WidgetManager hosted(&host);
    auto dialog = Make(1);
    // Must be set before waiting, because UpdateApp uses the pointer on its third step.
    host.dialog = dialog.get();
    hosted.AddWidget(dialog.get());
    EXPECT_EQ(dialog->WaitForResult(true), Dialog::ID_NO);
    // Exactly three steps: the wait ends as soon as a result is there.
    EXPECT_EQ(host.steps, 3);
    EXPECT_EQ(host.killed, 7);

    auto alone = Make(1); // in no manager: nothing to wait for
    EXPECT_EQ(alone->WaitForResult(true), Dialog::NO_RESULT);
    // This KillDialog only records the id, so the dialog is still in the manager. It is destroyed
    // before the manager and has to be taken out first.
    hosted.RemoveWidget(dialog.get());
}
