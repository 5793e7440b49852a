/*
 * Checks how the rules pick and report an aim better than the player's own. The first tests
 * compare hand-made shot results directly through the verdict text. The rest run the rules on a
 * play field: a turn is made ready, a click requests the shot, and repeated steps let the
 * opponent's search run before the ball leaves. The zen shot searches openly in a state of its
 * own, while the stealth helper must finish inside the short fire delay or leave the aim alone.
 * Both read the rules' state through the test access and the angle on the launcher.
 */
#include "game/Field/Gun.h"
#include "game/model/GameMode.h"
#include "game/model/PowerupType.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Vask::AIBall;
using Vask::LogicMgr;
using Vask::SmartPtr;

// --- The zen verdict ---

SmartPtr<AIBall> Ghost(int points, int rating, int orangeLeft)
{
    // The returned pointer holds the ball, so callers keep it in a variable while they pass the
    // raw pointer from get().
    SmartPtr<AIBall> ball(new AIBall());
    ball->mShotScore = points;
    ball->mRating = rating;
    ball->mOrangeLeft = orangeLeft;
    return ball;
}

// The expected texts fit a gain over the reference's 1000 points, cut to whole percent and then
// raised to the next ten. So 1310 is 31% and shows 40%, while 1005 is 0.5%, cut to 0. 5899 gives
// 489 and shows 490%, but 5910 gives 491, which would round to 500 and gets the maximum text
// instead. A candidate with a worse rating counts only if it clears the last orange and orange is
// all the level asks for.
TEST(ZenVerdict, ImprovementIsShownInTensOfPercent)
{
    const SmartPtr<AIBall> ref = Ghost(1000, 100, 5);
    struct Case
    {
        int points, rating, orangeLeft;
        bool clearAll;
        const char* text;
    } const cases[] = {
        {1005, 200, 5, false, "0% More Zen!"},
        {1310, 200, 5, false, "40% More Zen!"},
        {1400, 200, 5, false, "40% More Zen!"},
        {5899, 200, 5, false, "490% More Zen!"},
        {5910, 200, 5, false, "MAXIMUM ZEN ACHIEVED!!"},
        {900, 200, 5, false, "Zen Achieved!"},    // better rated, fewer points
        {2000, 100, 5, false, "No Improvement!"}, // rated the same as the own aim
        {2000, 50, 0, false, "100% More Zen!"},   // clears the last orange
        {2000, 50, 0, true, "No Improvement!"},   // but every peg must go
    };
    for (const Case& c : cases)
    {
        const SmartPtr<AIBall> best = Ghost(c.points, c.rating, c.orangeLeft);
        EXPECT_EQ(LogicMgr::ZenResultText(ref.get(), best.get(), c.clearAll), c.text) << c.points;
    }
}

// These inputs leave no percentage to work out. A missing reference, or one with 0 points, gives
// nothing to divide by, so a gain over it gets the plain text.
TEST(ZenVerdict, EdgeCandidates)
{
    const SmartPtr<AIBall> ref = Ghost(1000, 100, 5);
    EXPECT_EQ(LogicMgr::ZenResultText(ref.get(), ref.get(), false), "No Improvement!")
        << "the own aim chosen";
    EXPECT_EQ(LogicMgr::ZenResultText(ref.get(), nullptr, false), "No Improvement!") << "nothing rated";
    const SmartPtr<AIBall> clears = Ghost(1000, 100, 0);
    const SmartPtr<AIBall> better = Ghost(9000, 900, 0);
    EXPECT_EQ(LogicMgr::ZenResultText(clears.get(), better.get(), false), "No Improvement!")
        << "the own aim already clears the level";
    const SmartPtr<AIBall> pointless = Ghost(0, 100, 5);
    EXPECT_EQ(LogicMgr::ZenResultText(pointless.get(), better.get(), false), "Zen Achieved!");
    EXPECT_EQ(LogicMgr::ZenResultText(nullptr, better.get(), false), "Zen Achieved!");
}

// --- The helpers on a play field ---

class HelperFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void TearDown() override
    {
        // The skill level is static and outlives the fixture, so a changed value would carry over
        // into the next test.
        Vask::AIMgr::mSkillLevel = 0;
        RulesFieldFixture::TearDown();
    }
    // A turn whose loaded ball can be fired, on the first level.
    void ReadyToFire(int balls)
    {
        // Start builds new rules, so the ball count has to be set after it, and before BeginTurn
        // takes up the turn.
        Start("set level 0/0\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = balls;
        Rules().BeginTurn(false);
        // The limit of 300 steps keeps a counter that never reaches 0 from hanging the test; the
        // assertion below then reports it.
        for (int i = 0; i < 300 && Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter != 0; ++i)
            Step();
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 0);
    }
    // A profile plays the adventure's level at stage and level, replaying it at grade.
    void PlayAdventure(int stage, int level, int grade)
    {
        // Call this after Start, which replaces the listener and the rules and so would drop the
        // progress and the grade set here.
        Context().mGameMode = Vask::GAMEMODE_ADVENTURE;
        mListener.mProgress.mHasProfile = true;
        mListener.mProgress.mStage = stage;
        mListener.mProgress.mLevel = level;
        Vask::LogicMgrTestAccess::Of(Rules()).mReplayGrade = grade;
    }
};

TEST_F(HelperFixture, ZenShotDivinesJudgesAndFiresOnTime)
{
    ReadyToFire(5);
    Vask::LogicMgrTestAccess::Of(Rules()).mPowerupTurns[Vask::POWERUP_ZENBALL][0] = 1;
    const float own = Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle;
    Rules().MouseDown(0, 0, 1, false, false);
    for (int i = 0; i < 20 && Vask::LogicMgrTestAccess::Of(Rules()).mState != Vask::LOGIC_ZENSHOT; ++i)
        Step();
    // The step that enters the state is its first.
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_ZENSHOT);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame, 1);
    EXPECT_TRUE(HasText("Divining Best Shot..."));

    // Counting starts at 1 because the step that entered the state was already its first, which
    // keeps this count level with mStateFrame.
    int steps = 1, resultStep = -1;
    bool searching = false;
    while (Vask::LogicMgrTestAccess::Of(Rules()).mState == Vask::LOGIC_ZENSHOT && steps < 2000)
    {
        Step();
        ++steps;
        // Step 200 lies well inside the search. The fixture does not update the opponent while
        // mZenShotFlag is set, so any progress comes from the rules' own update.
        if (steps == 200)
            searching = Vask::LogicMgrTestAccess::Of(Rules()).mZenShotFlag && Opponent().IsThinking();
        if (resultStep < 0 && Vask::LogicMgrTestAccess::Of(Rules()).mZenShotStep > 0)
        {
            resultStep = Vask::LogicMgrTestAccess::Of(Rules()).mZenShotStep;
            EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mZenShotFlag);
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle, own)
                << "the player's aim is kept beside the chosen one";
            EXPECT_EQ(Launcher().mAngle, Vask::LogicMgrTestAccess::Of(Rules()).mTargetGunAngle)
                << "the launcher swings at once";
            // The chosen aim may differ from the player's by at most 0.12 radians; the extra
            // 0.0001 allows for float rounding.
            EXPECT_LE(std::fabs(Vask::LogicMgrTestAccess::Of(Rules()).mTargetGunAngle - own), 0.1201f);
        }
    }
    EXPECT_TRUE(searching);
    // One step is simulated per update, so steps 130 to 629, both included, make the 500.
    EXPECT_EQ(resultStep, 629) << "500 simulated steps from step 130";
    EXPECT_EQ(steps, 659) << "the ball leaves 30 steps after the result";
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_SHOT);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mZenShotStep, -1);
    EXPECT_EQ(Field().mBalls.size(), 1u);
    // Which verdict appears depends on what the search finds, so any of them passes. The
    // percentage text has a varying number in front and is looked up by its ending.
    const bool judged =
        HasText("Zen Achieved!") || HasText("No Improvement!") || HasText("MAXIMUM ZEN ACHIEVED!!");
    bool percent = false;
    for (const Vask::FloatingText& text : Texts().mTexts)
        percent = percent || TextOf(text.mId).find("% More Zen!") != std::string::npos;
    EXPECT_TRUE(judged || percent);
}

// The rows fit these limits: the very first level helps at 6 balls or fewer whatever the grade.
// Later levels of stage 0 allow one ball fewer than the grade, up to 3, so grade 3 helps at 2
// balls and grade 9 still not at 4. Stage 2 allows two fewer than the grade, so grade 3 helps only
// at 1.
TEST_F(HelperFixture, StealthGateFollowsTheLevelGradeAndBallsLeft)
{
    struct Case
    {
        int stage, level, grade, balls;
        bool helps;
    } const cases[] = {
        {0, 0, 0, 6, true},  {0, 0, 0, 7, false}, {0, 0, 4, 6, true},  {0, 1, 1, 1, false},
        {0, 1, 2, 1, true},  {0, 1, 2, 2, false}, {0, 1, 3, 2, true},  {0, 1, 3, 3, false},
        {0, 1, 4, 3, true},  {0, 1, 9, 4, false}, {2, 1, 2, 1, false}, {2, 1, 3, 1, true},
        {2, 1, 3, 2, false}, {2, 1, 4, 2, true},  {2, 1, 5, 3, true},  {2, 1, 5, 4, false},
    };
    ReadyToFire(5);
    // No click is made here, so the delay that a fire request would set is put in by hand.
    Vask::LogicMgrTestAccess::Of(Rules()).mFireDelay = 8;
    for (const Case& c : cases)
    {
        PlayAdventure(c.stage, c.level, c.grade);
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = c.balls;
        // A search begun by an earlier row would still count as thinking and hide a wrong answer
        // in this one.
        Opponent().Clear();
        EXPECT_EQ(Rules().CheckDoStealthHelperShot(), c.helps)
            << c.stage << "/" << c.level << " grade " << c.grade << " balls " << c.balls;
        EXPECT_EQ(Opponent().IsThinking(), c.helps);
        if (c.helps)
        {
            EXPECT_EQ(Opponent().mMode, Vask::AIMgr::MODE_STEALTH);
            EXPECT_EQ(Opponent().mFramesPerUpdate, 75);
        }
    }
}

TEST_F(HelperFixture, StealthNeverActsOutsideAStrugglingAdventure)
{
    ReadyToFire(5);
    Vask::LogicMgrTestAccess::Of(Rules()).mFireDelay = 8;
    const auto check = [&](const char* what)
    {
        // One ball is well under the first level's limit of 6, so a refusal can come only from the
        // condition being tested.
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 1;
        Opponent().Clear();
        EXPECT_FALSE(Rules().CheckDoStealthHelperShot()) << what;
        EXPECT_FALSE(Opponent().IsThinking()) << what;
        // Puts every condition back to one that helps, so each case below changes a single thing
        // and the final check starts from a helping state.
        PlayAdventure(0, 0, 0);
        mListener.mProgress.mAdventureWins = 0;
        Launcher().mDoBouncyGuide = false;
    };
    PlayAdventure(0, 0, 0);
    Context().mGameMode = Vask::GAMEMODE_QUICKPLAY;
    check("quick play");
    mListener.mProgress.mHasProfile = false;
    check("no profile");
    mListener.mProgress.mAdventureWins = 1;
    check("adventure won");
    Launcher().mDoBouncyGuide = true;
    check("the bouncing guide");

    Context().mGameMode = Vask::GAMEMODE_ADVENTURE_DUSKLEN;
    Opponent().Clear();
    EXPECT_TRUE(Rules().CheckDoStealthHelperShot()) << "the second pack's adventure";
}

TEST_F(HelperFixture, StealthSearchEndsWithinTheFireDelay)
{
    ReadyToFire(5);
    PlayAdventure(0, 0, 0);
    const float own = Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle;
    Rules().MouseDown(0, 0, 1, false, false);
    Step(); // takes the request
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mFireDelay, 8);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mStealthHelperShot);
    // These eight steps use up the whole fire delay, so the search has to be over and its aim
    // taken when the shot begins.
    Step(8);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_SHOT);
    EXPECT_FALSE(Opponent().IsThinking());
    EXPECT_LE(std::fabs(Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle - own), 0.0031f)
        << "within three candidate steps";
    EXPECT_EQ(Launcher().mAngle, Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle);
    Step(30);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mFirePending);
}

TEST_F(HelperFixture, StealthSearchStillRunningAtTheShotIsCancelled)
{
    ReadyToFire(5);
    PlayAdventure(0, 0, 0);
    // A time bomb makes the search 1,000 simulated steps: longer than the fire delay.
    Vask::LogicMgrTestAccess::Of(Rules()).mPowerupTurns[Vask::POWERUP_TIMEBOMB][0] = 1;
    const float own = Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle;
    Rules().MouseDown(0, 0, 1, false, false);
    Step();
    ASSERT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mStealthHelperShot);
    // At the 75 frames per update expected in the gate test, the eight updates of the delay cover
    // 600 of these 1,000, so the search cannot finish in time.
    ASSERT_EQ(Opponent().mThinkFrames, 1000);
    Step(8);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_SHOT);
    EXPECT_FALSE(Opponent().IsThinking());
    // Exact equality is meant: a cancelled search must not leave even a partly chosen angle
    // behind.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle, own)
        << "the ball left at the player's own aim";
    // Watches for a late result of the cancelled search asking for a second shot; the loop ends
    // early if the shot state does.
    for (int i = 0; i < 40 && Vask::LogicMgrTestAccess::Of(Rules()).mState == Vask::LOGIC_SHOT; ++i)
    {
        Step();
        ASSERT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mFirePending)
            << "no shot requested during the shot, step " << i;
    }
}

} // namespace
