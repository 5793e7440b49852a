/*
 * Checks how a board's state becomes analytics data. The fixture fills the app's stage list,
 * current level, profile and network state, and the tests set counters on the board and its rules
 * through the access helpers. Snapshot is then compared field by field, with a level and profile
 * and without them. The last test runs BoardEndLogStats and counts the events it tries to send by
 * the message each one prints.
 */
#include "game/play/BoardAnalytics.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "platform/PlatformEnvironment.h"

#include "game/BoardFixture.h"

using namespace Vask;

namespace
{

class BoardAnalyticsTest : public VaskTest::BoardFixture
{
  protected:
    // The app holds a raw pointer to mProfile, which dies with this fixture, so the pointer is
    // cleared first. Reachability is set through a static call and would otherwise carry over into
    // later tests.
    ~BoardAnalyticsTest() override
    {
        mApp.mPlayerInfo = nullptr;
        mApp.mStageMgr->mStages.clear();
        PlatformEnvironment::SetReachability(PlatformEnvironment::ReachabilityFlags{});
    }

    // Three stages of five levels, the current level at stage 2, level 4, on a profile whose
    // first player picked master 4.
    void PlayStage2Level4()
    {
        // Stage and level numbers are zero-based and match their positions in the lists, so stage
        // 2, level 4 is the very last level made here.
        for (int stageNum = 0; stageNum < 3; ++stageNum)
        {
            SmartPtr<StageInfo> stage(new StageInfo);
            for (int levelNum = 0; levelNum < 5; ++levelNum)
            {
                SmartPtr<LevelInfo> level(new LevelInfo);
                level->mStageNum = stageNum;
                level->mLevelNum = levelNum;
                stage->mLevels.push_back(level);
            }
            mApp.mStageMgr->mStages.push_back(stage);
        }
        mApp.mCurStage = 2;
        mApp.mCurLevel = 4;
        mProfile.mId = 7;
        mProfile.SetSelCharacters(4, 9);
        mApp.mPlayerInfo = &mProfile;
    }

    static void SetConnected(bool connected)
    {
        PlatformEnvironment::ReachabilityFlags flags;
        flags.reachable = connected;
        PlatformEnvironment::SetReachability(flags);
    }

    PlayerInfo mProfile;
};

TEST_F(BoardAnalyticsTest, SnapshotReadsTheBoardTheRulesTheLevelAndTheProfile)
{
    PlayStage2Level4();
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = GAMEMODE_ADVENTURE;
    Vask::BoardTestAccess::Of(mBoard)->mGameNum = 3;
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mButtonPresses = 2;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mTaps = 5;
    LogicMgr& rules = Rules();
    // Player 0 and player 1 get different scores and shot counts, so a snapshot that read the
    // wrong player would fail.
    Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 52000;
    Vask::LogicMgrTestAccess::Of(rules).mScore[1] = 99;
    Vask::LogicMgrTestAccess::Of(rules).mStartScore[0] = 2000;
    Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mNumShots = 9;
    Vask::LogicMgrTestAccess::Of(rules).mShotStats[1].mNumShots = 40;
    Vask::LogicMgrTestAccess::Of(rules).mLevelStats.mNumWins = 2;
    Vask::LogicMgrTestAccess::Of(rules).mLevelStats.mNumLosses = 1;
    mApp.mMuteCount = 1;
    SetConnected(false);

    const TesselMgr::BoardStats stats = BoardAnalytics::Snapshot(*mBoard);
    // The id packs the profile id 7 from bit 32, the game mode 1 from bit 16 and the game number 3
    // in the low bits.
    EXPECT_EQ(stats.gameId, (7ull << 32) + (1ull << 16) + 3);
    EXPECT_TRUE(stats.hasLevel);
    // 773 is 3 * 256 + 5: stage 2 and level 4, each counted from one. That leaves 0 to mean no
    // level.
    EXPECT_EQ(TesselMgr::LevelKey(stats), 773u);
    EXPECT_EQ(stats.selectedMaster, 4);
    EXPECT_EQ(stats.gameMode, 1);
    EXPECT_EQ(stats.score, 52000) << "the first player's";
    EXPECT_EQ(stats.scoreAtClear, 2000);
    EXPECT_EQ(stats.shots, 9);
    // Plays are wins plus losses: 2 + 1.
    EXPECT_EQ(stats.levelPlays, 3);
    EXPECT_EQ(stats.replaysOpened, 2);
    EXPECT_EQ(stats.zooms, 5);
    EXPECT_TRUE(stats.muted);
    EXPECT_FALSE(stats.connected);

    mApp.mMuteCount = 0;
    SetConnected(true);
    const TesselMgr::BoardStats loud = BoardAnalytics::Snapshot(*mBoard);
    EXPECT_FALSE(loud.muted);
    EXPECT_TRUE(loud.connected);
}

TEST_F(BoardAnalyticsTest, WithoutLevelOrProfileTheSnapshotHasNeither)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = GAMEMODE_QUICKPLAY;
    mApp.mCurStage = 12; // no such stage
    const TesselMgr::BoardStats stats = BoardAnalytics::Snapshot(*mBoard);
    EXPECT_FALSE(stats.hasLevel);
    EXPECT_EQ(TesselMgr::LevelKey(stats), 0u);
    EXPECT_EQ(stats.selectedMaster, 0);
    // The shift drops the game number, leaving mode 2 with a zero profile id above it.
    EXPECT_EQ(stats.gameId >> 16, 2u) << "no profile id, quick play";
}

TEST_F(BoardAnalyticsTest, AFinishedBoardSendsSixEventsAndNoBoardNone)
{
    // This program registers no services components, so each event that is sent says so.
    const std::string line = "Could not get a TesselTracking module to log custom event.";
    // A null board must still return true, but send nothing.
    for (const auto& [board, lines] : std::vector<std::pair<Board*, size_t>>{{nullptr, 0}, {mBoard.get(), 6}})
    {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(BoardAnalytics::BoardEndLogStats(board, 2));
        const std::string out = testing::internal::GetCapturedStdout();
        size_t count = 0;
        // Resuming one character past each match counts every message once, since the text cannot
        // overlap itself.
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            ++count;
        EXPECT_EQ(count, lines);
    }
}

} // namespace
