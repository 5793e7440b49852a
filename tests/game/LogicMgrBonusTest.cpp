/*
 * Checks what the rules book when a level ends and how a double end reward unfolds into two
 * ribbons. The booking tests run a table of cases: each case restarts the board, writes mode,
 * score and profile straight into the objects, calls RecordStats and reads the two statistics
 * stores, one for real games and one for cheated ones. The ribbon test steps the effects alone
 * until the second ribbon appears. The stores are cleared at each start, while the temporary
 * documents folder is shared by all cases of a test.
 */
#include "game/SkelvanderApp.h"
#include "game/model/GameMode.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StatsMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"
#include "tests/game/LogicMgrFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Vask::Effect;
using Vask::EffectType;
using Vask::LogicMgr;
using Vask::RirType_Orange;

// The level's bookings and the end-of-level ribbons on a real board: its statistics stores and
// its effects, which hand out a ribbon's further rewards.
class BonusOnBoard : public Vask::Testing::RulesFixture
{
  protected:
    void SetUp() override
    {
        // Set before the board starts, so that files written from then on land in the temporary
        // folder.
        Vask::PlatformEnvironment::SetDocumentsDir(mDocuments.Path() + "/");
        Begin();
    }
    void TearDown() override
    {
        // Without a started simulation there is no application to clean. The stores are emptied
        // while it still exists, before the base class tears down, and the documents folder is
        // released last.
        if (mSim)
        {
            App().mStatsMgr->Clear();
            App().mCheatStatsMgr->Clear();
        }
        RulesFixture::TearDown();
        Vask::PlatformEnvironment::SetDocumentsDir("");
    }
    // Starts a board with an empty field; the tests call it again for each case, so nothing booked
    // by the case before is counted in the next.
    void Begin()
    {
        Start("set level none\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        App().mStatsMgr->Clear();
        App().mCheatStatsMgr->Clear();
    }
    bool DocExists(const std::string& relative)
    {
        return std::filesystem::exists(mDocuments.Path() + "/" + relative);
    }

    VaskTest::TempDir mDocuments;
    Vask::PlayerInfo mProfile;
};

TEST_F(BonusOnBoard, StatisticsBookTheLevelByItsResult)
{
    struct Case
    {
        const char* name;
        Vask::GameMode mode;
        bool won;
        bool replay;
        bool cheated;
        // Whether the level is expected in a store at all; cheated then tells which one.
        bool booked;
    } const cases[] = {
        {"quick play won", Vask::GAMEMODE_QUICKPLAY, true, false, false, true},
        {"adventure lost", Vask::GAMEMODE_ADVENTURE, false, false, false, true},
        {"second pack's adventure", Vask::GAMEMODE_ADVENTURE_DUSKLEN, true, false, false, true},
        {"duel", Vask::GAMEMODE_DUEL, true, false, false, false},
        {"challenge", Vask::GAMEMODE_CHALLENGE, true, false, false, false},
        {"replay board", Vask::GAMEMODE_QUICKPLAY, true, true, false, false},
        {"cheated", Vask::GAMEMODE_QUICKPLAY, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        Begin();
        LogicMgr& rules = Rules();
        // The mode is written into the running board after the start, so one setup serves every
        // mode.
        Vask::BoardTestAccess::Of(GetBoard()).mGameMode = c.mode;
        Vask::LogicMgrTestAccess::Of(rules).mReplay = c.replay;
        Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 123456;
        Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = Vask::POWERUP_FIREBALL;
        Vask::LogicMgrTestAccess::Of(rules).mLevelStats.mBallsLeft[1] = 4;
        Vask::LogicMgrTestAccess::Of(rules).mLevelStats.mBallsLeft[3] = 6;
        // The result is not passed to RecordStats. The empty field counts as won, and one orange
        // peg left standing makes it a loss with one goal peg left.
        if (!c.won)
            AddPeg(RirType_Orange, 100, 300);
        rules.RecordStats(c.cheated);

        Vask::StatsMgr& real = *App().mStatsMgr;
        Vask::StatsMgr& cheat = *App().mCheatStatsMgr;
        // The flag picks the store: cheated levels go to the cheat store, others to the real one,
        // and the store not picked must stay empty.
        Vask::StatsMgr& booked = c.cheated ? cheat : real;
        Vask::StatsMgr& untouched = c.cheated ? real : cheat;
        EXPECT_TRUE(untouched.mLevelStats.empty() && untouched.mStageLevelStats.empty()) << c.name;
        EXPECT_EQ(untouched.mNumGames, 0) << c.name;
        if (!c.booked)
        {
            EXPECT_TRUE(booked.mLevelStats.empty()) << c.name;
            EXPECT_EQ(booked.mNumGames, 0) << c.name;
            continue;
        }
        // Without a profile no adventure counts as its first run.
        ASSERT_EQ(booked.mLevelStats.count("rulesim"), 1u) << c.name;
        const Vask::LevelStats& level = booked.mLevelStats["rulesim"];
        EXPECT_EQ(booked.mNumGames, 1);
        EXPECT_EQ(level.mNumWins, c.won ? 1 : 0) << c.name;
        EXPECT_EQ(level.mNumLosses, c.won ? 0 : 1) << c.name;
        // Scores are summed in whole thousands: 123456 books as 123, while the best score keeps
        // every point.
        EXPECT_EQ(c.won ? level.mWinScoreK : level.mLossScoreK, 123) << c.name;
        EXPECT_EQ(level.mBallsLeft[1], c.won ? 4 : 0) << c.name << ": a lost level books no balls left";
        EXPECT_EQ(level.mBallsLeft[3], c.won ? 6 : 0) << c.name;
        EXPECT_EQ(level.mGoalPegsLeft, c.won ? 0 : 1) << c.name;
        EXPECT_EQ(level.mBestScore, c.won ? 123456 : 0) << c.name;
        const int* counters = c.won ? booked.mCharacterWins : booked.mCharacterLosses;
        EXPECT_EQ(counters[Vask::POWERUP_FIREBALL], 1) << c.name;
        // The cheated case stands last in the table, so no earlier case can find the file it
        // leaves in the shared folder.
        EXPECT_EQ(DocExists("LevelEditor/stats_cheat.dat"), c.cheated) << c.name;
    }
}

// An adventure run with no earlier win goes to the stage record instead of the general one and
// counts no master. Outside such a run the chosen master counts, provided the profile has got far
// enough: quick play with a furthest stage of 3 counts, with 0 it does not.
TEST_F(BonusOnBoard, FirstAdventureRunBooksIntoTheStageRecordAndCountsAFreeMaster)
{
    struct Case
    {
        Vask::GameMode mode;
        int winCount;
        int maxStage;
        bool stageRecord;
        bool masterCounted;
    } const cases[] = {
        {Vask::GAMEMODE_ADVENTURE, 0, 3, true, false},
        {Vask::GAMEMODE_ADVENTURE, 1, 10, false, true},
        {Vask::GAMEMODE_QUICKPLAY, 0, 3, false, true},
        {Vask::GAMEMODE_QUICKPLAY, 0, 0, false, false},
    };
    for (const Case& c : cases)
    {
        Begin();
        mProfile = Vask::PlayerInfo();
        mProfile.SetmAdventureWinCount(c.winCount);
        mProfile.SetmMaxStage(c.maxStage);
        // The chosen master's number is the index read back from mCharacterCounts below.
        mProfile.mSelCharacters[0] = 4;
        App().mPlayerInfo = &mProfile;
        Vask::BoardTestAccess::Of(GetBoard()).mGameMode = c.mode;
        Rules().RecordStats(false);
        const Vask::StatsMgr& stats = *App().mStatsMgr;
        EXPECT_EQ(stats.mStageLevelStats.count("rulesim"), c.stageRecord ? 1u : 0u) << c.mode << c.winCount;
        EXPECT_EQ(stats.mLevelStats.count("rulesim"), c.stageRecord ? 0u : 1u);
        // No peg is added, so the level is won, and the win in the stage record is expected under
        // the guide's power, which this test leaves unset.
        EXPECT_EQ(stats.mStageCharacterWins[Vask::POWERUP_GUIDE], c.stageRecord ? 1 : 0);
        EXPECT_EQ(stats.mCharacterCounts[4], c.masterCounted ? 1 : 0) << c.mode << c.maxStage;
        // Detached before the next case restarts the board and before the fixture's profile is
        // destroyed. The checks above are all EXPECT, so a failure cannot skip this line.
        App().mPlayerInfo = nullptr;
    }
}

TEST_F(BonusOnBoard, RibbonStandingForTwoRewardsHandsOutTheBlueOne)
{
    LogicMgr& rules = Rules();
    rules.AddEndReward(LogicMgr::END_REWARD_ACED_AND_CLEARED, false);
    // Kept to tell the first ribbon from the one handed out later.
    const Effect* ribbon =
        Vask::BoardTestAccess::Of(GetBoard()).mEffectMgr->GetEffectByType(EffectType::Ribbon);
    ASSERT_NE(ribbon, nullptr);
    std::vector<Effect*> ribbons;
    // The second ribbon comes only after some effect updates, so the loop waits up to 400 of them.
    // The list is gathered afresh each step and holds just the ribbons present then.
    for (int step = 0; step < 400 && ribbons.size() < 2; ++step)
    {
        Vask::BoardTestAccess::Of(GetBoard()).mEffectMgr->Update(false);
        ribbons.clear();
        Vask::BoardTestAccess::Of(GetBoard()).mEffectMgr->GetEffectsByType(ribbons, EffectType::Ribbon);
    }
    ASSERT_EQ(ribbons.size(), 2u);
    // The order of the list is not relied on: whichever ribbon is not the first one is the one
    // handed out.
    const Effect* handed = ribbons[0] == ribbon ? ribbons[1] : ribbons[0];
    EXPECT_FLOAT_EQ(handed->mX, 465);
    EXPECT_EQ(handed->mParam2, 0);
    // Each of the two ribbons brings its own prompt, so two texts must be present at the end.
    int prompts = 0;
    for (const Vask::FloatingText& text : Vask::BoardTestAccess::Of(GetBoard()).mFloatingTextMgr->mTexts)
        prompts += TextOf(text.mId) == "Tap to Continue" ? 1 : 0;
    EXPECT_EQ(prompts, 2) << "the earlier prompt stays";
}

} // namespace
