// The game dialog base: its slides in and off, its buttons and its input rules.

#include "game/ui/SkelvDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SkelvButton.h"

#include "framework/widgets/WidgetTestSupport.h"
#include "game/GameWidgetsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Notes its deletion.
struct CountedDialog : SkelvDialog
{
    // The flag belongs to the caller and has to outlive the dialog, as the destructor writes to
    // it.
    CountedDialog(bool* deleted)
        : SkelvDialog(DialogId::Tip, true, L"Header", L"Body", L"", 1), mDeleted(deleted)
    {
    }
    ~CountedDialog() override { *mDeleted = true; }
    bool* mDeleted;
};

struct GameDialogs : ::testing::Test
{
    GameDialogs()
    {
        // The application and its widget manager get the same size, so slides and touch positions
        // are worked out on one 480 by 320 screen.
        app.mWidth = 480;
        app.mHeight = 320;
        app.mWidgetManager->Resize(480, 320);
        // No bundle here: the dialog's box and fonts are absent, the buttons get test stand-ins.
        globals.Set(&IMAGE_DLG_BUTTON3, &buttons);
        globals.Set(&IMAGE_DLG_DIALOGBOX, nullptr);
        globals.Set(&FONT_BUTTON, &font);
        globals.Set(&FONT_OVERLOAD24GRAD1, nullptr);
        globals.Set(&FONT_PLAINOUTLINE, nullptr);
    }
    // The y after each update until the slide ends.
    std::vector<int> Slide(SkelvDialog& dialog)
    {
        std::vector<int> ys;
        // The limit of 100 keeps a slide that fails to end from hanging the test. The starting
        // position is not in the list, since y is noted after each update.
        for (int i = 0; i < 100 && dialog.IsScrolling(); ++i)
        {
            dialog.Update();
            ys.push_back(dialog.mY);
        }
        return ys;
    }

    VaskAppBase app;
    GlobalSwap globals;
    // The button height checked below, 30, is a third of this image's 90.
    SizedImage buttons{150, 90};
    TenPixelFont font;
};

} // namespace

// Each step is the remaining distance divided by 5, rounded down and held between 10 and 40. From
// -140 to 60 there are 200 left, so the first step is 40; then 160 gives 32 and 128 gives 25. At
// 16 the 44 left would give 8, so 10 is used, and the last step from 56 is cut to 4 to land on 60.
TEST_F(GameDialogs, SlideInMovesAFifthOfTheWayBetweenTenAndForty)
{
    SkelvDialog dialog(DialogId::MasterSelection, false, L"", L"", L"", 0);
    dialog.Resize(100, 60, 280, 140);
    dialog.DoScroll(1, DisplayLayout());
    EXPECT_EQ(dialog.mY, -140) << "starts just above the screen";
    EXPECT_EQ(Slide(dialog), (std::vector<int>{-100, -68, -43, -23, -7, 6, 16, 26, 36, 46, 56, 60}));
    EXPECT_FALSE(dialog.IsScrolling());

    // Rising from below: the start and a negative y's target follow the display handed in.
    for (const int height : {640, 320})
    {
        SCOPED_TRACE(height);
        SkelvDialog high(DialogId::StoryPages, false, L"", L"", L"", 0);
        // A negative y asks for a target taken from the display: 640 * 100 / 600 gives 106 and 320
        // gives 53, fractions dropped.
        high.Resize(100, -1, 280, 140);
        DisplayLayout display;
        display.physicalHeight = height;
        high.DoScroll(-1, display);
        EXPECT_EQ(high.mY, display.physicalHeight) << "starts just below the screen";
        const std::vector<int> ys = Slide(high);
        // back() on an empty list would be undefined, so stop here if no update was seen.
        ASSERT_FALSE(ys.empty());
        EXPECT_EQ(ys.back(), display.physicalHeight * 100 / 600) << "a sixth of the display height";
    }

    SkelvDialog instant(DialogId::EndLevel, false, L"", L"", L"", 0);
    instant.Resize(100, 60, 280, 140);
    // Direction 0 still takes one update to finish, but that update already has the dialog in
    // place.
    instant.DoScroll(0, DisplayLayout());
    EXPECT_EQ(Slide(instant), (std::vector<int>{60})) << "no visible slide";

    // Added to x on each update of the slide, so 100 becomes 140 after one.
    instant.mSlideStepX = 40;
    instant.DoScroll(1, DisplayLayout());
    instant.Update();
    EXPECT_EQ(instant.mX, 140) << "sideways step";
    instant.FinishScroll();
    EXPECT_EQ(instant.mY, 60);
    EXPECT_TRUE(instant.IsScrolling()) << "ends on the next update";
    // Unlike FinishScroll, this ends the slide at once, and it clears the sideways step too.
    instant.CancelScroll();
    EXPECT_FALSE(instant.IsScrolling());
    EXPECT_EQ(instant.mSlideStepX, 0);
}

TEST_F(GameDialogs, SlideOffStopsTouchesRisesAndLeavesTheTree)
{
    bool deleted = false;
    // Allocated with new because the application deletes it through its safe delete list.
    auto* dialog = new CountedDialog(&deleted);
    dialog->Resize(100, 60, 280, 140);
    app.AddDialog(dialog);
    ASSERT_EQ(app.GetDialog(DialogId::Tip), dialog);
    WidgetManager& manager = *app.mWidgetManager;
    int lx = 0, ly = 0;
    EXPECT_EQ(manager.GetWidgetAt(240, 100, &lx, &ly), dialog);

    // The application drops the dialog right away, but the widget manager keeps it until the slide
    // is over, so it can still be updated and drawn.
    dialog->DoScrollOff(true);
    EXPECT_EQ(app.GetDialog(DialogId::Tip), nullptr) << "the application forgets it at once";
    EXPECT_NE(manager.GetWidgetAt(240, 100, &lx, &ly), dialog) << "no more touches";
    std::vector<int> ys;
    for (int i = 0; i < 20 && manager.HasWidget(dialog); ++i)
    {
        // The order matters: update, read y, then empty the delete list. In the last round the
        // dialog has left the tree but is still alive, so -140 can be read before it is freed.
        manager.UpdateFrame();
        if (!deleted)
            ys.push_back(dialog->mY);
        app.ProcessSafeDeleteList();
    }
    // Sliding off goes at a steady 40 per update, from 60 until the dialog's full height of 140 is
    // above the screen.
    EXPECT_EQ(ys, (std::vector<int>{20, -20, -60, -100, -140}));
    EXPECT_TRUE(deleted) << "deleted after the update that took it off";
}

TEST_F(GameDialogs, GameButtonsReportReleasesOnlyAndTheDialogDoesNotDrag)
{
    DialogLog listener;
    SkelvDialog dialog(DialogId::LeaveGame, true, L"Header", L"Body", L"", 1);
    dialog.mDialogListener = &listener;
    ASSERT_NE(dynamic_cast<SkelvButton*>(dialog.mYesButton), nullptr);
    ASSERT_NE(dynamic_cast<SkelvButton*>(dialog.mNoButton), nullptr);
    EXPECT_EQ(dialog.mYesButton->mLabel, L"YES");
    EXPECT_EQ(dialog.mNoButton->mId, Dialog::ID_NO);
    EXPECT_EQ(dialog.mButtonHeight, 30);
    EXPECT_FALSE(dialog.mClip);
    EXPECT_EQ(dialog.GetColor(0), Color(kTitleTint)) << "the title untinted, in its font's own gold";
    EXPECT_EQ(dialog.mYesButton->GetColor(0), Color::White);

    WidgetManager& manager = *app.mWidgetManager;
    dialog.Resize(100, 60, 280, 160);
    manager.AddWidget(&dialog);
    const TRect<int> yes = dialog.mYesButton->GetRect();
    // A press and a release are sent, yet the log gains one entry, for the release.
    SendTouch(manager, "down", float(yes.mX + 5), float(yes.mY + 5));
    SendTouch(manager, "up", float(yes.mX + 5), float(yes.mY + 5));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"depress 4 1000"}));

    // Starts inside the dialog near its top. If it could be dragged, this move by 20 and 40 would
    // leave it at 120, 100.
    SendTouch(manager, "down", 240, 80);
    SendTouch(manager, "move", 260, 120);
    SendTouch(manager, "up", 260, 120);
    EXPECT_EQ((std::vector<int>{dialog.mX, dialog.mY}), (std::vector<int>{100, 60})) << "not dragged";
    EXPECT_EQ(dialog.GetLeft(), 100 + SKELV_DIALOG_INSET_X);
    EXPECT_EQ(dialog.GetWidth(), 280 - SKELV_DIALOG_INSET_X - SKELV_DIALOG_INSET_W);
    manager.RemoveWidget(&dialog);
}

TEST_F(GameDialogs, FooterButtonFitsItsLabel)
{
    SkelvDialog dialog(DialogId::DuelRules, false, L"", L"", L"CONTINUE PLAYING NOW", 3);
    // Set before Resize, which lays out the button.
    dialog.mFitFooterButton = true;
    dialog.Resize(40, 20, 400, 200);
    // The label has 20 characters of ten pixels each, hence 200 plus the allowance, and at least
    // the minimum width.
    const int width = std::max(200 + SKELV_DIALOG_YES_BUTTON_W, SKELV_DIALOG_YES_BUTTON_MIN_W);
    EXPECT_EQ(dialog.mYesButton->mWidth, width);
    // Centred in the dialog: its left edge at 40 plus half of its width of 400, less half the
    // button.
    EXPECT_EQ(dialog.mYesButton->mX, 40 + 200 - width / 2);
}
