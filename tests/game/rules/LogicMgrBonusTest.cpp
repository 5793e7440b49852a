/*
 * Checks what the rules pay and show once a shot or level is over: leftover balls turned into
 * points, the fever's score tally, the end rewards with their sounds and prompt, and two sets of
 * point values. A test sets the rules' inner state through LogicMgrTestAccess, calls a LogicMgr
 * method and reads back scores, floating texts and recorded events. The ball tube belongs to
 * mListener, so tests set its count apart from the rules' own mNumBalls. Loops over a Case table
 * call Begin for each row to start from a new field.
 */
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/model/GameMode.h"
#include "game/model/GameStats.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Vask::LogicMgr;
using Vask::RirType_Orange;
namespace ResId = Vask::ResId;

class BonusFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override { Begin(); }
    // Also called in the middle of a test to get a fresh field. It gives player 0 five balls, and
    // a test that needs another count sets it afterwards.
    void Begin()
    {
        Start("set level none\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
    }

    // Context().mChallenge points at this object, so it has to outlive the game that plays the
    // challenge.
    Vask::TrophyInfo mTrophy;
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
    // The three challenge rows show that the bonus is withheld when two conditions meet, more than
    // one level and a ball count of its own; with either one missing the usual 10,000 is paid.
    for (const Case& c : cases)
    {
        Begin();
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        if (c.challengeLevels > 0)
        {
            mTrophy.mLevels.assign(static_cast<size_t>(c.challengeLevels), "level");
            mTrophy.mBalls = c.challengeBalls;
            Context().mGameMode = Vask::GAMEMODE_CHALLENGE;
            Context().mChallenge = &mTrophy;
        }
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 3;
        // The board's tube and the rules' ball count are separate numbers and are set to agree.
        mListener.mTubeBalls = 3;
        Vask::LogicMgrTestAccess::Of(rules).mShotScore = 150000;
        Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId = AddStandardTextId("150,000");

        // True asks whether a ball could be cashed; false cashes one.
        EXPECT_EQ(rules.UpdateBallBonus(true), c.bonus > 0) << c.name;
        EXPECT_EQ(mListener.mTubeBalls, 3) << c.name << ": a check cashes nothing";
        for (int ball = 1; ball <= 3 && c.bonus > 0; ++ball)
        {
            // Drops the cues of the previous ball, so that the sound check below sees this ball's
            // counter alone.
            ForgetEvents();
            ++mListener.mUpdates;
            ASSERT_TRUE(rules.UpdateBallBonus(false)) << c.name;
            EXPECT_EQ(mListener.mTubeBalls, 3 - ball);
            // In the duel the steps are 155,000, 160,000 and 165,000; in single play 160,000,
            // 170,000 and 180,000.
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotScore, 150000 + ball * c.bonus) << c.name;
            // The shown tally jumps along with the score, so there is no counting up between
            // balls; the pause of 10 spaces them instead.
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFeverTallyShown,
                      Vask::LogicMgrTestAccess::Of(rules).mShotScore);
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFeverTallyPause, 10);
            EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId),
                      Vask::VaskCommon::WStringToUTF8String(
                          Vask::CommaSeparate(Vask::LogicMgrTestAccess::Of(rules).mShotScore)));
            ASSERT_EQ(SoundIds(), std::vector<int>{ResId::SOUND_SCORECOUNTER});
            EXPECT_EQ(EventsOf<Vask::SoundCue>().back().mPitch, ball) << "one step higher with each ball";
        }
        EXPECT_EQ(HasText(c.duel ? "+5,000" : "+10,000"), c.bonus > 0) << c.name;
        // In the row without a bonus the loop above is skipped, so there the refusal comes with
        // three balls still in the tube.
        EXPECT_FALSE(rules.UpdateBallBonus(false)) << c.name << ": the tube is empty";
    }

    // Without the shot score text nothing is cashed.
    Begin();
    mListener.mTubeBalls = 2;
    Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId = 0;
    EXPECT_FALSE(Rules().UpdateBallBonus(false));
    EXPECT_EQ(mListener.mTubeBalls, 2);
}

TEST_F(BonusFixture, FeverTallyCountsTheScoreThenCashesEachBall)
{
    LogicMgr& rules = Rules();
    mListener.mTubeBalls = 2;
    Vask::LogicMgrTestAccess::Of(rules).mShotScore = 150000;
    Vask::LogicMgrTestAccess::Of(rules).mFeverTallyShown = 0;
    Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId = AddStandardTextId("");
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 200; // past the panel
    int counts = 0;
    // The limit of 1000 ends the loop if the shown score stops growing.
    while (Vask::LogicMgrTestAccess::Of(rules).mFeverTallyShown <
               Vask::LogicMgrTestAccess::Of(rules).mShotScore &&
           counts < 1000)
    {
        ASSERT_TRUE(rules.UpdateFeverScoreText());
        ++counts;
    }
    EXPECT_EQ(counts, 164);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFeverTallyPause, 20)
        << "the tally waits before the first ball";
    int steps = 0;
    while (rules.UpdateFeverScoreText() && steps < 1000)
        ++steps;
    // 20 waiting steps, then one cashing step and 10 waiting steps for each of two balls, 42 in
    // all; the next call returns false and is not counted.
    EXPECT_EQ(steps, 20 + (1 + 10) * 2) << "each ball waits 10 steps after it";
    // Begin left the player with 5 balls, yet two are paid at 10,000: the tube decides how many.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotScore, 170000);
    EXPECT_EQ(mListener.mTubeBalls, 0);
}

TEST_F(BonusFixture, EndRewardsWithTheirPromptAndFanfare)
{
    struct Case
    {
        LogicMgr::EEndRewardType kind;
        bool fromRibbon;
        bool badge;
        float x, y;
        int rewards; // what a ribbon stands for
        int delay;
    } const cases[] = {
        {LogicMgr::END_REWARD_BADGE, false, true, 325, 275, -1, 130},
        {LogicMgr::END_REWARD_ACED, false, false, 325, 320, 1, 130},
        {LogicMgr::END_REWARD_CLEARED, false, false, 325, 320, 0, 130},
        {LogicMgr::END_REWARD_CLEARED, true, false, 465, 280, 0, 0},
        {LogicMgr::END_REWARD_ACED_AND_CLEARED, false, false, 325, 320, 2, 130},
    };
    // A reward handed out from a ribbon starts at once and at its own place, 465 by 280; the
    // rewards of the level itself have a delay of 130.
    for (const Case& c : cases)
    {
        Begin();
        LogicMgr& rules = Rules();
        ++mListener.mUpdates;
        rules.AddEndReward(c.kind, c.fromRibbon);
        const std::vector<Vask::EndRewardCue> rewards = EventsOf<Vask::EndRewardCue>();
        ASSERT_EQ(rewards.size(), 1u);
        const Vask::EndRewardCue& reward = rewards.front();
        EXPECT_EQ(reward.mBadge, c.badge);
        EXPECT_FLOAT_EQ(reward.mX, c.x);
        EXPECT_FLOAT_EQ(reward.mY, c.y);
        EXPECT_EQ(reward.mDelay, c.delay);
        // -1 marks the badge row, where the ribbon value is left unchecked.
        if (c.rewards >= 0)
        {
            EXPECT_EQ(reward.mRewards, c.rewards);
        }
        EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mTapToContinue);
        EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId), "Tap to Continue");
        EXPECT_EQ(Texts().GetTextById(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId)->mFrame, -300);

        // The level's fanfare waits for the reward; a handed-out ribbon's plays at once.
        std::vector<std::pair<int, int>> queued;
        // Delayed cues are collected as pairs of delay and sound, so one comparison checks both
        // the times and the order: the applause comes 30 after the ting.
        for (const Vask::SoundCue& cue : EventsOf<Vask::SoundCue>())
            if (cue.mDelay > 0)
                queued.emplace_back(cue.mDelay, cue.mId);
        if (c.fromRibbon)
        {
            EXPECT_EQ(SoundsStartedAtOnce(), (std::vector<int>{ResId::SOUND_TING, ResId::SOUND_APPLAUSE}));
            EXPECT_TRUE(queued.empty());
        }
        else
        {
            EXPECT_TRUE(SoundsStartedAtOnce().empty());
            EXPECT_EQ(queued, (std::vector<std::pair<int, int>>{{130, ResId::SOUND_TING},
                                                                {160, ResId::SOUND_APPLAUSE}}));
        }
    }

    // A replay board shows the reward without the prompt.
    Begin();
    Vask::LogicMgrTestAccess::Of(Rules()).mReplay = true;
    Rules().AddEndReward(LogicMgr::END_REWARD_ACED, false);
    ASSERT_EQ(EventsOf<Vask::EndRewardCue>().size(), 1u);
    EXPECT_FALSE(EventsOf<Vask::EndRewardCue>().front().mBadge);
    // An id of 0 means that no text was made.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId, 0);
    EXPECT_FALSE(HasText("Tap to Continue"));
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
        Context().mGameMode = c.mode;
        mListener.mEndResult = Vask::ENDLEVEL_OTHER; // what the board's booking gives these games
        Vask::LogicMgrTestAccess::Of(Rules()).mAllPegsCleared = c.allCleared;
        Rules().DoLevelDone();
        std::vector<Vask::EndRewardCue> ribbons;
        // Badge cues are filtered out, so a badge would not upset the ribbon count.
        for (const Vask::EndRewardCue& reward : EventsOf<Vask::EndRewardCue>())
            if (!reward.mBadge)
                ribbons.push_back(reward);
        ASSERT_EQ(ribbons.size(), c.ribbon ? 1u : 0u) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mTapToContinue, c.ribbon) << c.name;
        if (c.ribbon)
        {
            // 0 is the value END_REWARD_CLEARED gave in the test above.
            EXPECT_EQ(ribbons[0].mRewards, 0) << c.name << ": the blue ribbon";
        }
    }
}

TEST_F(BonusFixture, ReplayGradeBonusAndTotalStylePoints)
{
    // Grade 1 pays most and the bonus halves with each grade down to 3; grades 0 and 4 pay
    // nothing.
    const int bonus[] = {0, 100000, 50000, 25000, 0};
    for (int grade = 0; grade < 5; ++grade)
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mReplayGrade = grade;
        EXPECT_EQ(Rules().GetAdventureLevelReplayBonus(), bonus[grade]) << grade;
    }

    Vask::GameStats stats;
    stats.mStyleShotCounts[Vask::STYLESHOT_LONGSHOT] = 2;
    stats.mStyleShotCounts[Vask::STYLESHOT_FREEBALLFRENZY] = 1;
    stats.mStyleShotCounts[Vask::STYLESHOT_DUELSHOT] = 5; // worth nothing outside a duel
    // Two long shots at 25,000 and one frenzy at 100,000 make 150,000; the five duel shots add
    // nothing.
    EXPECT_EQ(stats.GetTotalStylePoints(), 2 * 25000 + 100000);
}

} // namespace
