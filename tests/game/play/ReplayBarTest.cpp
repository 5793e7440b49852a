// The replay bar over a live board (play, save, stop, slow motion under a held finger, its
// modes) and the one-line text entry it saves through.

#include "game/GameWidgetsFixture.h"
#include "game/LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataSync.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/play/DialWidget.h"
#include "game/play/ReplayDialog.h"
#include "game/ui/EditDialog.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

// Calls the handlers of the dialog and the bar directly, then checks what they leave behind in
// widgets, dialogs, the registry and the replay files. The first two tests build an EditDialog on
// their own; the rest share a fixture that builds its board again after swapping in images with
// known sizes. The tests of saving, slow motion and stopping first bring the bar to rest, because
// it ignores releases while it slides. A save runs from the SAVE release through the caption
// dialog to the answer handed to the bar, and the written file is then read back.
struct AnswerLog : DialogListener
{
    void DialogButtonDepress(int dialog, int button) override
    {
        // Kept as text so that one comparison covers dialog, button and order: dialog 30 answered
        // by button 1000 reads "30 1000".
        mAnswers.push_back(std::to_string(dialog) + " " + std::to_string(button));
    }
    std::vector<std::string> mAnswers;
};

// Types through the edit field's change filter, one character at a time; true when all went in.
bool Type(EditWidget* edit, const std::wstring& text)
{
    bool all = true;
    for (wchar_t c : text)
    {
        // The filter takes a terminated string, so the single character is followed by a zero.
        const wchar_t one[2] = {c, 0};
        // The call stands to the left of &&, so the remaining characters are still offered after
        // one is refused. Each goes in at the end and replaces nothing. Nothing here writes mText:
        // an accepted character has to be stored by the filter itself, or the next position would
        // be wrong.
        all = edit->ShouldChangeCharacters(int(edit->mText.size()), 0, one) && all;
    }
    return all;
}

TEST(EditDialogTest, CharacterFilterAndLength)
{
    struct Case
    {
        bool restricted;
        wchar_t c;
        bool allowed;
    };
    // The free field takes 33 and 47, which the restricted one refuses. In the restricted field
    // 233 passes while 191 and 256 on either side of it fail, so a check for "above 127" alone
    // would not satisfy the table.
    for (const Case& c :
         {Case{false, 233, true}, Case{false, 33, true}, Case{false, 47, true}, Case{true, 233, true},
          Case{true, 32, true}, Case{true, L'7', true}, Case{true, 33, false}, Case{true, 47, false},
          Case{true, 95, false}, Case{true, 8364, false}, Case{true, 191, false}, Case{true, 256, false}})
    {
        EditDialog dialog(DialogId::ReplayCaption, L"Save", L"Name it", c.restricted);
        EXPECT_EQ(dialog.AllowChar(0, c.c), c.allowed) << int(c.c) << (c.restricted ? " restricted" : "");
    }

    for (bool restricted : {false, true})
    {
        EditDialog dialog(DialogId::RenameReplay, L"Rename", L"", restricted);
        // The field is filled exactly to its limit before one more character is tried. Restricted,
        // twelve "a" go in, the "b" is refused, and the text must still be the twelve "a": a
        // refusal changes nothing.
        const size_t limit = restricted ? 12 : 32;
        EXPECT_TRUE(Type(dialog.mEditWidget, std::wstring(limit, L'a')));
        EXPECT_FALSE(Type(dialog.mEditWidget, L"b")) << "one past " << limit;
        EXPECT_EQ(dialog.GetString(), std::wstring(limit, L'a'));
    }
}

TEST(EditDialogTest, ReturnAnswersAsOkAndFocusWaitsForTheGlide)
{
    VaskTest::BoardTestApp app;
    ASSERT_TRUE(app.mWidgetManager);
    AnswerLog log;
    auto* dialog = new EditDialog(DialogId::ReplayCaption, L"Save Replay", L"Describe it", false);
    dialog->mDialogListener = &log;
    dialog->Resize(0, 200, 480, dialog->GetPreferredHeight(480));
    app.AddDialog(DialogId::ReplayCaption, dialog);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(dialog->mEditWidget)) << "the field is top-level";

    // Taken once before the first update, so a drift of one pixel per step would add up and show.
    // The field is not a child of the dialog, so both positions are in the same coordinates and
    // the dialog has to move the field itself.
    int fieldOffset = dialog->mEditWidget->mY - dialog->mY;
    int steps = 0;
    // The cap of 100 ends the loop if the slide never stops, so the test fails on the position
    // below and does not hang.
    while (dialog->IsScrolling() && steps < 100)
    {
        EXPECT_NE(app.mWidgetManager->mFocusWidget, dialog->mEditWidget) << "step " << steps;
        dialog->Update();
        EXPECT_EQ(dialog->mEditWidget->mY - dialog->mY, fieldOffset) << "the field follows the slide";
        ++steps;
    }
    EXPECT_EQ(dialog->mY, Vask::EDIT_DIALOG_MARGIN) << "clear of the screen's top edge";
    EXPECT_GT(steps, 1);
    // The loop ends as soon as the slide does; focus may arrive only with the update after it,
    // hence one more before the check.
    dialog->Update();
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, dialog->mEditWidget);

    dialog->SetString(L"my shot");
    // Stands for Return in the field. The listener must get the same answer as from the OK button,
    // and the text must still be readable afterwards, since the bar fetches the caption only once
    // the answer arrives.
    dialog->EditWidgetText(0, L"my shot");
    EXPECT_EQ(log.mAnswers, std::vector<std::string>{"30 1000"});
    EXPECT_EQ(dialog->GetString(), L"my shot");

    // Being top-level, the field does not leave the manager along with its parent; killing the
    // dialog has to remove it as well.
    app.KillDialog(DialogId::ReplayCaption);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(dialog->mEditWidget));
}

// The bar of a board whose replay images have a size (two cels each), over a live quick play.
class ReplayBarTest : public VaskTest::LiveBoardFixture
{
  protected:
    ReplayBarTest()
    {
        // The base fixture has already made a board with the images as they were. It goes before
        // the images are swapped and a new one is built after, so that the bar's buttons and frame
        // are made from the sized images.
        mBoard.reset();
        mSwap.Set(&IMAGE_IP_PLAYBUTTON, &mButtonImage);
        mSwap.Set(&IMAGE_IP_SAVEBUTTON, &mButtonImage);
        mSwap.Set(&IMAGE_IP_STOPBUTTON, &mButtonImage);
        mSwap.Set(&IMAGE_IP_REPLAYFRAME, &mFrameImage);
        mSwap.Set(&IMAGE_IP_INSTANTREPLAY, &mButtonImage);
        mBoard = std::make_unique<Board>(&mApp);
    }
    // The board is a member of the base, so left alone it would outlive the images and the swap
    // declared in this class. It is released here while they still exist, after the caption dialog
    // that a failed test may have left open.
    ~ReplayBarTest() override
    {
        mApp.KillDialog(ReplayDialog::kSaveDialogId);
        mBoard.reset();
    }

    ReplayDialog& Bar() { return *Vask::BoardTestAccess::Of(mBoard)->mReplayDialog; }

    // The bar in place after the replay button.
    void ShowInstantReplay()
    {
        PressReplayAfterShot();
        // Skips the slide, then lets one update settle the bar before a test releases any button.
        Bar().FinishScroll();
        Bar().Update();
        ASSERT_FALSE(Bar().IsScrolling());
    }

    // Save pressed, the caption typed and OK (or cancel) released.
    void Save(const std::wstring& caption, int button = Dialog::ID_YES)
    {
        Bar().ButtonDepress(ReplayDialog::SAVE);
        auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayDialog::kSaveDialogId));
        // A failed ASSERT leaves only this helper, which protects the use of edit below; the
        // calling test carries on.
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(mBoard->IsPaused());
        edit->SetString(caption);
        // The answer goes straight to the bar, which must read the caption, close the dialog and
        // let the board run again. The checks below hold for OK, for cancel and for a save that
        // fails.
        Bar().DialogButtonDepress(int(ReplayDialog::kSaveDialogId), button);
        EXPECT_FALSE(mBoard->IsPaused());
        EXPECT_EQ(mApp.GetDialog(ReplayDialog::kSaveDialogId), nullptr);
    }

    std::string ReplayFile(int n) const
    {
        return mDocs / ("userdata/replays/Replay" + std::to_string(n) + ".qrl");
    }

    // The caption stored in a replay file.
    std::wstring Caption(int n) const
    {
        auto bytes = ReadRegularFile(ReplayFile(n), 1 << 26);
        // A missing file gives a text that no test saves, so it cannot pass for a replay stored
        // with an empty caption.
        if (!bytes)
            return L"<missing>";
        DataSync sync;
        sync.StartReadMemory(bytes->data(), static_cast<unsigned long>(bytes->size()), false);
        // The reader is sequential and the caption comes second, so the version is read only to
        // step past it.
        unsigned long version = 0;
        sync.SyncLong(version);
        std::wstring caption;
        sync.SyncString(caption);
        return caption;
    }

    int StoredNextId()
    {
        // Starts at a number no test expects, so a read that stores nothing fails the comparison.
        int32_t value = -1;
        mApp.RegistryReadInteger("NextReplayId", &value);
        return value;
    }

    // Writes the manager's state directly and sends no events; the bar notices it at its next
    // Update.
    void SetFinger(Widget* over, bool down)
    {
        mApp.mWidgetManager->mOverWidget = over;
        mApp.mWidgetManager->mHeldButtons = down ? 1 : 0;
    }

    // Two cels side by side in 64 pixels make each button 32 wide, the width the layout tests
    // expect.
    VaskTest::SizedImage mButtonImage{64, 32, 2, 1};
    VaskTest::SizedImage mFrameImage{36, 132};
    // Declared after the images and so destroyed before them, while the pointers it was given are
    // still valid.
    VaskTest::GlobalSwap mSwap;
};

} // namespace

TEST_F(ReplayBarTest, ButtonsStandInOneColumnOverTheFrame)
{
    for (SkelvButton* button : Bar().mButtons)
        ASSERT_NE(button, nullptr);
    EXPECT_EQ(Bar().GetPreferredHeight(500), 132);
    // The bar stands at 400, 150, yet its buttons are expected at the bare layout constants: their
    // positions are relative to the bar.
    Bar().Resize(400, 150, 36, 132);
    const int ys[3] = {REPLAY_BUTTON1_Y, REPLAY_BUTTON2_Y, REPLAY_BUTTON3_Y};
    for (int id = 0; id < 3; ++id)
    {
        EXPECT_EQ(Bar().mButtons[id]->mX, REPLAY_BUTTON_X) << id;
        EXPECT_EQ(Bar().mButtons[id]->mY, ys[id]) << id;
        EXPECT_EQ(Bar().mButtons[id]->mWidth, 32) << "one cel";
    }
    EXPECT_LT(ys[0], ys[1]);
    EXPECT_LT(ys[1], ys[2]);
    // Evenly spaced: the same gap between the buttons, the same margin above and below them.
    EXPECT_EQ(ys[1] - ys[0], ys[2] - ys[1]);
    // 132 is the bar's height and 32 a button's, so the right side is the space left under the
    // third button.
    EXPECT_EQ(ys[0], 132 - ys[2] - 32);
}

// A replay file watched from the browser shows Play and Stop only: they keep the full bar's
// pitch together in the bar's middle, and the frame closes round them with the full bar's
// margins, not two buttons far apart down the whole column.
TEST_F(ReplayBarTest, TwoButtonsStandTogetherInAFrameClosedRoundThem)
{
    // With the viewer flag off, a file replay without snapshots to step through hides Save; the
    // second half turns the flag on to get the third button back.
    Vask::BoardTestAccess::Of(mBoard)->mReplayViewer = false;
    Bar().SetMode(true, false, true);
    Bar().Resize(400, 150, 36, 132);
    ASSERT_FALSE(Bar().mButtons[ReplayDialog::SAVE]->mVisible);
    const SkelvButton& play = *Bar().mButtons[ReplayDialog::PLAY];
    const SkelvButton& stop = *Bar().mButtons[ReplayDialog::STOP];
    EXPECT_EQ(stop.mY - play.mY, REPLAY_BUTTON2_Y - REPLAY_BUTTON1_Y);
    const TRect<int> frame = Bar().FrameRect();
    EXPECT_EQ(play.mY - frame.mY, REPLAY_BUTTON1_Y);
    EXPECT_EQ(frame.mY + frame.mHeight - (stop.mY + stop.mHeight), REPLAY_BUTTON1_Y);
    EXPECT_EQ(frame.mY, 132 - frame.mY - frame.mHeight) << "in the bar's middle";
    // Three buttons: the frame is the whole bar.
    Vask::BoardTestAccess::Of(mBoard)->mReplayViewer = true;
    // No Resize follows, so the frame must take its new size from the change of mode alone.
    Bar().SetMode(true, false, true);
    const TRect<int> whole = Bar().FrameRect();
    EXPECT_EQ(whole.mY, 0);
    EXPECT_EQ(whole.mHeight, 132);
}

// The bar slides up from just below the board and stops in the wheel's column, inside its frame
// and clear of the board beside it (the field and the fever meter).
TEST_F(ReplayBarTest, SlidesInFromBelowTheBoardIntoTheWheelsColumn)
{
    mBoard->SetPadLayout(true);
    // ShowInstantReplay would finish the slide, so the replay is started without it to see the
    // first position and the way up.
    PressReplayAfterShot();
    ASSERT_TRUE(mApp.mWidgetManager->HasWidget(&Bar()));
    ASSERT_TRUE(Bar().IsScrolling());
    EXPECT_EQ(Bar().mY, mBoard->mHeight + 10);
    for (int step = 0; step < 100 && Bar().IsScrolling(); ++step)
        Bar().Update();
    EXPECT_FALSE(Bar().IsScrolling());
    const DialWidget& column = *Vask::BoardTestAccess::Of(mBoard)->mDialWidget;
    EXPECT_GE(Bar().mX, column.mX + column.FrameInset());
    EXPECT_LE(Bar().mX + Bar().mWidth, column.mX + column.mWidth) << "inside the column";
    EXPECT_GE(Bar().mX, mBoard->mX + mBoard->mWidth) << "clear of the board";
    EXPECT_GE(Bar().mY, mBoard->mY + BOARD_INT_WHEEL_OVERLAY_Y) << "below the fire button";
    EXPECT_LT(Bar().mY + Bar().mHeight, mBoard->mY + mBoard->mHeight);
}

TEST_F(ReplayBarTest, SetModeKeepsTheIndexOnASnapshotAndHidesSaveForAWatchedFile)
{
    // Only the number of snapshots matters to SetMode here, so empty writers stand in for recorded
    // ones.
    auto snapshots = [&](int n)
    {
        Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.clear();
        for (int i = 0; i < n; ++i)
            Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.push_back(std::make_unique<DataWriter>());
    };
    struct Case
    {
        int snapshots;
        int indexBefore;
        bool fileReplay, multi, reset, viewer;
        bool multiAfter;
        int indexAfter;
        bool saveShown;
    };
    // Stepping needs more than one snapshot: with one, a request for it is dropped and the index
    // is -1. With three, index -1 becomes 2, the last; index 1 stays, unless reset moves it to 2
    // too. Without multi, a stale 5 falls back to -1. Save disappears in one row only: a file
    // replay, no stepping, not the viewer.
    for (const Case& c : {
             Case{1, -1, false, true, false, false, false, -1, true},
             Case{3, -1, false, true, false, false, true, 2, true},
             Case{3, 1, false, true, false, false, true, 1, true},
             Case{3, 1, false, true, true, false, true, 2, true},
             Case{3, 5, false, false, false, false, false, -1, true},
             Case{1, -1, true, false, true, false, false, -1, false}, // a file from the browser
             Case{1, -1, true, false, true, true, false, -1, true},   // the application's own show
             Case{3, -1, true, true, true, false, true, 2, true},
             Case{1, -1, false, false, true, false, false, -1, true}, // a live game
         })
    {
        snapshots(c.snapshots);
        Vask::BoardTestAccess::Of(mBoard)->mReplayViewer = c.viewer;
        Bar().mReplayIndex = c.indexBefore;
        // Switched on beforehand, so the check at the end of the loop proves that SetMode clears
        // it.
        Bar().mSlowMo = true;
        Bar().SetMode(c.fileReplay, c.multi, c.reset);
        const std::string what =
            std::to_string(c.snapshots) + " snapshots, index " + std::to_string(c.indexBefore);
        EXPECT_EQ(Bar().mMultiSnapshot, c.multiAfter) << what;
        EXPECT_EQ(Bar().mReplayIndex, c.indexAfter) << what;
        EXPECT_EQ(Bar().mButtons[ReplayDialog::SAVE]->mVisible, c.saveShown) << what;
        EXPECT_FALSE(Bar().mSlowMo);
    }
}

TEST_F(ReplayBarTest, SavesWriteConsecutiveFilesWithTheirCaptions)
{
    ShowInstantReplay();
    mApp.mNextReplayId = 7;
    Save(L"my shot");
    Save(L"");
    EXPECT_EQ(Caption(7), L"my shot");
    EXPECT_EQ(Caption(8), L"") << "an empty caption is saved too";
    // Two saves from 7 use 7 and 8 and leave 9 as the next free number; the copy in the registry
    // must keep pace with the one in memory.
    EXPECT_EQ(mApp.mNextReplayId, 9);
    EXPECT_EQ(StoredNextId(), 9);

    // Cancel writes nothing.
    Save(L"not this", Dialog::ID_NO);
    EXPECT_FALSE(fs::exists(ReplayFile(9)));
    EXPECT_EQ(StoredNextId(), 9);
}

TEST_F(ReplayBarTest, ASaveNeverOverwritesAndAFailureKeepsTheNumber)
{
    ShowInstantReplay();
    fs::create_directories(fs::path(ReplayFile(3)).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // save looks for a free number.
    std::ofstream(ReplayFile(3)) << "someone's replay";
    mApp.mNextReplayId = 3;
    Save(L"fresh");
    // Number 3 is taken, so the save moves on to 4 and the next number becomes 5, not 4.
    EXPECT_EQ(Caption(4), L"fresh");
    EXPECT_EQ(StoredNextId(), 5);
    std::ifstream kept(ReplayFile(3));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "someone's replay");

    // The replays folder cannot be made: the message shows and the number stays.
    fs::remove_all(fs::path(ReplayFile(0)).parent_path());
    // A plain file now bears the folder's name, so creating the folder fails.
    std::ofstream(fs::path(ReplayFile(0)).parent_path().string()) << "a file in the way";
    // Empties the log of earlier dialogs, the caption dialog of the first save among them, so that
    // the comparison sees only what the failed save shows.
    mApp.mDialogs.clear();
    Save(L"lost");
    EXPECT_EQ(mApp.mDialogs, std::vector<std::string>{"32 File Error"});
    EXPECT_EQ(mApp.mNextReplayId, 5);
    EXPECT_EQ(StoredNextId(), 5);
}

TEST_F(ReplayBarTest, ADialogGoneBeforeOkSavesNothing)
{
    ShowInstantReplay();
    mApp.mNextReplayId = 1;
    Bar().ButtonDepress(ReplayDialog::SAVE);
    // Closes the dialog behind the bar's back. The OK that follows finds no field to read a
    // caption from, so it must neither write a file nor use up a number.
    mApp.KillDialog(ReplayDialog::kSaveDialogId);
    Bar().DialogButtonDepress(int(ReplayDialog::kSaveDialogId), Dialog::ID_YES);
    EXPECT_FALSE(fs::exists(ReplayFile(1)));
    EXPECT_EQ(mApp.mNextReplayId, 1);
    // SAVE paused the board, and the answer must lift the pause even when there is nothing to
    // save.
    EXPECT_FALSE(mBoard->IsPaused());
}

TEST_F(ReplayBarTest, AHeldFingerPlaysInSlowMotionUntilLifted)
{
    ShowInstantReplay();
    // The board itself as the widget under the finger is what counts as touching the field.
    SetFinger(mBoard.get(), true);
    Bar().Update();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoAccum =
        400; // slow motion runs on: a second update must not restart it
    Bar().Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoAccum, 400);

    SetFinger(mBoard.get(), false);
    Bar().Update();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    EXPECT_FALSE(Bar().mSlowMo);

    // A finger on a button of the bar is not on the field.
    SetFinger(Bar().mButtons[ReplayDialog::PLAY], true);
    Bar().Update();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);

    // Stop switches it on until the next update.
    SetFinger(Bar().mButtons[ReplayDialog::STOP], true);
    // This is the press, not the release that stops the replay. The finger stays down, but the
    // next update finds it over a button and not over the board, so slow motion ends there.
    Bar().ButtonPress(ReplayDialog::STOP);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    Bar().Update();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
}

TEST_F(ReplayBarTest, ReleasesWhileSlidingDoNothingAndStopReturnsToTheGame)
{
    ShowInstantReplay();
    // Sets the settled bar sliding again, so both releases below arrive in mid-slide and must
    // leave the replay running and open no dialog.
    Bar().DoScroll(-1, mBoard->Display());
    ASSERT_TRUE(Bar().IsScrolling());
    Bar().ButtonDepress(ReplayDialog::STOP);
    Bar().ButtonDepress(ReplayDialog::SAVE);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay);
    EXPECT_EQ(mApp.GetDialog(ReplayDialog::kSaveDialogId), nullptr);

    Bar().FinishScroll();
    Bar().Update();
    ASSERT_NE(Vask::BoardTestAccess::Of(mBoard)->mReplayButton, nullptr);
    // The button is disabled and the marquee hidden by hand, so the checks after Stop show that it
    // restores them and does not merely find them in order.
    Vask::BoardTestAccess::Of(mBoard)->mReplayButton->SetDisabled(true);
    Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->SetVisible(false);
    Bar().ButtonDepress(ReplayDialog::STOP);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mLivePoint);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mReplayButton->mDisabled);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mVisible);
    // Stop only starts the bar on its way out; it is not gone yet at this point.
    EXPECT_TRUE(Bar().mSlidingOff);
}

// At the instant replay's closing text the stop button starts blinking; the text comes once.
TEST_F(ReplayBarTest, StopButtonBlinksWhenTheInstantReplayEnds)
{
    ShowInstantReplay();
    ASSERT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mReplay);
    SkelvButton& stop = *Bar().mButtons[ReplayDialog::STOP];
    Rules().SetState(Vask::LOGIC_LEVELDONE);
    // The counter is checked before each update, so every pass judges the frame before it: the
    // pass for 141 shows that 139 did nothing, and the pass for 140 shows that 141 did nothing.
    // Frame 140 comes last because it alone may start the blinking, which the check after the loop
    // sees. A test for "140 or later" in the rules would fail here.
    for (int frame : {139, 141, 140})
    {
        EXPECT_EQ(stop.mBlinkCounter, 0) << frame;
        Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame = frame;
        Rules().UpdateLevelDone();
    }
    EXPECT_GT(stop.mBlinkCounter, 0);
}
