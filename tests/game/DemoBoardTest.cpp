// The demo (screensaver mode): a live board over the generated bundle plays its own shots, while
// a player's board waits for the player.

#include "LiveBoardFixture.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/widgets/WidgetManager.h"
#include "game/model/GameMode.h"
#include "game/rules/LogicMgr.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace
{

// Enough steps for the level's start, the computer's delay, its search and its wait to fire.
constexpr int kStepsToFirstShot = 3000;

class DemoBoardTest : public VaskTest::LiveBoardFixture
{
  protected:
    DemoBoardTest()
    {
        mProfile.mMaxStage[0] = 2; // the demo is open from stage 2 and draws levels passed
        mApp.mWidgetManager->AddWidget(mBoard.get());
    }
    ~DemoBoardTest() override { mApp.mWidgetManager->RemoveWidget(mBoard.get()); }

    // Starts a game in mode and steps the board until its first shot or the step limit; the
    // number of shots taken.
    int ShotsAfterStart(GameMode mode)
    {
        mApp.mGameMode = mode;
        mApp.mCurStage = 0;
        mApp.mCurLevel = 0;
        EXPECT_TRUE(mBoard->Levels().Reset());
        for (int i = 0;
             i < kStepsToFirstShot && Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots == 0; ++i)
            mBoard->Update();
        return Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots;
    }
};

} // namespace

TEST_F(DemoBoardTest, TheDemoFiresItsOwnShotAndAQuickPlayBoardWaitsForThePlayer)
{
    ASSERT_EQ(ShotsAfterStart(GAMEMODE_SCREENSAVER), 1) << "the demo never fired";
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mIsComputer[0]);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mAISkill[0], 10);

    // The same board in quick play belongs to the player again.
    EXPECT_EQ(ShotsAfterStart(GAMEMODE_QUICKPLAY), 0);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mIsComputer[0]);
}
