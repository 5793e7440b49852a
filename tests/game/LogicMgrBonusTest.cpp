#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/SkelvanderApp.h"
#include "game/model/GameMode.h"
#include "game/model/GameStats.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StatsMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/ui/SoundMgr.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"
#include "tests/game/LogicMgrFixture.h"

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
namespace ResId = Vask::ResId;

class BonusFixture : public Vask::Testing::RulesFixture
{
  protected:
    void SetUp() override
    {
        Vask::PlatformEnvironment::SetDocumentsDir(mDocuments.Path() + "/");
        Begin();
    }
    void TearDown() override
    {
        if (mSim)
        {
            GetBoard().mTrophyInfo = nullptr;
            App().mStatsMgr->Clear();
            App().mCheatStatsMgr->Clear();
        }
        RulesFixture::TearDown();
        Vask::PlatformEnvironment::SetDocumentsDir("");
    }
    void Begin()
    {
        Start("set level none\n");
        Rules().mNumBalls[0] = 5;
        App().mStatsMgr->Clear();
        App().mCheatStatsMgr->Clear();
    }
    bool DocExists(const std::string& relative)
    {
        return std::filesystem::exists(mDocuments.Path() + "/" + relative);
    }

    VaskTest::TempDir mDocuments;
    Vask::TrophyInfo mTrophy;
    Vask::PlayerInfo mProfile;
};

TEST_F(BonusFixture, BallBonusCashesTheTubeBallByBallByTheRulesInForce)
{
    struct Case
    {
        const char* name;
        bool duel;
        int challengeLevels; // 0: no challenge
        int challengeBalls;
        int bonus; // 0: no bonus
    } const cases[] = {
        {"single play", false, 0, 0, 10000},
        {"duel", true, 0, 0, 5000},
        {"challenge of two levels with its balls", false, 2, 8, 0},
        {"challenge of one level with its balls", false, 1, 8, 10000},
        {"challenge of two levels without balls", false, 2, 0, 10000},
    };
    for (const Case& c : cases)
    {
        Begin();
        LogicMgr& rules = Rules();
        Vask::InterfaceMgr& frame = *GetBoard().mInterfaceMgr;
        rules.mTwoPlayer = c.duel;
        if (c.challengeLevels > 0)
        {
            mTrophy.mLevels.assign(static_cast<size_t>(c.challengeLevels), "level");
            mTrophy.mBalls = c.challengeBalls;
            GetBoard().mGameMode = Vask::GAMEMODE_CHALLENGE;
            GetBoard().mTrophyInfo = &mTrophy;
        }
        rules.mNumBalls[0] = 3;
        frame.SetNumBalls(3);
        rules.mShotScore = 150000;
        rules.mShotScoreTextId = AddStandardTextId("150,000");

        EXPECT_EQ(rules.UpdateBallBonus(true), c.bonus > 0) << c.name;
        EXPECT_EQ(frame.GetNumBalls(), 3) << c.name << ": a check cashes nothing";
        for (int ball = 1; ball <= 3 && c.bonus > 0; ++ball)
        {
            mSounds.mStarted.clear();
            ++App().mUpdateCount;
            ASSERT_TRUE(rules.UpdateBallBonus(false)) << c.name;
            EXPECT_EQ(frame.GetNumBalls(), 3 - ball);
            EXPECT_EQ(rules.mShotScore, 150000 + ball * c.bonus) << c.name;
            EXPECT_EQ(rules.mFeverTallyShown, rules.mShotScore);
            EXPECT_EQ(rules.mFeverTallyPause, 10);
            EXPECT_EQ(TextOf(rules.mShotScoreTextId),
                      Vask::VaskCommon::WStringToUTF8String(Vask::CommaSeparate(rules.mShotScore)));
            ASSERT_EQ(SoundIds(), std::vector<int>{ResId::SOUND_SCORECOUNTER});
            EXPECT_EQ(mSounds.mStarted.back().mPitch, ball) << "one step higher with each ball";
        }
        EXPECT_EQ(HasText(c.duel ? "+5,000" : "+10,000"), c.bonus > 0) << c.name;
        EXPECT_FALSE(rules.UpdateBallBonus(false)) << c.name << ": the tube is empty";
        GetBoard().mTrophyInfo = nullptr;
    }

    // Without the shot score text nothing is cashed.
    Begin();
    GetBoard().mInterfaceMgr->SetNumBalls(2);
    Rules().mShotScoreTextId = 0;
    EXPECT_FALSE(Rules().UpdateBallBonus(false));
    EXPECT_EQ(GetBoard().mInterfaceMgr->GetNumBalls(), 2);
}

TEST_F(BonusFixture, FeverTallyCountsTheScoreThenCashesEachBall)
{
    LogicMgr& rules = Rules();
    Vask::InterfaceMgr& frame = *GetBoard().mInterfaceMgr;
    frame.SetNumBalls(2);
    rules.mShotScore = 150000;
    rules.mFeverTallyShown = 0;
    rules.mShotScoreTextId = AddStandardTextId("");
    rules.mStateFrame = 200; // past the panel
    int counts = 0;
    while (rules.mFeverTallyShown < rules.mShotScore && counts < 1000)
    {
        ASSERT_TRUE(rules.UpdateFeverScoreText());
        ++counts;
    }
    EXPECT_EQ(counts, 164);
    EXPECT_EQ(rules.mFeverTallyPause, 20) << "the tally waits before the first ball";
    int steps = 0;
    while (rules.UpdateFeverScoreText() && steps < 1000)
        ++steps;
    EXPECT_EQ(steps, 20 + (1 + 10) * 2) << "each ball waits 10 steps after it";
    EXPECT_EQ(rules.mShotScore, 170000);
    EXPECT_EQ(frame.GetNumBalls(), 0);
}

TEST_F(BonusFixture, StatisticsBookTheLevelByItsResult)
{
    struct Case
    {
        const char* name;
        Vask::GameMode mode;
        bool won;
        bool replay;
        bool cheated;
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
        GetBoard().mGameMode = c.mode;
        rules.mReplay = c.replay;
        rules.mScore[0] = 123456;
        rules.mPowerupType[0] = Vask::POWERUP_FIREBALL;
        rules.mLevelStats.mBallsLeft[1] = 4;
        rules.mLevelStats.mBallsLeft[3] = 6;
        if (!c.won)
            AddPeg(RirType_Orange, 100, 300);
        rules.RecordStats(c.cheated);

        Vask::StatsMgr& real = *App().mStatsMgr;
        Vask::StatsMgr& cheat = *App().mCheatStatsMgr;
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
        EXPECT_EQ(c.won ? level.mWinScoreK : level.mLossScoreK, 123) << c.name;
        EXPECT_EQ(level.mBallsLeft[1], c.won ? 4 : 0) << c.name << ": a lost level books no balls left";
        EXPECT_EQ(level.mBallsLeft[3], c.won ? 6 : 0) << c.name;
        EXPECT_EQ(level.mGoalPegsLeft, c.won ? 0 : 1) << c.name;
        EXPECT_EQ(level.mBestScore, c.won ? 123456 : 0) << c.name;
        const int* counters = c.won ? booked.mCharacterWins : booked.mCharacterLosses;
        EXPECT_EQ(counters[Vask::POWERUP_FIREBALL], 1) << c.name;
        EXPECT_EQ(DocExists("LevelEditor/stats_cheat.dat"), c.cheated) << c.name;
    }
}

TEST_F(BonusFixture, FirstAdventureRunBooksIntoTheStageRecordAndCountsAFreeMaster)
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
        mProfile.mSelCharacters[0] = 4;
        App().mPlayerInfo = &mProfile;
        GetBoard().mGameMode = c.mode;
        Rules().RecordStats(false);
        const Vask::StatsMgr& stats = *App().mStatsMgr;
        EXPECT_EQ(stats.mStageLevelStats.count("rulesim"), c.stageRecord ? 1u : 0u) << c.mode << c.winCount;
        EXPECT_EQ(stats.mLevelStats.count("rulesim"), c.stageRecord ? 0u : 1u);
        EXPECT_EQ(stats.mStageCharacterWins[Vask::POWERUP_GUIDE], c.stageRecord ? 1 : 0);
        EXPECT_EQ(stats.mCharacterCounts[4], c.masterCounted ? 1 : 0) << c.mode << c.maxStage;
        App().mPlayerInfo = nullptr;
    }
}

TEST_F(BonusFixture, EndRewardsWithTheirPromptAndFanfare)
{
    struct Case
    {
        LogicMgr::EEndRewardType kind;
        bool fromRibbon;
        EffectType type;
        float x, y;
        int rewards; // what a ribbon stands for
        int delay;
    } const cases[] = {
        {LogicMgr::END_REWARD_BADGE, false, EffectType::MasterBadge, 325, 275, -1, 130},
        {LogicMgr::END_REWARD_ACED, false, EffectType::Ribbon, 325, 320, 1, 130},
        {LogicMgr::END_REWARD_CLEARED, false, EffectType::Ribbon, 325, 320, 0, 130},
        {LogicMgr::END_REWARD_CLEARED, true, EffectType::Ribbon, 465, 280, 0, 0},
        {LogicMgr::END_REWARD_ACED_AND_CLEARED, false, EffectType::Ribbon, 325, 320, 2, 130},
    };
    for (const Case& c : cases)
    {
        Begin();
        LogicMgr& rules = Rules();
        ++App().mUpdateCount;
        rules.AddEndReward(c.kind, c.fromRibbon);
        const Effect* reward = GetBoard().mEffectMgr->GetEffectByType(c.type);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->mType, c.type);
        EXPECT_FLOAT_EQ(reward->mX, c.x);
        EXPECT_FLOAT_EQ(reward->mY, c.y);
        EXPECT_EQ(reward->mFrame, -c.delay);
        if (c.rewards >= 0)
        {
            EXPECT_EQ(reward->mParam2, c.rewards);
        }
        EXPECT_TRUE(rules.mTapToContinue);
        EXPECT_EQ(TextOf(rules.mTurnTextId), "Tap to Continue");
        EXPECT_EQ(GetBoard().mFloatingTextMgr->GetTextById(rules.mTurnTextId)->mFrame, -300);

        // The level's fanfare waits for the reward; a handed-out ribbon's plays at once.
        const auto& queue = GetBoard().mSoundMgr->GetQueue();
        if (c.fromRibbon)
        {
            EXPECT_EQ(SoundIds(), (std::vector<int>{ResId::SOUND_TING, ResId::SOUND_APPLAUSE}));
            EXPECT_TRUE(queue.empty());
        }
        else
        {
            EXPECT_TRUE(mSounds.mStarted.empty());
            const int now = GetBoard().mSoundMgr->GetTick();
            std::vector<std::pair<int, int>> queued;
            for (const auto& [tick, desc] : queue)
                queued.emplace_back(tick - now, desc.mId);
            EXPECT_EQ(queued, (std::vector<std::pair<int, int>>{{130, ResId::SOUND_TING},
                                                                {160, ResId::SOUND_APPLAUSE}}));
        }
    }

    // A replay board shows the reward without the prompt.
    Begin();
    Rules().mReplay = true;
    Rules().AddEndReward(LogicMgr::END_REWARD_ACED, false);
    EXPECT_NE(GetBoard().mEffectMgr->GetEffectByType(EffectType::Ribbon), nullptr);
    EXPECT_EQ(Rules().mTurnTextId, 0);
    EXPECT_FALSE(HasText("Tap to Continue"));
}

TEST_F(BonusFixture, RibbonStandingForTwoRewardsHandsOutTheBlueOne)
{
    LogicMgr& rules = Rules();
    rules.AddEndReward(LogicMgr::END_REWARD_ACED_AND_CLEARED, false);
    const Effect* ribbon = GetBoard().mEffectMgr->GetEffectByType(EffectType::Ribbon);
    ASSERT_NE(ribbon, nullptr);
    std::vector<Effect*> ribbons;
    for (int step = 0; step < 400 && ribbons.size() < 2; ++step)
    {
        GetBoard().mEffectMgr->Update(false);
        ribbons.clear();
        GetBoard().mEffectMgr->GetEffectsByType(ribbons, EffectType::Ribbon);
    }
    ASSERT_EQ(ribbons.size(), 2u);
    const Effect* handed = ribbons[0] == ribbon ? ribbons[1] : ribbons[0];
    EXPECT_FLOAT_EQ(handed->mX, 465);
    EXPECT_EQ(handed->mParam2, 0);
    int prompts = 0;
    for (const Vask::FloatingText& text : GetBoard().mFloatingTextMgr->mTexts)
        prompts += TextOf(text.mId) == "Tap to Continue" ? 1 : 0;
    EXPECT_EQ(prompts, 2) << "the earlier prompt stays";
}

TEST_F(BonusFixture, LevelEndPutsTheRewardItsResultEarns)
{
    struct Case
    {
        const char* name;
        Vask::GameMode mode;
        bool allCleared;
        bool ribbon;
    } const cases[] = {
        {"every peg cleared", Vask::GAMEMODE_QUICKPLAY, true, true},
        {"oranges only", Vask::GAMEMODE_QUICKPLAY, false, false},
        {"screensaver", Vask::GAMEMODE_SCREENSAVER, true, false},
    };
    for (const Case& c : cases)
    {
        Begin();
        GetBoard().mGameMode = c.mode;
        App().mGameMode = c.mode;
        Rules().mAllPegsCleared = c.allCleared;
        Rules().DoLevelDone();
        std::vector<Effect*> ribbons;
        GetBoard().mEffectMgr->GetEffectsByType(ribbons, EffectType::Ribbon);
        ASSERT_EQ(ribbons.size(), c.ribbon ? 1u : 0u) << c.name;
        EXPECT_EQ(Rules().mTapToContinue, c.ribbon) << c.name;
        if (c.ribbon)
        {
            EXPECT_EQ(ribbons[0]->mParam2, 0) << c.name << ": the blue ribbon";
        }
    }
}

TEST_F(BonusFixture, ReplayGradeBonusAndTotalStylePoints)
{
    const int bonus[] = {0, 100000, 50000, 25000, 0};
    for (int grade = 0; grade < 5; ++grade)
    {
        Rules().mReplayGrade = grade;
        EXPECT_EQ(Rules().GetAdventureLevelReplayBonus(), bonus[grade]) << grade;
    }

    Vask::GameStats stats;
    stats.mStyleShotCounts[Vask::STYLESHOT_LONGSHOT] = 2;
    stats.mStyleShotCounts[Vask::STYLESHOT_FREEBALLFRENZY] = 1;
    stats.mStyleShotCounts[Vask::STYLESHOT_DUELSHOT] = 5; // worth nothing outside a duel
    EXPECT_EQ(stats.GetTotalStylePoints(), 2 * 25000 + 100000);
}

} // namespace
