/*
 * Follows a shot from its end to the next turn or the level's end. FinishShot moves the rules to
 * the post-shot state, where the tally runs; UpdatePostShot then books the score and goes on to
 * the coin flip or to the pause between turns, and from there a new turn or the finished level
 * follows. Tests write the shot's results straight into the rules' fields instead of playing a
 * shot, then advance with Step or the single update calls. Sounds, texts and recorded events show
 * what the player would notice.
 */
#include "game/Catalogue/Resources.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType_Blue;
using Vask::RirType_Orange;
namespace ResId = Vask::ResId;

// Puts the rules in the middle of a shot with five balls left for the first player. Tests with
// several cases call Begin again for each one, so pegs, scores and recorded events do not carry
// over.
class ShotEndFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override { Begin("set level none\n"); }
    void Begin(const std::string& options)
    {
        // Start has to come first: the ball counts and the state are written into the rules it
        // sets up.
        Start(options);
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        // The listener's tube is given the same five balls as the rules count.
        mListener.mTubeBalls = 5;
        Rules().SetState(Vask::LOGIC_SHOT);
    }
    // A negative percentage takes from the score and a positive one adds to it; 0 leaves the
    // no-orange rule out. The context keeps a pointer to mTrophy, so later changes to it are seen
    // by the rules as well.
    void PlayChallenge(int penaltyPercent, bool noFreeBalls = false)
    {
        mTrophy.mScorePenaltyForNoOrange = penaltyPercent;
        mTrophy.mNoFreeballs = noFreeBalls;
        Context().mGameMode = Vask::GAMEMODE_CHALLENGE;
        Context().mChallenge = &mTrophy;
    }
    // Board updates until the rules leave state, at most limit; the updates run.
    int StepWhile(Vask::LogicState state, int limit = 2000)
    {
        // Gives 0 when the rules are not in the state to begin with, and the limit itself when
        // they never leave it, so a stuck state shows up as a wrong count and not as a hang.
        int steps = 0;
        while (Vask::LogicMgrTestAccess::Of(Rules()).mState == state && steps < limit)
        {
            Step();
            ++steps;
        }
        return steps;
    }
    // The first player's score as the screen counts it from the score events.
    int FirstPlayerScore()
    {
        // Events carry changes, not totals, so a score that a test wrote directly into mScore is
        // not part of this sum.
        int score = 0;
        for (const Vask::RulesEvents::ScoreChanged& change : EventsOf<Vask::RulesEvents::ScoreChanged>())
            if (change.mPlayer == 0)
                score += change.mAmount;
        return score;
    }

    Vask::TrophyInfo mTrophy;
};

// --- The coin flip ---

TEST_F(ShotEndFixture, CoinFlipLimitsDependOnTheBallsLeft)
{
    // With three balls left a draw up to 60 wins, with none left up to 80. 1060 acts like 60 and
    // 1061 like 61, so a larger draw is cut down before it is compared.
    struct Case
    {
        int rand2;
        int balls;
        bool freeBall;
    } const cases[] = {{60, 3, true},  {61, 3, false},  {80, 0, true},
                       {81, 0, false}, {1060, 3, true}, {1061, 3, false}};
    for (const Case& c : cases)
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mShotRand2 = c.rand2;
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = c.balls;
        EXPECT_EQ(Rules().GetTotalMissIsFreeBall(), c.freeBall) << c.rand2 << " " << c.balls;
    }
}

TEST_F(ShotEndFixture, FirstTotalMissOfAProfileWithoutTheCoinTipAlwaysWins)
{
    mListener.mProgress.mHasProfile = true;
    LogicMgr& rules = Rules();
    // 99 loses under either limit, so a win can come only from the rule for the first miss.
    Vask::LogicMgrTestAccess::Of(rules).mShotRand2 = 99;
    EXPECT_TRUE(rules.GetTotalMissIsFreeBall());
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    EXPECT_FALSE(rules.GetTotalMissIsFreeBall()) << "not when the computer plays";
    // Switched back so that the last refusal is due to the tip alone.
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = false;
    mListener.mProgress.mTips |= 1u << 2; // the coin tip was shown
    EXPECT_FALSE(rules.GetTotalMissIsFreeBall());
}

TEST_F(ShotEndFixture, TotalMissTossesACoinThatDecidesTheBall)
{
    // With five balls left, 10 lies below both known limits and 90 above both, so the result does
    // not depend on which one applies.
    for (int rand2 : {10, 90})
    {
        // The checks for exactly one toss and one spin sound need the fresh records that a new
        // start gives each pass.
        Begin("set level 0/1\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mShotRand2 = rand2;
        rules.FinishShot();
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_POSTSHOT);
        // No peg was hit, so the tally has nothing to pop and a single update decides the shot.
        rules.UpdatePostShot();
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_TOTALMISS);
        EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mHadTotalMiss);
        EXPECT_EQ(SoundCount(ResId::SOUND_COINSPIN), 1);
        const std::vector<Vask::RulesEvents::CoinTossed> coins = EventsOf<Vask::RulesEvents::CoinTossed>();
        ASSERT_EQ(coins.size(), 1u);
        const bool wins = rand2 == 10;
        EXPECT_EQ(coins.front().mFreeBall, wins) << "the coin lands on the face the rules chose";

        // The coin is still in the air: nothing happens.
        rules.UpdateTotalMiss();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_TOTALMISS);
        // The listener stands in for the screen here: the rules wait for it to report the landing
        // before they pay out.
        mListener.mCoinLanded = true;
        rules.UpdateTotalMiss();
        // A win adds the ball, 5 to 6, and passes through the pause between turns; a loss leaves 5
        // and goes straight to the next turn.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0], wins ? 6 : 5) << rand2;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState,
                  wins ? Vask::LOGIC_POSTPOSTSHOT : Vask::LOGIC_PRESHOT)
            << rand2;
        EXPECT_EQ(SoundCount(wins ? ResId::SOUND_FREEBALL : ResId::SOUND_COINSPIN_NO), 1) << rand2;
    }
}

// Each case has a single reason against the coin flip while the other fields stay at zero or
// false, so a failure names the rule that broke.
TEST_F(ShotEndFixture, ShotsThatEarnedSomethingAreNoTotalMiss)
{
    struct Case
    {
        const char* name;
        int shotScore;
        bool gotFreeBall;
        bool duel;
        bool noFreeBalls;
    } const cases[] = {
        {"a hole's points", 500, false, false, false},
        {"a ball in the bucket", 0, true, false, false},
        {"a duel", 0, false, true, false},
        {"a challenge without free balls", 0, false, false, true},
    };
    for (const Case& c : cases)
    {
        Begin("set level 0/1\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mShotScore = c.shotScore;
        Vask::LogicMgrTestAccess::Of(rules).mGotFreeBall = c.gotFreeBall;
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir =
            c.duel; // a duel without an orange is penalised instead
        // A percentage of 0 keeps the no-orange penalty out, which leaves the ban on free balls as
        // the only thing tested.
        if (c.noFreeBalls)
            PlayChallenge(0, true);
        rules.FinishShot();
        rules.UpdatePostShot();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_POSTPOSTSHOT) << c.name;
        // Only the hole's 500 points reach the score; the other cases must leave it at 0.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[0], c.shotScore) << c.name;
    }
}

// --- The no-orange penalty ---

TEST_F(ShotEndFixture, ShotWithoutAnOrangeLosesAShareOfTheScoreInsteadOfItsPoints)
{
    // The expected scores fit a share cut down to a multiple of five. 25% of 1234 is 308.5, so 305
    // goes and 929 stays; 10% is 123.4, so 120 goes or comes; 25% of 19 is 4.75, so nothing goes.
    struct Case
    {
        const char* name;
        bool duel;
        int challengePercent; // 0: no challenge
        int score;
        int expected;
        int sound;
        const char* second; // the penalty line
    } const cases[] = {
        {"duel", true, 0, 1234, 929, ResId::SOUND_PENALTY, "-25%"},
        {"duel, small score", true, 0, 19, 19, ResId::SOUND_PENALTY, "-25%"},
        {"challenge penalty", false, -10, 1234, 1114, ResId::SOUND_PENALTY, "-10%"},
        {"challenge bonus", false, 10, 1234, 1354, ResId::SOUND_RAINBOW, "10%"},
    };
    for (const Case& c : cases)
    {
        Begin("set level 0/1\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        if (c.challengePercent != 0)
            PlayChallenge(c.challengePercent);
        Vask::LogicMgrTestAccess::Of(rules).mScore[0] = c.score;
        // Points and style points are both set so that their loss can be seen. mHitGoalRir keeps
        // its false value, which is what brings the penalty on.
        Vask::LogicMgrTestAccess::Of(rules).mShotScore = 500;
        Vask::LogicMgrTestAccess::Of(rules).mShotSubtotal = 500;
        Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore = 100;
        ASSERT_TRUE(rules.IsShotScorePenalty()) << c.name;
        rules.FinishShot();
        EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotTextId), "No Orange") << c.name;
        EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId), c.second) << c.name;
        rules.UpdatePostShot();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[0], c.expected)
            << c.name << ": the shot's own points are not added";
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotScore, 0) << c.name;
        // The 100 style points are dropped together with the shot's own points.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStylePoints, 0) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_POSTPOSTSHOT) << c.name;
        // One more update runs before the sound is counted.
        Step();
        EXPECT_EQ(SoundCount(c.sound), 1) << c.name;
    }
}

TEST_F(ShotEndFixture, ShotWithAnOrangeAddsItsPointsAndStylePoints)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 1000;
    Vask::LogicMgrTestAccess::Of(rules).mShotScore = 2400;
    Vask::LogicMgrTestAccess::Of(rules).mShotSubtotal = 1200;
    Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore = 250;
    Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = true;
    rules.FinishShot();
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotTextId), "1,200 x Pegs/");
    rules.UpdatePostShot();
    // 1000 + 2400 + 250. The subtotal of 1200 appears only in the text and is not added again.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[0], 3650);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStylePoints, 250);
    // The best shot leaves the style points out.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mBestShot, 2400);
    // The events report 2400 + 250; the 1000 from before was written directly and had no event.
    EXPECT_EQ(FirstPlayerScore(), 2650);
}

// --- The tally and the score tripler ---

TEST_F(ShotEndFixture, ShotEndLeavesTheTallyToPopTheHitPegs)
{
    // The third hit peg is no longer on the board, so the tally cannot pop it. After a normal shot
    // it waits as pending for the count; under a penalty it is counted at once and the first pop
    // comes after 25 steps, not 50.
    struct Case
    {
        bool penalty;
        int timer, pending, tallyCount;
    } const cases[] = {{false, 50, 1, 0}, {true, 25, 0, 1}};
    for (const Case& c : cases)
    {
        Begin("set level none\n");
        LogicMgr& rules = Rules();
        // A duel shot without an orange is the penalty case, so one flag drives both fields.
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.penalty;
        Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = !c.penalty;
        AddPeg(RirType_Orange, 50, 500); // keeps the level open
        Vask::LogicMgrTestAccess::Of(rules).mHitPegs = {AddPeg(RirType_Blue, 100, 100),
                                                        AddPeg(RirType_Blue, 200, 100)};
        Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 3; // one already left the list
        rules.FinishShot();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mRemovePegsTimer, c.timer) << c.penalty;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTallyPending, c.pending) << c.penalty;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTallyCount, c.tallyCount) << c.penalty;
    }
}

// No orange stands on this board, so the shot's end finds the level cleared and moves the two
// untouched blue pegs to the hit list, next to the one that was hit.
TEST_F(ShotEndFixture, ClearingTheLevelSendsEveryOtherPegToTheTally)
{
    LogicMgr& rules = Rules();
    PhysObj* hit = AddPeg(RirType_Blue, 100, 100);
    hit->mRirInfo->SetHit(true);
    // The test marks the hit by hand, so it also has to take the peg out of this list; otherwise
    // it would be in both lists when the rest are moved over.
    Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.erase(hit);
    AddPeg(RirType_Blue, 200, 100);
    AddPeg(RirType_Blue, 300, 100);
    Vask::LogicMgrTestAccess::Of(rules).mHitPegs = {hit};
    Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 1;
    Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = true;
    rules.FinishShot();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mHitPegs.size(), 3u);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.empty());
    // Pegs swept up by the clearing do not count as hit: three are on the list, but only one is
    // credited.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelPegsHit, 1);
}

TEST_F(ShotEndFixture, TriplerShowsSeventyFourStepsAfterTheTallyAndTriplesTheShot)
{
    Begin("set level 0/1\n");
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive = true;
    Vask::LogicMgrTestAccess::Of(rules).mHitPegs = {AddPeg(RirType_Blue, 100, 100)};
    Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 1;
    Vask::LogicMgrTestAccess::Of(rules).mShotSubtotal = Vask::LogicMgrTestAccess::Of(rules).mShotScore = 100;
    Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = true;
    rules.FinishShot();
    int steps = 0;
    // The tally is over only when its timer has run out and its list is empty; the tripler's own
    // count starts from there.
    while (Vask::LogicMgrTestAccess::Of(rules).mRemovePegsTimer != 0 ||
           !Vask::LogicMgrTestAccess::Of(rules).mHitPegs.empty())
    {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 50) << "the first pop waits 50 steps";
    int untilTripled = 0;
    // The limit of 200 turns a text that never comes into a failed count below.
    while (TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotTextId) != "Score Tripled!" && untilTripled < 200)
    {
        Step();
        ++untilTripled;
    }
    EXPECT_EQ(untilTripled, 74);
    // The shot's 100 points are tripled in mShotScore itself, so the later booking adds 300
    // without knowing about the tripler.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotScore, 300);
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId), "300");
    EXPECT_EQ(SoundCount(ResId::SOUND_AAH), 1);
    // The sequence counts on to its step 125; the step after that ends the shot.
    EXPECT_EQ(StepWhile(Vask::LOGIC_POSTSHOT), 51);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[0], 300);
}

TEST_F(ShotEndFixture, TallyLinesFadeInAtTheShotsEndAndTheCountWritesThem)
{
    Begin("set level 0/1\n");
    LogicMgr& rules = Rules();
    AddPeg(RirType_Orange, 50, 500); // keeps the level open
    Vask::LogicMgrTestAccess::Of(rules).mHitPegs = {AddPeg(RirType_Blue, 100, 100),
                                                    AddPeg(RirType_Blue, 200, 100)};
    Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 2;
    Vask::LogicMgrTestAccess::Of(rules).mShotSubtotal = 110;
    Vask::LogicMgrTestAccess::Of(rules).mShotScore = 220;
    Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = true;
    rules.FinishShot();
    // Gives -1 for a missing text, which no expected alpha equals, so a line that vanishes fails
    // the check and is not followed as a null pointer.
    auto alpha = [&](int id)
    {
        const Vask::FloatingText* text = Texts().GetTextById(id);
        return text != nullptr ? text->GetDrawAlpha() : -1;
    };
    // Both lines show from the shot's end, fading in over 20 steps: the subtotal per peg and an
    // empty score line, written by the first count 50 steps later.
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotTextId),
              "110 x Pegs/"); // its second line empty
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId), "");
    for (int step = 0; Vask::LogicMgrTestAccess::Of(rules).mTallyCount == 0 && step < 100; ++step)
    {
        // Multiplying before dividing keeps the fraction: step 1 gives 255 / 20 = 12, step 10
        // gives 127, and from step 20 on it stays at 255.
        const int expected = std::min(step, 20) * 255 / 20;
        EXPECT_EQ(alpha(Vask::LogicMgrTestAccess::Of(rules).mShotTextId), expected) << "step " << step;
        EXPECT_EQ(alpha(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId), expected) << "step " << step;
        Step();
    }
    // Tells the loop's two ways out apart: the first count came, or 100 steps passed without one.
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTallyCount, 1);
    EXPECT_EQ(alpha(Vask::LogicMgrTestAccess::Of(rules).mShotTextId), 255);
    EXPECT_EQ(alpha(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId), 255);
    // The first count covers one peg, so the line shows 110 x 1 although the finished shot is
    // worth 2 x 110 = 220.
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotTextId), "110 x 1 Peg");
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId), "110");
}

// --- Between turns and the level's end ---

TEST_F(ShotEndFixture, DuelWaitsBeforeTheNextPlayersTurn)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    // Begin gives balls to the first player only, and the turn can pass only to a player who has
    // some.
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1] = 5;
    AddPeg(RirType_Orange, 50, 500);
    rules.SetState(Vask::LOGIC_POSTPOSTSHOT);
    const int steps = StepWhile(Vask::LOGIC_POSTPOSTSHOT);
    EXPECT_EQ(steps, 150);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_PRESHOT);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, 1);
}

TEST_F(ShotEndFixture, LevelEndsWhenClearedOrWhenNoPlayerHasABall)
{
    LogicMgr& rules = Rules();
    // The board has no pegs at all, so the first update after the shot finds nothing orange and
    // ends the level.
    rules.SetState(Vask::LOGIC_POSTPOSTSHOT);
    Step();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_LEVELDONE) << "no orange is left";

    Begin("set level 0/1\n");
    // The only player is out of balls, so beginning a turn ends the level although its pegs are
    // still there.
    Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 0;
    Rules().BeginTurn(true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_LEVELDONE);

    // A level path that names nothing ends nothing.
    Begin("set level 0/1\n");
    // Nothing follows the slash, so DoLevelDone returns with the shot state unchanged.
    Context().mLevelName = "levels/";
    Rules().DoLevelDone();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_SHOT);
}

// A duel goes by score alone: it is won with ten pegs standing, and a tie is not won even on an
// empty board. Otherwise the oranges decide, and the other pegs count only in clear-all mode.
TEST_F(ShotEndFixture, BeatLevelByModeAndPegsLeft)
{
    struct Case
    {
        const char* name;
        bool duel, clearAll;
        int score0, score1;
        int oranges, others;
        bool beat;
    } const cases[] = {
        {"duel won", true, false, 10, 9, 5, 5, true},
        {"duel tie", true, false, 10, 10, 0, 0, false},
        {"oranges cleared", false, false, 0, 0, 0, 5, true},
        {"orange left", false, false, 0, 0, 1, 0, false},
        {"clear-all with pegs left", false, true, 0, 0, 0, 1, false},
        {"clear-all cleared", false, true, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        Begin("set level none\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        Vask::LogicMgrTestAccess::Of(rules).mClearAllPegs = c.clearAll;
        Vask::LogicMgrTestAccess::Of(rules).mScore[0] = c.score0;
        Vask::LogicMgrTestAccess::Of(rules).mScore[1] = c.score1;
        // One unit apart is enough, because BeatLevel looks at the number of pegs and not at their
        // places.
        for (int i = 0; i < c.oranges; ++i)
            AddPeg(RirType_Orange, 100 + i, 100);
        for (int i = 0; i < c.others; ++i)
            AddPeg(RirType_Blue, 100 + i, 200);
        EXPECT_EQ(rules.BeatLevel(), c.beat) << c.name;
    }
}

TEST_F(ShotEndFixture, EndOfLevelDialogComesWithTheSoundOfTheResult)
{
    struct Case
    {
        const char* name;
        bool duel;
        bool cleared;
        int sound;
    } const cases[] = {
        {"duel", true, false, ResId::SOUND_LEVELDONE},
        {"cleared", false, true, ResId::SOUND_LEVELWON},
        {"lost", false, false, ResId::SOUND_LEVELLOST},
    };
    for (const Case& c : cases)
    {
        Begin("set level none\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        // Keeps the lost case from counting as cleared. The duel case gets the peg too, and with
        // equal scores it still plays its own neutral sound.
        if (!c.cleared)
            AddPeg(RirType_Orange, 100, 100);
        rules.DoLevelDone();
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_LEVELDONE) << c.name;
        // Counts anew at each call, so the same name can be used before and after the wait.
        const auto dialogs = [&] { return EventsOf<Vask::RulesEvents::EndLevelDialogWanted>().size(); };
        for (int i = 0; i < 100; ++i)
            Step();
        EXPECT_EQ(dialogs(), 0u) << c.name << ": 100 steps first";
        // The 101st step brings the dialog and the sound together.
        Step();
        EXPECT_EQ(dialogs(), 1u) << c.name;
        EXPECT_EQ(SoundCount(c.sound), 1) << c.name;
        // The state goes on after the dialog was asked for, so one further step shows that the
        // sound is not played again.
        Step();
        EXPECT_EQ(SoundCount(c.sound), 1) << c.name << ": once";
    }
}

TEST_F(ShotEndFixture, ScreensaverRestartsOnceTheScoreDisplayHasSettled)
{
    Context().mGameMode = Vask::GAMEMODE_SCREENSAVER;
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_LEVELDONE);
    Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 5000;
    mListener.mScoresShown = false; // the display still rolls toward it
    // 150 steps are more than the 101 the wait takes once it runs, so a frame still at 0 shows
    // that the wait is held back, not merely unfinished.
    for (int i = 0; i < 150; ++i)
    {
        Step();
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStateFrame, 0);
    }
    mListener.mScoresShown = true;
    // The board starts the next level when the rules say the screensaver's level is done.
    int steps = 0;
    // The limit of 300 ends the loop if the event never comes, and the count below then fails.
    while (EventsOf<Vask::RulesEvents::ScreensaverLevelDone>().empty() && steps < 300)
    {
        Step();
        ++steps;
    }
    // The same wait as before the end-of-level dialog, counted from the moment the scores are
    // shown.
    EXPECT_EQ(steps, 101);
}

} // namespace
