// The story dialog at an adventure level's start: which picture a pack's level shows, the
// tutorial page of a pack's first two levels with its sliding "Next", and "Ok" starting the level.
#include "game/AppDialogsFixture.h"
#include "tests/game/play/BoardTestAccess.h"

#include "framework/widgets/DialogButton.h"
#include "game/play/Board.h"
#include "game/play/StageDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/StageThemes.h"

#include <gtest/gtest.h>

namespace
{

using Vask::StageDialog;

TEST(StageDialogPicture, PackAndLevelChooseAnInstructionPictureOrTheMastersPortrait)
{
    const struct
    {
        int pack;
        bool firstStage;
        int level;
        int stageInPack;
        // The first pack has pictures for levels 0 to 3 of its first stage. The second has them
        // for levels 0 to 2 and leaves out 174.
        int id; // -1: the portrait of the stage's master
    } cases[] = {
        {0, true, 0, 0, 173}, {0, true, 1, 0, 174}, {0, true, 2, 0, 175}, {0, true, 3, 0, 176},
        {0, true, 4, 0, -1},  {1, true, 0, 0, 173}, {1, true, 1, 0, 175}, {1, true, 2, 0, 176},
        {1, true, 3, 0, -1},  {1, true, 4, 0, -1},  {0, false, 0, 3, -1}, {0, false, 2, 7, -1},
        {1, false, 1, 5, -1},
    };
    for (const auto& c : cases)
    {
        // Portraits start at 122 for pack 0 and 134 for pack 1, with the stage's character number
        // added. Taking that number from GetCharacterForStage keeps this test to the choice of
        // picture.
        const int portrait = (c.pack == 0 ? 122 : 134) + Vask::GetCharacterForStage(c.stageInPack, c.pack);
        EXPECT_EQ(StageDialog::StoryPictureId(c.pack, c.firstStage, c.level, c.stageInPack),
                  c.id < 0 ? portrait : c.id)
            << "pack " << c.pack << " first stage " << c.firstStage << " level " << c.level;
    }
}

class StoryDialog : public VaskTest::AppDialogsFixture
{
  protected:
    void TearDown() override
    {
        // The chosen pack is global and would otherwise carry over into the next test.
        Vask::SetGameLevelPack(0);
        VaskTest::AppDialogsFixture::TearDown();
    }

    // The dialog as the board opens it on level (stage, level) of the pack's adventure.
    StageDialog* Open(int pack, int stage, int level)
    {
        // The profile is made on the first call and kept, so a test can open several levels in a
        // row.
        if (mApp.mPlayerInfo == nullptr)
            mApp.mPlayerInfo = AddProfile("Ann");
        if (mApp.mPlayerInfo == nullptr)
            return nullptr;
        // Pack, mode, stage and level must be set before ShowBoard, and the level info read after
        // it belongs to them.
        mApp.SetLevelPack(pack);
        mApp.mGameMode = pack == 0 ? Vask::GAMEMODE_ADVENTURE : Vask::GAMEMODE_ADVENTURE_DUSKLEN;
        mApp.mCurStage = stage;
        mApp.mCurLevel = level;
        mApp.ShowBoard(false, false, false);
        Vask::LevelInfo* info = mApp.GetCurLevelInfo();
        if (info == nullptr)
            return nullptr;
        // A text of its own gives the level a story whatever the bundle holds, and the attempt is
        // set to 1 as on a first try.
        info->mDialogText = L"Once upon a time";
        Vask::BoardTestAccess::Of(mApp.mBoard)->mLevelAttempt = 1;
        mApp.mBoard->DoStageDialog(false);
        return Registered<StageDialog>(StageDialog::kDialogId);
    }
};

TEST_F(StoryDialog, TutorialLevelsOpenOnNextAndSlideTheStoryIn)
{
    const struct
    {
        int pack;
        int stage;
        int level;
    } cases[] = {{0, 0, 0}, {0, 0, 1}, {1, 11, 0}, {1, 11, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level);
        StageDialog* dialog = Open(c.pack, c.stage, c.level);
        ASSERT_NE(dialog, nullptr);
        // Open shows the board anew for each case, so the pointer is fetched again each time.
        Vask::Board* board = mApp.mBoard;
        EXPECT_TRUE(Vask::BoardTestAccess::Of(board)->mInDialog);
        // Page 1 is the tutorial and page 0 the story, so the dialog counts down.
        EXPECT_EQ(dialog->mPage, 1);
        EXPECT_EQ(dialog->mYesButton->mLabel, L"Next");

        dialog->ButtonDepress(Vask::Dialog::ID_YES);
        EXPECT_EQ(dialog->mPage, 0);
        EXPECT_EQ(dialog->mYesButton->mLabel, L"Ok");
        EXPECT_TRUE(Vask::BoardTestAccess::Of(board)->mInDialog) << "the level waits for the story";
        // The button stays hidden for all but the last step of the slide. The update after this
        // loop is the one that completes it and brings the button back.
        for (int step = 0; step < StageDialog::kPageSlideSteps - 1; ++step)
        {
            dialog->Update();
            ASSERT_FALSE(dialog->mYesButton->mVisible) << "hidden while the page slides, step " << step;
        }
        dialog->Update();
        EXPECT_TRUE(dialog->mYesButton->mVisible);
        EXPECT_EQ(dialog->mSlideTime, StageDialog::kPageSlideSteps);

        // The same button now ends the dialog: the board leaves its dialog state and gets the
        // focus back, without which keys would not reach it.
        dialog->ButtonDepress(Vask::Dialog::ID_YES);
        EXPECT_FALSE(Vask::BoardTestAccess::Of(board)->mInDialog);
        EXPECT_EQ(mApp.GetDialog(StageDialog::kDialogId), nullptr) << "slid off";
        EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, board);
        // Lets the application run on before the next case opens another level.
        Steps(200);
    }
}

TEST_F(StoryDialog, LaterLevelsOpenOnTheStoryWithOk)
{
    const struct
    {
        int pack;
        int stage;
        int level;
    } cases[] = {{0, 0, 2}, {0, 0, 3}, {0, 2, 0}, {0, 2, 1}, {1, 11, 2}, {1, 12, 0}, {1, 12, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level);
        StageDialog* dialog = Open(c.pack, c.stage, c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mPage, 0);
        EXPECT_EQ(dialog->mYesButton->mLabel, L"Ok");
        dialog->ButtonDepress(Vask::Dialog::ID_YES);
        EXPECT_FALSE(Vask::BoardTestAccess::Of(mApp.mBoard)->mInDialog);
        Steps(200);
    }
}

TEST_F(StoryDialog, KeysAndTouchesBesideTheButtonDoNothing)
{
    StageDialog* dialog = Open(0, 0, 0);
    ASSERT_NE(dialog, nullptr);
    dialog->KeyChar(L' ');
    dialog->MouseDown(10, 10, 1);
    // The dialog has no answer for "No", so the page, the waiting board and the registered dialog
    // must all be as before.
    dialog->ButtonDepress(Vask::Dialog::ID_NO);
    EXPECT_EQ(dialog->mPage, 1);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mApp.mBoard)->mInDialog);
    EXPECT_EQ(mApp.GetDialog(StageDialog::kDialogId), dialog);
}

} // namespace
