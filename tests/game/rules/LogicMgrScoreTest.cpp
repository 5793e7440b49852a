/*
 * Checks how LogicMgr turns peg hits into points, multipliers, sounds, extra balls and level
 * statistics. Tests build a small field, feed hits straight into RirHit or points into
 * IncShotScore, then compare the manager's inner state, reached through LogicMgrTestAccess, with
 * the events recorded on the way. The number of oranges left drives much of the result, so many
 * tests first place 16 of them, which holds the multiplier at 1 while other pegs are hit. State is
 * often poked in just before the call under test, so the order of set-up and hit matters.
 */
#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType_Blue;
using Vask::RirType_Green;
using Vask::RirType_Orange;
using Vask::RirType_Purple;
namespace ResId = Vask::ResId;

class ScoreFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override { mBall = StartWithBall(true); }
    // Oranges far from the action so the multiplier stands where a test wants it.
    void AddOranges(int count)
    {
        // The pegs stand one unit apart and may overlap: hits are reported by hand, so these
        // oranges count only by their number.
        for (int i = 0; i < count; ++i)
            AddPeg(RirType_Orange, 20 + i, 500);
    }
    // Reports the contact directly instead of letting the ball fly there. The listener's update
    // count moves on first, so two hits in a row never share the same count.
    void Hit(PhysObj* peg)
    {
        ++mListener.mUpdates;
        Rules().RirHit(mBall, peg, false);
    }

    Ball* mBall = nullptr;
    // Lives in the fixture because the game context is given a pointer to it, which must stay
    // valid until the test body ends.
    Vask::TrophyInfo mTrophy;
};

// The rows sit on both sides of the steps. The multiplier, for example, is 5 for 4 to 6 oranges, 3
// from 7, 2 from 11 and 1 from 16. A clear-all level differs only at zero oranges, where it gives
// 10 instead of 100.
TEST_F(ScoreFixture, TablesByPegsLeft)
{
    struct Case
    {
        int left;
        int mult, multClearAll, music, orangeAttack;
    } const cases[] = {
        {0, 100, 10, 6, -1}, {3, 10, 10, 6, -1}, {4, 5, 5, 5, -1},  {5, 5, 5, 5, 4},   {6, 5, 5, 5, 5},
        {7, 3, 3, 4, 5},     {10, 3, 3, 4, 8},   {11, 2, 2, 3, 8},  {15, 2, 2, 3, 8},  {16, 1, 1, 2, 9},
        {20, 1, 1, 2, 9},    {21, 1, 1, 1, 10},  {30, 1, 1, 1, 10}, {31, 1, 1, 1, 15},
    };
    LogicMgr& rules = Rules();
    for (const Case& c : cases)
    {
        // CalcScoreMult depends on this flag as well as on its argument, so the flag is set anew
        // before each of the two calls.
        Vask::LogicMgrTestAccess::Of(rules).mClearAllPegs = false;
        EXPECT_EQ(rules.CalcScoreMult(c.left), c.mult) << c.left;
        Vask::LogicMgrTestAccess::Of(rules).mClearAllPegs = true;
        EXPECT_EQ(rules.CalcScoreMult(c.left), c.multClearAll) << c.left;
        EXPECT_EQ(rules.CalcMusicIntensity(c.left), c.music) << c.left;
        EXPECT_EQ(LogicMgr::GetOrangeAttackThreshold(c.left), c.orangeAttack) << c.left;
    }
}

// A blue peg is worth 10 at multiplier 1. Two of them make a subtotal of 20, and 20 times 2 pegs
// is 40. The hole's 500 is added on top for 540; were it part of the subtotal, the shot would come
// to 520 times 2, or 1040.
TEST_F(ScoreFixture, ShotScoreIsTheSubtotalTimesThePegsAndHolesAreNotMultiplied)
{
    AddOranges(16);
    Hit(AddPeg(RirType_Blue, 100, 100));
    Hit(AddPeg(RirType_Blue, 200, 100));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotSubtotal, 20);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScore, 40);
    Rules().IncShotScore(500); // a hole
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScore, 540);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotPegsHit, 2);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mHitPegs.size(), 2u);
}

// The only orange is hit first and still scores at ten: 100 x 10 = 1000. With none left, the blue
// gives 10 x 100 = 1000, and the purple's 500 x 100 = 50000 is cut to 10000. On a clear-all level
// the purple's 500 x 10 = 5000 stays under the cap.
TEST_F(ScoreFixture, LastOrangeScoresAtTenThenTheRestAtAHundredWithPurpleCapped)
{
    struct Case
    {
        bool clearAll;
        std::vector<int> points; // orange, blue, purple
    } const cases[] = {
        {false, {1000, 1000, 10000}}, {true, {1000, 100, 5000}}, // a clear-all level stays at 10
    };
    for (const Case& c : cases)
    {
        // Each case needs a fresh level: the shot subtotal has to begin at zero, and the one
        // orange added below has to be the last.
        mBall = StartWithBall(false);
        Vask::LogicMgrTestAccess::Of(Rules()).mClearAllPegs = c.clearAll;
        PhysObj* orange = AddPeg(RirType_Orange, 100, 100);
        PhysObj* blue = AddPeg(RirType_Blue, 200, 100);
        PhysObj* purple = AddPeg(RirType_Purple, 300, 100);
        std::vector<int> points;
        int before = 0;
        for (PhysObj* peg : {orange, blue, purple})
        {
            Hit(peg);
            // The growth of the subtotal gives one peg's points alone; the shot score would also
            // contain the factor for the number of pegs hit.
            points.push_back(Vask::LogicMgrTestAccess::Of(Rules()).mShotSubtotal - before);
            before = Vask::LogicMgrTestAccess::Of(Rules()).mShotSubtotal;
        }
        EXPECT_EQ(points, c.points) << c.clearAll;
        EXPECT_TRUE(HasText("Point Boost!"));
    }
}

TEST_F(ScoreFixture, LitPegScoresNothingMoreButCrumbles)
{
    AddOranges(16);
    PhysObj* peg = AddPeg(RirType_Blue, 100, 100);
    Hit(peg);
    // Counted after the first hit, so the comparison below covers only what the second hit starts.
    const size_t sounds = SoundIds().size();
    Hit(peg);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScore, 10);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotPegsHit, 1);
    EXPECT_EQ(SoundIds().size(), sounds);
    EXPECT_EQ(peg->mRirInfo->mCrumbleCnt, 2);
}

// The peg stops being solid and visible at the moment of the hit, yet it stays in the hit list and
// counts toward the score until RemoveHitPegs runs.
TEST_F(ScoreFixture, FireballPassesThroughPegsThatStillScore)
{
    AddOranges(16);
    mBall->mFireball = true;
    PhysObj* peg = AddPeg(RirType_Blue, 100, 100);
    Hit(peg);
    EXPECT_FALSE(peg->IsCollidable() || peg->IsVisible());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScore, 10);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mHitPegs.size(), 1u);
    // It leaves the hit list after the shot without a flash.
    const int flash = peg->mRirInfo->mFlashCnt;
    Rules().RemoveHitPegs();
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mHitPegs.empty());
    EXPECT_EQ(peg->mRirInfo->mFlashCnt, flash);
    EXPECT_EQ(peg->mDeactivateTimer, 0);
}

// Pitch climbs one step per peg. Peg n plays at n - 12 up to peg 11, then the high sound takes
// over at n - 24, so peg 12 starts again at -12 and peg 25 reaches 1. All 25 blues score 250 x 25
// = 6250, well short of the 25,000 at which the sound changes.
TEST_F(ScoreFixture, PegSoundRisesWithEachPegOfTheShot)
{
    AddOranges(16);
    std::vector<Vask::SoundCue> heard;
    for (int i = 0; i < 25; ++i)
    {
        // Dropping earlier events leaves just this hit's cue, which the check for exactly one
        // relies on.
        ForgetEvents();
        Hit(AddPeg(RirType_Blue, 100 + i, 100));
        const std::vector<Vask::SoundCue> cues = EventsOf<Vask::SoundCue>();
        ASSERT_EQ(cues.size(), 1u) << i;
        heard.push_back(cues[0]);
    }
    struct Case
    {
        int peg; // 1-based
        int sound;
        double pitch;
    } const cases[] = {
        {1, ResId::SOUND_PEGHIT, -11},       {11, ResId::SOUND_PEGHIT, -1},
        {12, ResId::SOUND_PEGHIT_HIGH, -12}, {24, ResId::SOUND_PEGHIT_HIGH, 0},
        {25, ResId::SOUND_PEGHIT_HIGH, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(heard[c.peg - 1].mId, c.sound) << c.peg;
        EXPECT_EQ(heard[c.peg - 1].mPitch, c.pitch) << c.peg;
    }
}

TEST_F(ScoreFixture, BigShotsChangeThePegSound)
{
    AddOranges(16);
    struct Case
    {
        int shotScore;
        int sound;
        double pitch;
    } const cases[] = {
        {24990, ResId::SOUND_PEGHIT2, -11}, // reaches 25,000 with this hit
        {74990, ResId::SOUND_PEGHIT3, 0},
    };
    for (const Case& c : cases)
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mShotScore = c.shotScore;
        // With the count back at zero the next hit is the first peg of the shot. It adds 10
        // points, landing exactly on 25,000 or 75,000, and the first case keeps the first peg's
        // pitch of -11.
        Vask::LogicMgrTestAccess::Of(Rules()).mShotPegsHit =
            Vask::LogicMgrTestAccess::Of(Rules()).mShotSubtotal = 0;
        ForgetEvents();
        Hit(AddPeg(RirType_Blue, 100, 100));
        const std::vector<Vask::SoundCue> cues = EventsOf<Vask::SoundCue>();
        ASSERT_FALSE(cues.empty());
        // Other cues may come with the hit, so only the last one is compared.
        EXPECT_EQ(cues.back().mId, c.sound) << c.shotScore;
        EXPECT_EQ(cues.back().mPitch, c.pitch) << c.shotScore;
    }
}

// One jump from 20,000 to 80,000 crosses two thresholds. Single play goes from 5 balls to 7; a
// duel keeps 5 and records two mega shots instead; a challenge without free balls grants nothing
// and stays silent.
TEST_F(ScoreFixture, ShotScoreThresholdsEarnBallsByTheRulesInForce)
{
    struct Case
    {
        const char* name;
        bool duel;
        bool noFreeBalls;
        int balls;
        std::vector<int> sounds;
        bool gotScoreBall;
        int megaShots; // a duel's style shot stands in for each ball
    } const cases[] = {
        {"single play", false, false, 7, {ResId::SOUND_EXTRABALL, ResId::SOUND_EXTRABALL2}, true, 0},
        {"duel",
         true,
         false,
         5,
         {ResId::SOUND_SKILLSHOT, ResId::SOUND_EXTRABALL, ResId::SOUND_EXTRABALL2},
         true,
         2},
        {"no free balls", false, true, 5, {}, false, 0},
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        // One orange must remain, because a cleared level earns no extra balls.
        AddOranges(1);
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 5;
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        if (c.noFreeBalls)
        {
            // The ban takes effect through the trophy of the running challenge, so flag, mode and
            // pointer are set together. Nothing in this loop turns them back, so a case placed
            // after this one can't count on them being off.
            mTrophy.mNoFreeballs = true;
            Context().mGameMode = Vask::GAMEMODE_CHALLENGE;
            Context().mChallenge = &mTrophy;
        }
        Vask::LogicMgrTestAccess::Of(rules).mShotScore = 20000;
        ++mListener.mUpdates;
        rules.IncShotScore(60000); // past 25,000 and 75,000 at once
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[Vask::STYLESHOT_MEGASHOT], c.megaShots)
            << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0], c.balls) << c.name;
        EXPECT_EQ(SoundsStartedAtOnce(), c.sounds) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGotScoreBall, c.gotScoreBall) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mFreeBalls[1] +
                      Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mFreeBalls[2],
                  c.gotScoreBall ? 2 : 0)
            << c.name;
        // The shot meter blinks at its peak.
        const std::vector<Vask::RulesEvents::ExtraBallMark> marks =
            EventsOf<Vask::RulesEvents::ExtraBallMark>();
        // Expected even where no ball is granted. It has to stop the test on failure, since the
        // last mark is read next.
        ASSERT_FALSE(marks.empty()) << c.name << ": the meter blinks";
        EXPECT_EQ(marks.back().mShotScore, 80000) << c.name;
    }
}

// No orange is added here, so passing 25,000 on the way to 30,000 leaves the ball count at 5.
TEST_F(ScoreFixture, ClearedLevelEarnsNoExtraBalls)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mShotScore = 20000;
    Rules().IncShotScore(10000);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0], 5);
}

TEST_F(ScoreFixture, ScoresAndBallsNeverGoNegative)
{
    LogicMgr& rules = Rules();
    // The first player's score as the screen counts it from the score events.
    const auto firstPlayerScore = [&]
    {
        // Starts at 300 because the score is poked in below without an event. The sum only reaches
        // 0 if the event carries the -300 really taken; the requested -500 would leave -200.
        int score = 300;
        for (const Vask::RulesEvents::ScoreChanged& change : EventsOf<Vask::RulesEvents::ScoreChanged>())
            if (change.mPlayer == 0)
                score += change.mAmount;
        return score;
    };
    Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 300;
    rules.IncScore(-500, false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[0], 0);
    EXPECT_EQ(firstPlayerScore(), 0);
    Vask::LogicMgrTestAccess::Of(rules).mCurPlayer = 1;
    rules.IncScore(700, true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[1], 700);
    EXPECT_EQ(firstPlayerScore(), 0) << "only the first player's score is counted there";

    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1] = 1;
    // Takes three from the current player's single ball, and the count stops at 0 rather than -2.
    rules.IncNumBalls(-3, 0, false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1], 0);
}

// Four oranges go down to three, which moves the music from 5 to 6. The four balls in hand are
// recorded in slot 3, matching the number of oranges still left.
TEST_F(ScoreFixture, OrangeHitsMoveTheMusicAndRecordTheBallsLeft)
{
    LogicMgr& rules = Rules();
    AddOranges(3);
    PhysObj* last = AddPeg(RirType_Orange, 100, 100);
    Vask::LogicMgrTestAccess::Of(rules).mMusicIntensity = 5;
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 4;
    Hit(last);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size(), 3u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMusicIntensity, 6);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotGoalHits, 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStats.mBallsLeft[3], 4);
}

TEST_F(ScoreFixture, LastPegOfTheLevelStartsTheFeverShowAndLiftsTheFeverBuckets)
{
    Start("set level 0/1\n");
    LogicMgr& rules = Rules();
    mBall = AddBall(300, 100);
    // Emptying both lists makes the orange added next the only peg the rules still count, so a
    // single hit clears the level.
    Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.clear();
    Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.clear();
    PhysObj* last = AddPeg(RirType_Orange, 100, 100);
    // Read just before the hit so that only its draws are counted: eight sparks at two each need
    // at least 16, and other effects may draw more.
    const unsigned long draws = Vask::gCommonMTRand.GetDrawCount();
    Hit(last);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mAllPegsCleared);
    size_t sparks = 0;
    for (const Vask::ParticleCue& particle : EventsOf<Vask::ParticleCue>())
        sparks += particle.mKind == Vask::ParticleCue::Kind::ClearSparkle ? 1 : 0;
    EXPECT_EQ(sparks, 8u);
    EXPECT_GE(Vask::gCommonMTRand.GetDrawCount() - draws, 16u) << "two draws per spark";
    EXPECT_EQ(SoundCount(ResId::SOUND_CYMBAL), 1);
    for (PhysObj* hole : Objects("fever"))
        EXPECT_EQ(static_cast<Vask::Hole*>(hole)->mScore, 100000);
}

// The aim point lies at (100, 100) of the field and the pegs at the same height, so the distance
// is purely sideways: 60 still counts as on target, 61 as a miss.
TEST_F(ScoreFixture, FirstHitFarFromTheTouchMissesTheAimPoint)
{
    AddOranges(16);
    LogicMgr& rules = Rules();
    const int fieldX = Context().mFieldRect.mX, fieldY = Context().mFieldRect.mY;
    struct Case
    {
        float pegX;
        bool missed;
    } const cases[] = {{160, false}, {161, true}};
    for (const Case& c : cases)
    {
        // Only the first contact of a shot is judged, so this is cleared to make each case's hit a
        // first one.
        Vask::LogicMgrTestAccess::Of(rules).mShotHadContact = false;
        Vask::LogicMgrTestAccess::Of(rules).mMissedAimPoint = false;
        Vask::LogicMgrTestAccess::Of(rules).mAimPointShown = true;
        // The touch is stored with the field's offset included, while pegs are placed relative to
        // the field.
        Vask::LogicMgrTestAccess::Of(rules).mFireX = fieldX + 100;
        Vask::LogicMgrTestAccess::Of(rules).mFireY = fieldY + 100;
        Hit(AddPeg(RirType_Blue, c.pegX, 100));
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMissedAimPoint, c.missed) << c.pegX;
    }
}

TEST_F(ScoreFixture, GreenPegMarksThePowerForTheShotAndTheLevel)
{
    AddOranges(16);
    Hit(AddPeg(RirType_Green, 100, 100));
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mPowerupRirHit);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mPowerupRirHitInLevel);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotPowerupPegsHit, 1);
}

} // namespace
