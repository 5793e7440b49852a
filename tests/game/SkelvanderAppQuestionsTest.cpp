// The questions before a game is thrown away or the program left, and the options dialog.
#include "AppDialogsFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/widgets/DialogButton.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SkelvCheckbox.h"

#include <gtest/gtest.h>

#include <filesystem>

using Vask::DialogId;

namespace
{

using Vask::Dialog;

// Sets up the state on which the questions depend and answers them through the application.
// StartBoard opens a board in a given mode, with or without a shot taken, Answer presses a button,
// and SlideIn waits until a dialog has settled. Board and rules fields are reached through the
// test access helpers.
class Questions : public VaskTest::AppDialogsFixture
{
  protected:
    void TearDown() override
    {
        // This flag is static and the options test switches it on, so it is cleared here to keep
        // it from reaching later tests.
        Vask::RirInfo::mColorblind = false;
        AppDialogsFixture::TearDown();
    }

    Vask::Board* StartBoard(Vask::GameMode mode, bool shot)
    {
        mApp.mGameMode = mode;
        mApp.ShowBoard(false, false, false);
        // The mode is set on the application before the board is made and then on the board
        // itself, so that both agree whichever of them a question consults.
        Vask::BoardTestAccess::Of(mApp.mBoard)->mGameMode = mode;
        // One shot stands for a game in progress and none for a game not yet begun, which can be
        // left without a question.
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mApp.mBoard)->mLogicMgr)
            ->mShotStats[0]
            .mNumShots = shot ? 1 : 0;
        return mApp.mBoard;
    }

    void Answer(Vask::DialogId id, bool yes)
    {
        mApp.DialogButtonDepress(id, yes ? Dialog::ID_YES : Dialog::ID_NO);
    }

    // Runs update steps until the dialog's slide has ended.
    void SlideIn(Vask::SkelvDialog* dialog)
    {
        // The limit keeps a slide that never ends from hanging the test. The position checks in
        // the caller then fail instead.
        for (int i = 0; i < 300 && dialog->IsScrolling(); ++i)
            Steps(1);
    }
};

TEST_F(Questions, QuitQuestionRisesToItsPlaceOnEveryDisplay)
{
    const int saved = mApp.mDisplay.physicalHeight;
    // Only the starting point depends on the display's height. The resting place must be the same
    // 235, 280 for all three.
    for (int display : {320, 640, 768})
    {
        mApp.mDisplay.physicalHeight = display;
        mApp.DoConfirmQuitDialog();
        Vask::SkelvDialog* question = Registered(DialogId::Quit);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->mY, display) << "starts at the bottom edge";
        SlideIn(question);
        EXPECT_EQ(question->mX, 235);
        EXPECT_EQ(question->mY, 280) << display;
        Answer(DialogId::Quit, false);
        EXPECT_EQ(mApp.GetDialog(DialogId::Quit), nullptr);
        EXPECT_FALSE(mApp.mShutdown);
    }
    // The real height is put back before the second half, which looks only at the answer and not
    // at the place.
    mApp.mDisplay.physicalHeight = saved;

    mApp.DoConfirmQuitDialog();
    Answer(DialogId::Quit, true);
    EXPECT_EQ(mApp.GetDialog(DialogId::Quit), nullptr);
    EXPECT_TRUE(mApp.mShutdown);
}

struct LeaveCase
{
    const char* what;
    bool board, needSave, profile;
    // How often the player has already confirmed leaving. The question still comes at 2 and no
    // longer at 3.
    int count;
    bool shot;
    bool asks;
};

class QuestionsLeave : public Questions, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(QuestionsLeave, AsksOnlyWhenEverythingHolds)
{
    const LeaveCase& c = GetParam();
    if (c.profile)
    {
        mApp.mPlayerInfo = AddProfile("Ann");
        // The count belongs to the profile, so it can be set only where the row has one.
        mApp.mPlayerInfo->mMainMenuConfirmCount = c.count;
    }
    // Without a board there is nothing to hold the save need or the shot, so those two columns
    // have no effect in that row.
    if (c.board)
        Vask::BoardTestAccess::Of(StartBoard(Vask::GAMEMODE_ADVENTURE, c.shot))->mAllowSaveGame = c.needSave;
    mApp.DoConfirmMainMenuDialog();
    EXPECT_EQ(HeaderOf(DialogId::LeaveGame), c.asks ? L"Leave Game?" : L"");
    EXPECT_EQ(mApp.mMainMenu != nullptr, !c.asks) << "no question: the menu at once";
}

// The first row meets every condition, and each later row breaks exactly one, so a failure points
// to the condition concerned. Rows about other conditions use a count of 0, which keeps the limit
// out of play.
INSTANTIATE_TEST_SUITE_P(Cases, QuestionsLeave,
                         ::testing::Values(LeaveCase{"all", true, true, true, 2, true, true},
                                           LeaveCase{"no_board", false, true, true, 0, true, false},
                                           LeaveCase{"no_save_need", true, false, true, 0, true, false},
                                           LeaveCase{"no_profile", true, true, false, 0, true, false},
                                           LeaveCase{"count_3", true, true, true, 3, true, false},
                                           LeaveCase{"no_shot", true, true, true, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Questions, LeaveAnswersCountTheConfirmationOrKeepTheOptionsOpen)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    StartBoard(Vask::GAMEMODE_ADVENTURE, true);
    mApp.DoOptionsDialog();
    mApp.DoConfirmMainMenuDialog();
    Vask::SkelvDialog* question = Registered(DialogId::LeaveGame);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mYesButton->mLabel, L"Leave");
    EXPECT_EQ(question->mNoButton->mLabel, L"Cancel");
    // 320 is the middle of the 640 high screen. Taking off half the dialog's height gives the y of
    // its top edge.
    EXPECT_EQ(question->mSlideTargetY, 320 - question->mHeight / 2) << "centred over the options";
    Answer(DialogId::LeaveGame, false);
    EXPECT_NE(mApp.GetDialog(Vask::OptionsDialog::kDialogId), nullptr);
    EXPECT_NE(mApp.mBoard, nullptr);

    // Cleared so that the save checked below can come only from the confirmation.
    mApp.mPlayerInfo->mDirty = false;
    mApp.DoConfirmMainMenuDialog();
    Answer(DialogId::LeaveGame, true);
    EXPECT_EQ(mApp.mPlayerInfo->mMainMenuConfirmCount, 1);
    // The menu closed the options dialog, applying it, which saved the changed profile.
    Vask::PlayerInfo stored = *mApp.mPlayerInfo;
    // The copy's count is set to 0 before loading, so the 1 that follows must have been read from
    // the file.
    stored.mMainMenuConfirmCount = 0;
    stored.LoadDetails();
    EXPECT_EQ(stored.mMainMenuConfirmCount, 1);
    EXPECT_NE(mApp.mMainMenu, nullptr);
    EXPECT_EQ(mApp.mBoard, nullptr);
}

TEST_F(Questions, RestartInQuickPlayWithoutSaveNeedGoesStraightToTheLevelPicker)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    StartBoard(Vask::GAMEMODE_QUICKPLAY, false);
    mApp.DoConfirmRestartLevelDialog(-1);
    EXPECT_EQ(mApp.GetDialog(DialogId::RestartLevel), nullptr);
    EXPECT_EQ(mApp.mBoard, nullptr);
    ASSERT_NE(mApp.mLevelScreen, nullptr);
    EXPECT_EQ(mApp.mScreens.back(), Vask::SkelvanderApp::AppScreen::Level);
    // No saved name at all also counts as not saved. Only when there is a name is the file looked
    // for.
    EXPECT_TRUE(
        mApp.mPlayerInfo->GetSavedGameName(Vask::GAMEMODE_QUICKPLAY, 0).empty() ||
        !std::filesystem::exists(Docs(mApp.mPlayerInfo->GetSavedGameName(Vask::GAMEMODE_QUICKPLAY, 0))))
        << "the abandoned game was not saved";
}

TEST_F(Questions, RestartWithoutABoardOnlySlidesTheQuestionOff)
{
    // The mode alone decides the wording of the question, even with no board. Answering yes then
    // has no game to restart, so it closes the question and opens no level screen.
    mApp.mGameMode = Vask::GAMEMODE_DUEL;
    mApp.DoConfirmRestartLevelDialog(-1);
    EXPECT_EQ(HeaderOf(DialogId::RestartLevel), L"New Level?");
    EXPECT_EQ(Registered(DialogId::RestartLevel)->mYesButton->mLabel, L"New Level");
    Answer(DialogId::RestartLevel, true);
    EXPECT_EQ(mApp.GetDialog(DialogId::RestartLevel), nullptr);
    EXPECT_EQ(mApp.mLevelScreen, nullptr);
}

TEST_F(Questions, ChallengeRestartGoesBackToTheFirstLevel)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    Vask::Board* board = StartBoard(Vask::GAMEMODE_CHALLENGE, true);
    // Puts the board past its first level, so that the return to 0 is visible.
    Vask::BoardTestAccess::Of(board)->mTrophyLevelIndex = 2;
    Vask::BoardTestAccess::Of(board)->mGameNum = 3;
    mApp.DoConfirmRestartLevelDialog(-1);
    Vask::SkelvDialog* question = Registered(DialogId::RestartLevel);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mDialogHeader, L"Restart Challenge?");
    Answer(DialogId::RestartLevel, true);
    EXPECT_EQ(mApp.mBoard, board) << "the same board starts again";
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mTrophyLevelIndex, 0);
    // The question still exists after the answer, and both its buttons are disabled so that it
    // cannot be answered a second time.
    EXPECT_TRUE(question->mYesButton->mDisabled);
    EXPECT_TRUE(question->mNoButton->mDisabled);
}

TEST_F(Questions, RestartFromTheEndOfLevelSlidesToItsY)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    StartBoard(Vask::GAMEMODE_ADVENTURE, true);
    // The given y must win in both rounds, also when the options dialog is open and the question
    // would otherwise be centred over it.
    for (bool options : {false, true})
    {
        if (options)
            mApp.DoOptionsDialog();
        mApp.DoConfirmRestartLevelDialog(200);
        Vask::SkelvDialog* question = Registered(DialogId::RestartLevel);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->mDialogHeader, L"Restart Level?");
        SlideIn(question);
        EXPECT_EQ(question->mY, 200) << "options open: " << options;
        Answer(DialogId::RestartLevel, false);
    }
    // Without a y: centred over the options dialog.
    mApp.DoConfirmRestartLevelDialog(0);
    // The options dialog from the second round is still open, and a y of 0 counts as none given,
    // so the question goes to the middle.
    EXPECT_EQ(Registered(DialogId::RestartLevel)->mSlideTargetY,
              320 - Registered(DialogId::RestartLevel)->mHeight / 2);
}

TEST_F(Questions, NewChallengeErasesThePacksSavedGameAfterTheBoardLeaves)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    StartBoard(Vask::GAMEMODE_CHALLENGE, true);
    const std::string saved = mApp.mPlayerInfo->GetSavedGameName(Vask::GAMEMODE_CHALLENGE, 0);
    // Stands for the saved game of this pack. Only its existence matters here, not its content.
    WriteFile(saved, "old");
    mApp.DoConfirmNewChallengeDialog();
    EXPECT_EQ(HeaderOf(DialogId::NewChallenge), L"New Challenge?");
    EXPECT_EQ(Registered(DialogId::NewChallenge)->mWidth, Vask::DIALOG_NEW_CHALLENGE_W);
    // The order matters: the file has to be erased after the board is gone, because a save made
    // while the board leaves could put it back.
    Answer(DialogId::NewChallenge, true);
    EXPECT_NE(mApp.mTrophyScreen, nullptr);
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST_F(Questions, OptionsDialogHoldsOnePauseAndAppliesOnlyWhenAsked)
{
    Vask::PlayerInfo* player = mApp.mPlayerInfo = AddProfile("Ann");
    player->mDirty = false;
    Vask::Board* board = StartBoard(Vask::GAMEMODE_ADVENTURE, false);
    // Closing when nothing is open must not release a pause that was never taken. The count stays
    // at 0 and does not go below it.
    mApp.FinishOptionsDialog(true, true);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 0) << "none open: nothing at all";

    mApp.DoOptionsDialog();
    auto* options = Registered<Vask::OptionsDialog>(Vask::OptionsDialog::kDialogId);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->mInGame);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 1);
    options->mColorblindCheckbox->SetChecked(true, false);
    options->mLeftHandedCheckbox->SetChecked(true, false);
    // Closing without applying still releases the pause, but both ticked boxes are dropped and the
    // player's settings stay as they were.
    mApp.FinishOptionsDialog(false, false);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 0);
    EXPECT_EQ(mApp.GetDialog(Vask::OptionsDialog::kDialogId), nullptr);
    EXPECT_FALSE(player->mColorblind);
    EXPECT_FALSE(player->mLeftHanded);

    mApp.DoOptionsDialog();
    // The dialog is looked up again because the earlier pointer belongs to the one just closed.
    options = Registered<Vask::OptionsDialog>(Vask::OptionsDialog::kDialogId);
    options->mColorblindCheckbox->SetChecked(true, false);
    options->mLeftHandedCheckbox->SetChecked(true, false);
    // The yes answer applies the boxes. Colorblind mode must reach both the player's profile and
    // the shared flag, while left-handed play is checked on the profile alone.
    Answer(Vask::OptionsDialog::kDialogId, true);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 0);
    EXPECT_TRUE(player->mColorblind);
    EXPECT_TRUE(player->mLeftHanded);
    EXPECT_TRUE(Vask::RirInfo::mColorblind);
    EXPECT_TRUE(std::filesystem::exists(player->GetDetailsPath())) << "saved as it changed";
}

} // namespace
