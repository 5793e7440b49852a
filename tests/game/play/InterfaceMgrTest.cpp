/*
 * Steps the in-game frame without drawing it and checks its ball tube, shot meter, rolling scores,
 * light timers, replay cover, saved record, skin group and marquee texts. The tests write the
 * state they need straight into the rules engine, the board and the app, then call the frame's own
 * methods and read its fields back. That state has to be in place before the update that should
 * see it, because the frame compares its own copy with it on each step. Timed behaviour is
 * measured in updates through StepUntil, so many expected numbers are step counts. Where a test
 * lends the app or board a pointer to a local or to a fixture member, it takes the pointer back
 * before the object goes.
 */
#include "game/BoardFixture.h"
#include "tests/game/Field/RecordTestUtil.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataSync.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "game/model/TrophyInfo.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Vask::InterfaceMgr;

// A board with the real frame; the rules engine is only read and written, never run.
class InterfaceMgrTest : public VaskTest::BoardFixture
{
  protected:
    // Puts a real InterfaceMgr into the board's slot, so board code that reaches for the frame and
    // the tests' Frame() meet the same object.
    InterfaceMgrTest()
    {
        Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr = std::make_unique<InterfaceMgr>(mBoard.get());
    }

    // Looks the frame up on each call instead of keeping a reference, since a test may replace the
    // board's frame and a kept reference would then dangle.
    InterfaceMgr& Frame() { return *Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr; }

    // Runs frame updates until done() holds; the number of updates, or -1 after limit.
    template <class Done> int StepUntil(Done done, int limit = 1000)
    {
        // The condition is tested after each update, so one that already holds still gives 1, not
        // 0. The -1 on running out fails both the exact counts and the "greater than 0" checks of
        // the callers.
        for (int step = 1; step <= limit; ++step)
        {
            Frame().Update();
            if (done())
                return step;
        }
        return -1;
    }

    // Orange pegs left in the rules engine.
    void SetOrangesLeft(int count)
    {
        // Emptied first, so that a second call in the same test sets the number of pegs and does
        // not add to it.
        Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.clear();
        for (int i = 0; i < count; ++i)
        {
            auto* peg = new Vask::Ball(true);
            peg->mSortId = i;
            // The smart pointer takes the raw ball here, so no test has to delete the pegs it
            // asked for.
            Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.insert(Vask::SmartPtr<Vask::PhysObj>(peg));
        }
    }
};

// Follows one load from start to rest. Ball positions grow downwards and resting balls stand 20
// apart, so ten balls with the lowest at 440 have their top one at 440 - 180 = 260.
TEST_F(InterfaceMgrTest, LoadingTenBallsHandsOneOverAndSettles)
{
    Frame().SetNumBalls(10);
    EXPECT_EQ(Frame().GetBallBottom(), 440);
    EXPECT_EQ(Frame().GetTopBallY(), 440 - 9 * 20);
    // Cleared so that the 2 awaited below can only come from this load: it is the frame's sign to
    // the rules engine that a ball was handed over.
    Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter = 0;
    Frame().LoadGun();
    EXPECT_FALSE(Frame().mBallsSettled);

    // The rest position sinks 2 units a step until the spring fires.
    for (int step = 1; step < 19; ++step)
    {
        Frame().Update();
        // The sinking is one step ahead of the update count: the first update already gives 444,
        // and the eighteenth gives 440 + 2 * 19 = 478.
        EXPECT_EQ(Frame().GetBallBottom(), 440 + 2 * (step + 1)) << step;
    }
    // The 18 updates of the loop are added back, so 29 counts from LoadGun: the spring needs 11
    // more updates to deliver the ball.
    const int handOver =
        18 + StepUntil([&] { return Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter == 2; });
    EXPECT_EQ(handOver, 29);
    EXPECT_EQ(Frame().GetNumBalls(), 9);
    EXPECT_EQ(Frame().mLoadTimer, 0);
    EXPECT_EQ(StepUntil([&] { return Frame().mBallsSettled; }), 22);
    EXPECT_EQ(Frame().mSpringLoad, 9);
    // The resting height depends on the load. The figures in these tests fit 410 + 3 per ball: 440
    // for ten balls and 437 for nine, which puts the top of the nine at 437 - 160 = 277.
    EXPECT_EQ(Frame().GetTopBallY(), 437 - 8 * 20);
}

// With no ball to push up there is nothing to animate. LoadGun itself moves the counter from 0 to
// 2 and leaves no timer running, so a launcher waiting on the tube cannot hang.
TEST_F(InterfaceMgrTest, EmptyTubeServesTheLauncherAtOnce)
{
    Frame().SetNumBalls(0);
    Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter = 0;
    Frame().LoadGun();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 2);
    EXPECT_EQ(Frame().mLoadTimer, 0);
    EXPECT_EQ(Frame().GetTopBallY(), -1);
}

// The list may be longer than the part that is simulated: all 40 balls count, but only the lowest
// 25 move.
TEST_F(InterfaceMgrTest, LongListSimulatesTwentyFiveAndRefillsTheTop)
{
    Frame().SetNumBalls(40);
    EXPECT_EQ(Frame().GetNumBalls(), 40);
    EXPECT_EQ(Frame().GetNumVisibleBalls(), 25);
    // The load stops growing at 15 although 40 balls lie on the spring, which keeps the resting
    // height at 410 + 3 * 15 = 455.
    EXPECT_EQ(Frame().mSpringLoad, 15);
    EXPECT_EQ(Frame().GetBallBottom(), 455);
    // A full tube gives -1 just as an empty one does, so a caller cannot take -1 to mean that no
    // balls are left.
    EXPECT_EQ(Frame().GetTopBallY(), -1);
    // Balls beyond the simulated ones still get a place in the column: the last one lies at 455 -
    // 780 = -325.
    EXPECT_FLOAT_EQ(Frame().mTubeBalls[39].mY, 455 - 39 * 20);

    Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter = 0;
    Frame().LoadGun();
    ASSERT_GT(StepUntil([&] { return Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter == 2; }), 0);
    EXPECT_EQ(Frame().GetNumBalls(), 39);
    // Index 24 is the last of the 25 simulated places. Once the bottom ball has left, the ball
    // there stands at 130 without speed; by plain spacing the ball at index 25 had started at 455
    // - 500 = -45.
    EXPECT_FLOAT_EQ(Frame().mTubeBalls[24].mY, 130);
    EXPECT_FLOAT_EQ(Frame().mTubeBalls[24].mVY, 0);
}

// The sound is queued with a delay that stands for the fall, so it depends on how full the tube
// is. One ball onto 9 waits 24 steps and one onto 14 waits 4: each ball already there shortens the
// fall by 4 steps. Some additions stay silent, such as three onto 9 or one onto 20.
TEST_F(InterfaceMgrTest, BallsFromAboveQueueTheirSound)
{
    struct Case
    {
        int inTube, added;
        int delay; // -1 no sound
    } cases[] = {{9, 1, 24}, {9, 3, -1}, {0, 2, 64}, {14, 1, 4}, {20, 1, -1}};
    for (const Case& c : cases)
    {
        // The queue outlives a case, so it is emptied before each one; otherwise a sound from the
        // case before would be counted.
        Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->Clear();
        Frame().SetNumBalls(c.inTube);
        Frame().AddTopBalls(c.added);
        const auto& queue = Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->GetQueue();
        if (c.delay < 0)
            EXPECT_TRUE(queue.empty()) << c.inTube << "+" << c.added;
        else
        {
            ASSERT_EQ(queue.size(), 1u) << c.inTube << "+" << c.added;
            // The queue is keyed by delay, so the first key is the number of steps to wait.
            EXPECT_EQ(queue.begin()->first, c.delay) << c.inTube << "+" << c.added;
            EXPECT_EQ(queue.begin()->second.mId, Vask::SOUND_ADD_BALL);
        }
        EXPECT_EQ(Frame().GetNumBalls(), c.inTube + c.added);
        // Added balls are stacked upwards from 100, the last of them highest: three balls end at
        // 100 - 40 = 60.
        EXPECT_FLOAT_EQ(Frame().mTubeBalls.back().mY, 100 - 20 * (c.added - 1));
        EXPECT_FALSE(Frame().mBallsSettled);
    }
}

// A ball from below goes in at index 0, and the tube drops by one ball's height to make room. A
// delayed ball is held as a single pending one, so a second request first has to let the earlier
// one in.
TEST_F(InterfaceMgrTest, BottomBallsEnterBelowAndPendingOneEntersFirst)
{
    Frame().SetNumBalls(3);
    Frame().AddBottomBall(0);
    ASSERT_EQ(Frame().GetNumBalls(), 4);
    EXPECT_EQ(Frame().mTubeDrop, 20);
    // The new ball starts a ball's height below the resting place of the three: 410 + 3 * 3 = 419
    // for their load, plus the drop of 20, gives 439.
    EXPECT_FLOAT_EQ(Frame().mTubeBalls[0].mY, 410 + 20 + 9);
    for (const InterfaceMgr::BallInfo& ball : Frame().mTubeBalls)
        EXPECT_FLOAT_EQ(ball.mVY, -1);

    Frame().SetNumBalls(3);
    // Only noted for now: the count stays at 3 until the delay runs out or another request comes.
    Frame().AddBottomBall(5);
    EXPECT_EQ(Frame().GetNumBalls(), 3);
    // The ball still waiting from the call before enters at once, whatever was left of its 5
    // steps, and the new one takes over the delay. No ball is lost: the count goes 3, 4 and, after
    // 7 updates, 5.
    Frame().AddBottomBall(7);
    EXPECT_EQ(Frame().GetNumBalls(), 4);
    EXPECT_EQ(Frame().mBottomBallDelay, 7);
    EXPECT_EQ(StepUntil([&] { return Frame().GetNumBalls() == 5; }), 7);
    EXPECT_GT(StepUntil([&] { return Frame().mBallsSettled; }), 0);
    EXPECT_EQ(Frame().mTubeDrop, 0);
}

// The meter has thresholds at 25,000, 75,000 and 125,000. A score that passes one makes the meter
// jump to the highest it reached; a score that passes none makes it roll by a step that grows with
// the distance left.
TEST_F(InterfaceMgrTest, ShotMeterSnapsToThresholdsAndRolls)
{
    // The meter follows the shot's score only in the right state: the same call rolls it back once
    // the shot is over, as the end of this test shows.
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_SHOT;
    struct Case
    {
        // From 20000 to 130000 all three thresholds are passed and the meter stops on 125000, with
        // its target held there as well. From 0 to 24000 none is passed, so it moves by 200
        // towards the full 24000. Exactly 25000 already counts as reached.
        int shown, shotScore;
        int value, target; // after one update
        bool freeBall;
    } cases[] = {
        {20000, 130000, 125000, 125000, true},  {20000, 80000, 75000, 75000, true},
        {0, 25000, 25000, 25000, true},         {0, 24000, 200, 24000, false},
        {30000, 40000, 30200, 40000, true},     {75000, 76000, 75100, 76000, true},
        {125000, 300000, 130000, 300000, true}, {100, 150, 110, 150, false},
    };
    for (const Case& c : cases)
    {
        // Value and target start equal, as in a meter at rest, so that no roll left over from the
        // case before mixes in.
        Frame().mShotMeterValue = Frame().mShotMeterTarget = c.shown;
        Frame().mShotMeterFreeBall = false;
        Frame().mShotMeterPeak = 0;
        Vask::LogicMgrTestAccess::Of(Rules()).mShotScore = c.shotScore;
        Frame().UpdateShotMeter();
        EXPECT_EQ(Frame().mShotMeterValue, c.value) << c.shown << " -> " << c.shotScore;
        EXPECT_EQ(Frame().mShotMeterTarget, c.target) << c.shown << " -> " << c.shotScore;
        EXPECT_EQ(Frame().mShotMeterFreeBall, c.freeBall) << c.shown << " -> " << c.shotScore;
        // The peak takes the true score at once, even while the shown value still lags behind it
        // or rests on a threshold.
        EXPECT_EQ(Frame().mShotMeterPeak, c.shotScore);
    }

    // After the shot the meter rolls back to 0 and forgets its peak.
    Frame().EndShot();
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_POSTSHOT;
    // Set above the last threshold on purpose: on the way down thresholds do not stop the meter,
    // and it falls by 6000 in one step.
    Frame().mShotMeterValue = 130000;
    Frame().UpdateShotMeter();
    EXPECT_EQ(Frame().mShotMeterValue, 124000);
    EXPECT_GT(StepUntil([&] { return Frame().mShotMeterValue == 0; }), 0);
    EXPECT_EQ(Frame().mShotMeterPeak, 0);
    EXPECT_FALSE(Frame().mShotMeterFreeBall);
}

// After 399 updates the counter is back at 0, which fits one that starts at 1, as the fever
// blink's does. The end of the banner also clears the peak.
TEST_F(InterfaceMgrTest, BannerRunsFourHundredSteps)
{
    Frame().mShotMeterValue = 0;
    Frame().mShotMeterPeak = 80000;
    Frame().DoShotMeterBlink();
    EXPECT_EQ(StepUntil([&] { return Frame().mShotMeterBlink == 0; }), 399);
    EXPECT_EQ(Frame().mShotMeterPeak, 0);
}

// The shown score moves by a step chosen from the distance: 200000 away gives 5000, 5000 away
// gives 200, and 5 away goes straight to the end so that it never overshoots. Once the level is
// done the steps are larger: 50 is covered at once, not by 10. A lower real score rolls down in
// the same manner.
TEST_F(InterfaceMgrTest, ShownScoreRollsTowardTheRealScore)
{
    struct Case
    {
        Vask::LogicState state;
        int shown, real;
        int next;
    } cases[] = {
        {Vask::LOGIC_PRESHOT, 0, 200000, 5000},   {Vask::LOGIC_PRESHOT, 0, 50000, 1000},
        {Vask::LOGIC_PRESHOT, 0, 5000, 200},      {Vask::LOGIC_PRESHOT, 0, 500, 100},
        {Vask::LOGIC_PRESHOT, 0, 50, 10},         {Vask::LOGIC_PRESHOT, 0, 5, 5},
        {Vask::LOGIC_LEVELDONE, 0, 50, 50},       {Vask::LOGIC_LEVELDONE, 1000, 50000, 6000},
        {Vask::LOGIC_PRESHOT, 150000, 0, 144000}, {Vask::LOGIC_PRESHOT, 100000, 0, 99000},
        {Vask::LOGIC_PRESHOT, 5000, 0, 4800},     {Vask::LOGIC_PRESHOT, 5, 0, 0},
    };
    for (const Case& c : cases)
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mState = c.state;
        Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = Vask::LogicMgrTestAccess::Of(Rules()).mScore[1] =
            c.real;
        Frame().mDispScore[0] = Frame().mDispScore[1] = c.shown;
        Frame().mMarqueeDirty = false;
        Frame().UpdateScoreDisp();
        EXPECT_EQ(Frame().mDispScore[0], c.next) << c.shown << " -> " << c.real;
        EXPECT_EQ(Frame().mDispScore[1], c.next) << c.shown << " -> " << c.real;
        // The marquee texts are flagged only on the step where the shown score arrives, so they
        // are not rebuilt for every figure on the way.
        EXPECT_EQ(Frame().mMarqueeDirty, c.next == c.real) << c.shown << " -> " << c.real;
        EXPECT_EQ(Frame().IsScoreAccurate(), c.next == c.real);
    }

    // A delay holds the roll-up.
    Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 1000;
    Frame().mDispScore[0] = 0;
    // Delays do not add up: 3 and then 1 hold the score for 3 updates, not 4, and the shorter one
    // does not cut the longer one short. The fourth update makes the first step, 100 of the 1000.
    Frame().AddScoreUpdateDelay(3);
    Frame().AddScoreUpdateDelay(1);
    for (int i = 0; i < 3; ++i)
        Frame().UpdateScoreDisp();
    EXPECT_EQ(Frame().mDispScore[0], 0);
    Frame().UpdateScoreDisp();
    EXPECT_EQ(Frame().mDispScore[0], 100);

    Frame().mMarqueeDirty = false;
    // Settling jumps to the real score and, unlike the roll, leaves the marquee flag alone; a
    // caller that wants new texts has to see to that itself.
    Frame().SettleDown();
    EXPECT_TRUE(Frame().IsScoreAccurate());
    EXPECT_FALSE(Frame().mMarqueeDirty);
}

// Settling with 7000 points against a high score of 5000 raises the high score and puts the
// profile's name on it. In the screensaver both stay as they were, so a demo cannot claim a score.
TEST_F(InterfaceMgrTest, BeatenHighScoreFollowsTheShownScoreOutsideTheScreensaver)
{
    Vask::PlayerInfo profile;
    profile.mName = "Ada";
    mApp.mPlayerInfo = &profile;
    for (Vask::GameMode mode : {Vask::GAMEMODE_QUICKPLAY, Vask::GAMEMODE_SCREENSAVER})
    {
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = mode;
        Frame().mHighScore = 5000;
        Frame().mHighScoreName = "Bob";
        Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 7000;
        Frame().SettleDown();
        const bool follows = mode != Vask::GAMEMODE_SCREENSAVER;
        EXPECT_EQ(Frame().mHighScore, follows ? 7000 : 5000);
        EXPECT_EQ(Frame().mHighScoreName, follows ? "Ada" : "Bob");
    }
    // No high score: nothing to follow.
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    // Zero means that the level has no high score, so it stays 0 although the 7000 points still
    // stand.
    Frame().mHighScore = 0;
    Frame().SettleDown();
    EXPECT_EQ(Frame().mHighScore, 0);
    // The profile is a local of this test and the app outlives it.
    mApp.mPlayerInfo = nullptr;
}

// The lights are 25 less the oranges left: 20 left gives 5. With 30 left this would be -5, which
// must become 0 because -1 is the value that means no shot is running.
TEST_F(InterfaceMgrTest, ShotStartLightsAreNeverBelowZero)
{
    for (auto [left, start] : {std::pair{30, 0}, {25, 0}, {20, 5}, {0, 25}})
    {
        SetOrangesLeft(left);
        Frame().BeginShot();
        EXPECT_EQ(Frame().mShotStartGoalHits, start) << left;
    }
}

// The chase runs from the lights lit when the shot began up to those lit now. Going from 22 to 20
// oranges left makes that lights 3 and 4.
TEST_F(InterfaceMgrTest, ChaseLightRunsOverTheLightsEarnedDuringTheShot)
{
    SetOrangesLeft(22); // 3 lit
    Frame().BeginShot();
    SetOrangesLeft(20); // 5 lit
    std::vector<int> chase;
    for (int step = 0; step < 80; ++step)
    {
        Frame().Update();
        // Only changes are kept, so the list shows the order of the lights and not how many
        // updates each of them stays.
        if (chase.empty() || chase.back() != Frame().mChaseLight)
            chase.push_back(Frame().mChaseLight);
    }
    // 3, 4, then 5 ends the pass: back to 3 and a pause, then the next pass.
    EXPECT_EQ(chase, (std::vector<int>{-1, 3, 4, 3, 4, 3}));

    Frame().DoFeverBlink();
    EXPECT_EQ(Frame().mFeverBlinkTimer, 1);
    // The blink starts from the lights that were lit at the start of the shot, 25 - 22 = 3, not
    // from the 5 lit now.
    EXPECT_EQ(Frame().mFeverBlinkBase, 3);
    // The timer already stands at 1 when the blink starts, so 179 updates finish its 180 steps.
    EXPECT_EQ(StepUntil([&] { return Frame().mFeverBlinkTimer == 0; }), 179);
    Frame().EndShot();
    EXPECT_EQ(Frame().mShotStartGoalHits, -1);
    EXPECT_EQ(Frame().mChaseLight, -1);
    // Without a shot the blink does not start.
    Frame().DoFeverBlink();
    EXPECT_EQ(Frame().mFeverBlinkTimer, 0);
}

// Six phases of ten steps each make up the 60. In each phase every sixth light is at its full 20
// and the others are fading.
TEST_F(InterfaceMgrTest, FeverLightPatternRepeatsEverySixtySteps)
{
    Frame().DoFever();
    // More than one whole round, so that the lights have left their starting values and the
    // pattern is steady before it is compared.
    for (int i = 0; i < 100; ++i)
        Frame().Update();
    std::vector<int> before(std::begin(Frame().mFeverLights), std::end(Frame().mFeverLights));
    for (int i = 0; i < 60; ++i)
        Frame().Update();
    EXPECT_EQ(std::vector<int>(std::begin(Frame().mFeverLights), std::end(Frame().mFeverLights)), before);
    // A timer of 163, for example, gives 16 % 6 = 4, so the lights whose index leaves 4 when
    // divided by 6 are the full ones.
    const int phase = (Frame().mFeverTimer / 10) % 6;
    for (int i = 0; i < InterfaceMgr::kNumFeverLights; ++i)
        if (i % 6 == phase)
            EXPECT_EQ(Frame().mFeverLights[i], 20) << i;
        else
            EXPECT_LT(Frame().mFeverLights[i], 20) << i;

    Frame().DoFeverMultBlink();
    EXPECT_EQ(StepUntil([&] { return Frame().mFeverMultBlink == 0; }), 120);
}

// The cover moves one unit per update between 10, closed, and 0, open. When it has opened the
// button starts to blink, and a further update on a closed cover leaves it at 10.
TEST_F(InterfaceMgrTest, ReplayCoverOpensWhileTheButtonIsEnabled)
{
    Vask::SkelvButton& button = *Vask::BoardTestAccess::Of(mBoard)->mReplayButton;
    button.SetDisabled(false);
    Frame().mReplayCover = 10;
    EXPECT_EQ(StepUntil([&] { return Frame().mReplayCover == 0; }), 10);
    EXPECT_GT(button.mBlinkCounter, 0);
    button.SetDisabled(true);
    EXPECT_EQ(StepUntil([&] { return Frame().mReplayCover == 10; }), 10);
    Frame().Update();
    EXPECT_EQ(Frame().mReplayCover, 10);
}

// Clearing resets what belongs to the level in play and keeps what a following level goes on
// using. The shot's light count goes to -1, not 0, because 0 is a valid count.
TEST_F(InterfaceMgrTest, ClearKeepsLevelAndSkinState)
{
    Frame().mStageNum = 4;
    Frame().mReplayCover = 3;
    Frame().mSkinStage = 2;
    Frame().mFeverLights[7] = 9;
    Frame().SetNumBalls(5);
    Frame().mDispScore[1] = 77;
    Frame().mHighScore = 100;
    Frame().mShotStartGoalHits = 4;
    Frame().Clear();
    EXPECT_EQ(Frame().mStageNum, 4);
    EXPECT_EQ(Frame().mReplayCover, 3);
    EXPECT_EQ(Frame().mSkinStage, 2);
    EXPECT_EQ(Frame().mFeverLights[7], 9);
    EXPECT_EQ(Frame().GetNumBalls(), 0);
    EXPECT_EQ(Frame().mDispScore[1], 0);
    EXPECT_EQ(Frame().mHighScore, 0);
    EXPECT_EQ(Frame().mShotStartGoalHits, -1);
}

// A frame with every saved field set to a distinct value.
void FillRecord(InterfaceMgr& frame)
{
    // Both flags are set against what the reading frame is expected to start with, so a flag that
    // was not read shows up.
    frame.mBallsSettled = false;
    frame.mShotMeterFreeBall = true;
    // The fields are numbered in the order of this list, from 1 for mShotStartGoalHits to 26 for
    // mShotMeterPeak. The tests below quote those numbers, so a field inserted in the middle
    // shifts every expectation after it.
    int value = 1;
    for (int* field : {&frame.mShotStartGoalHits, &frame.mFeverBlinkTimer,  &frame.mHighScore,
                       &frame.mShotMeterValue,    &frame.mShotMeterTarget,  &frame.mShotMeterBlink,
                       &frame.mLoadTimer,         &frame.mTubeDrop,         &frame.mBottomBallDelay,
                       &frame.mChaseLight,        &frame.mChaseTimer,       &frame.mFeverBlinkBase,
                       &frame.mStageNum,          &frame.mLevelNum,         &frame.mDispScore[0],
                       &frame.mDispScore[1],      &frame.mScoreUpdateDelay, &frame.mNoticeTimer[0],
                       &frame.mNoticeTimer[1],    &frame.mSpringTarget,     &frame.mSpringLoad,
                       &frame.mFeverTimer,        &frame.mPodBlinkTimer[0], &frame.mPodBlinkTimer[1],
                       &frame.mAdventureScore,    &frame.mShotMeterPeak})
        *field = value++;
    frame.mHighScoreName = "Ada";
    frame.mNoticeText[0] = "one";
    frame.mNoticeText[1] = "two";
    frame.mTubeBalls = {{440.5f, -1.25f}, {420, 0.15f}};
    // Set although the record does not carry the lights: the reader is expected to end with 0
    // here, not 12.
    frame.mFeverLights[3] = 12;
}

TEST_F(InterfaceMgrTest, RecordRoundTripsAndOlderVersionsKeepDefaults)
{
    FillRecord(Frame());
    const VaskTest::Bytes bytes =
        VaskTest::WriteRecord(87, 0, [&](Vask::DataSync& s) { Frame().SyncState(s); });

    // Flag and light start with the opposite of what reading should leave, so the checks cannot
    // pass by chance.
    InterfaceMgr copy(mBoard.get());
    copy.mMarqueeDirty = false;
    copy.mFeverLights[3] = 5;
    EXPECT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](Vask::DataSync& s) { copy.SyncState(s); }));
    EXPECT_FALSE(copy.mBallsSettled);
    EXPECT_TRUE(copy.mShotMeterFreeBall);
    EXPECT_EQ(copy.mShotStartGoalHits, 1);
    EXPECT_EQ(copy.mBottomBallDelay, 9);
    EXPECT_EQ(copy.mFeverBlinkBase, 12);
    EXPECT_EQ(copy.mLevelNum, 14);
    EXPECT_EQ(copy.mScoreUpdateDelay, 17);
    EXPECT_EQ(copy.mSpringLoad, 21);
    EXPECT_EQ(copy.mPodBlinkTimer[1], 24);
    EXPECT_EQ(copy.mShotMeterPeak, 26);
    EXPECT_EQ(copy.mHighScoreName, "Ada");
    EXPECT_EQ(copy.mNoticeText[1], "two");
    ASSERT_EQ(copy.mTubeBalls.size(), 2u);
    EXPECT_FLOAT_EQ(copy.mTubeBalls[0].mY, 440.5f);
    EXPECT_FLOAT_EQ(copy.mTubeBalls[0].mVY, -1.25f);
    EXPECT_EQ(copy.mFeverLights[3], 0);
    EXPECT_TRUE(copy.mMarqueeDirty);
    // A record cut off at any point must throw and not be taken as a shorter valid one.
    VaskTest::ExpectEveryCutThrows(bytes, 87, 0, [&](Vask::DataSync& s) { copy.SyncState(s); });

    // Older versions: what they lack takes its default.
    struct Case
    {
        // Each row sits at a version where the stored set differs. Version 33 lacks all four
        // fields, 40 has the fever timer, 41 adds the pod timers, 53 has the adventure score and
        // 54 adds the peak.
        int version;
        // Missing fields become 0, except the peak: before version 54 it takes the meter's value,
        // which FillRecord set to 4.
        int feverTimer, podBlink, adventure, peak;
    } cases[] = {
        {33, 0, 0, 0, 4}, {40, 22, 0, 0, 4}, {41, 22, 24, 0, 4}, {53, 22, 24, 25, 4}, {54, 22, 24, 25, 26}};
    for (const Case& c : cases)
    {
        FillRecord(Frame());
        const VaskTest::Bytes old =
            VaskTest::WriteRecord(c.version, 0, [&](Vask::DataSync& s) { Frame().SyncState(s); });
        // A fresh frame for each version, so that a value read in the round before cannot pass for
        // a default.
        InterfaceMgr read(mBoard.get());
        EXPECT_TRUE(VaskTest::ReadRecord(old, c.version, 0, [&](Vask::DataSync& s) { read.SyncState(s); }));
        EXPECT_EQ(read.mFeverTimer, c.feverTimer) << c.version;
        EXPECT_EQ(read.mPodBlinkTimer[1], c.podBlink) << c.version;
        EXPECT_EQ(read.mAdventureScore, c.adventure) << c.version;
        EXPECT_EQ(read.mShotMeterPeak, c.peak) << c.version;
    }

    // Before version 5 nothing is stored and only the fever lights change.
    EXPECT_TRUE(VaskTest::WriteRecord(4, 0, [&](Vask::DataSync& s) { Frame().SyncState(s); }).empty());
    copy.mFeverLights[3] = 5;
    copy.mMarqueeDirty = false;
    copy.mHighScore = 99;
    EXPECT_TRUE(VaskTest::ReadRecord({}, 4, 0, [&](Vask::DataSync& s) { copy.SyncState(s); }));
    EXPECT_EQ(copy.mFeverLights[3], 0);
    EXPECT_EQ(copy.mHighScore, 99);
    // With nothing read, the texts are not flagged, unlike after a real record.
    EXPECT_FALSE(copy.mMarqueeDirty);
}

TEST_F(InterfaceMgrTest, RecordWithAnOversizedTubeIsRejected)
{
    // With no balls in the tube no ball data follow the count, which is what puts it in the last
    // four bytes.
    Frame().SetNumBalls(0);
    VaskTest::Bytes bytes = VaskTest::WriteRecord(5, 0, [&](Vask::DataSync& s) { Frame().SyncState(s); });
    // The tube's count is the last long of a version-5 record.
    ASSERT_GE(bytes.size(), 4u);
    const int huge = 100001;
    // Overwrites the count with its lowest byte first: 100001 is 0x186A1, so the bytes become A1,
    // 86, 01, 00.
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + size_t(i)] = static_cast<unsigned char>(huge >> (8 * i));
    InterfaceMgr read(mBoard.get());
    EXPECT_THROW(VaskTest::ReadRecord(bytes, 5, 0, [&](Vask::DataSync& s) { read.SyncState(s); }),
                 Vask::DataReaderException);
}

} // namespace

namespace
{

// Ending a replay opens the cover in one go, from 7 to 0 without an update, where enabling the
// button would move it one unit per step.
TEST_F(InterfaceMgrTest, EndingAReplayOpensTheReplayCover)
{
    Frame().mReplayCover = 7;
    mBoard->Record().EndReplay();
    EXPECT_EQ(Frame().mReplayCover, 0);
}

} // namespace

namespace
{

// A resource manager that loads nothing but counts the groups it is asked for.
struct CountingResources : Vask::ResourceManager
{
    CountingResources() : ResourceManager(nullptr) {}
    bool LoadResources(const std::string& group) override
    {
        mLoads.push_back(group);
        // Marked as loaded without any files, so that the manager's later questions about the
        // group get the answer a real load would give.
        SetGroupAsLoaded(group);
        return true;
    }
    void DeleteResources(const std::string& group) override
    {
        mDeletes.push_back(group);
        // Handed on to the base class after the note, so that its own record of the group is kept
        // up as well.
        ResourceManager::DeleteResources(group);
    }
    std::vector<std::string> mLoads, mDeletes;
};

// Masters -1 and 0 share the plain group "IP", while 7 and 10 have groups of their own. Asking
// again for the same group does nothing; a change loads the new group and deletes the old one, so
// only one skin is held at a time.
TEST_F(InterfaceMgrTest, TheMastersSkinGroupLoadsOnceAndReplacesThePrevious)
{
    auto* resources = new CountingResources;
    // The slot holds a raw pointer, so the old manager is freed by hand before the counting one
    // takes its place.
    delete mApp.mResourceManager;
    mApp.mResourceManager = resources;
    struct Step
    {
        int master;
        const char* loads; // groups loaded so far, joined
        const char* deletes;
    } steps[] = {{-1, "IP", ""},
                 {0, "IP", ""},
                 {7, "IP IP_7", "IP"},
                 {7, "IP IP_7", "IP"},
                 {10, "IP IP_7 IP_10", "IP IP_7"}};
    auto join = [](const std::vector<std::string>& names)
    {
        std::string out;
        for (const std::string& name : names)
            out += (out.empty() ? "" : " ") + name;
        return out;
    };
    for (const Step& step : steps)
    {
        mApp.mCharacterMgr->mCurCharacter = step.master;
        Frame().UpdateInterfaceColor();
        EXPECT_EQ(join(resources->mLoads), step.loads) << step.master;
        EXPECT_EQ(join(resources->mDeletes), step.deletes) << step.master;
    }
    EXPECT_EQ(Frame().mSkinGroup, "IP_10");
    EXPECT_EQ(Frame().mFrameBImageId, Vask::GetIdByStringId("IMAGE_IP_10_B"));
    EXPECT_EQ(Frame().mLeftHandedBarImageId, Vask::GetIdByStringId("IMAGE_IP_10_LEFT_HANDED_BAR"));
    EXPECT_NE(Frame().mWheelFrameImageId, Vask::RESOURCE_ID_NONE);

    // The frame unloads its group when it goes.
    Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr = std::make_unique<InterfaceMgr>(mBoard.get());
    EXPECT_EQ(join(resources->mDeletes), "IP IP_7 IP_10");
}

} // namespace

namespace
{

class InterfaceMarqueeTest : public InterfaceMgrTest
{
  protected:
    InterfaceMarqueeTest()
    {
        // Three levels, so that index 1 reads "2/3" in the challenge texts.
        mTrophy->mLevels = {"a", "b", "c"};
        mProfile.mName = "Ada";
        mApp.mPlayerInfo = &mProfile;
    }
    // The profile is a member of this class and goes before the base fixture's app does, so the
    // app must drop its pointer here.
    ~InterfaceMarqueeTest() override { mApp.mPlayerInfo = nullptr; }

    // Rebuilds the texts; the left and right marquee's text.
    std::pair<std::wstring, std::wstring> Texts()
    {
        // Flagged by hand because UpdateMarquees skips its work when the flag is clear.
        Frame().mMarqueeDirty = true;
        Frame().UpdateMarquees();
        return {Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText,
                Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight->mText};
    }

    Vask::SmartPtr<Vask::TrophyInfo> mTrophy{new Vask::TrophyInfo};
    Vask::PlayerInfo mProfile;
};

TEST_F(InterfaceMarqueeTest, AdventureShowsTheStageOfThePackAndTheTotals)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_ADVENTURE_DUSKLEN;
    // The stage is shown within its pack: 14 - 11 = 3, and with level 3 that reads "3-3".
    mProfile.mPackFirstStage = 11;
    Frame().mStageNum = 14;
    Frame().mLevelNum = 3;
    Frame().mDispScore[0] = 1234567;
    Frame().mAdventureScore = 98000;
    // A marker text: if it is still there afterwards, the right marquee was not touched.
    Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight->SetText(L"before", 0);

    // No level key yet: the right text waits and the texts stay flagged.
    EXPECT_EQ(Texts(), std::pair(std::wstring(L"Stage: 3-3\n1,234,567"), std::wstring(L"before")));
    EXPECT_TRUE(Frame().mMarqueeDirty);

    // Any level name will do here, even one that is not in the catalogue: it is the empty name
    // that holds the right text back.
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "levels/nowhere.dat";
    EXPECT_EQ(Texts().second, L"Total Score\n98,000");
    EXPECT_FALSE(Frame().mMarqueeDirty);
}

// The next level on the same board: the frame is cleared, the scores settle at 0 and the level's
// numbers are read again. The pods show the new level at once, not the last one's stage and score,
// and the right pod the total the last level's results booked.
TEST_F(InterfaceMarqueeTest, TheNextLevelOpensWithItsOwnStageAndAFreshScore)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_ADVENTURE;
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "levels/nowhere.dat";
    auto contains = [](const std::wstring& text, const wchar_t* part)
    { return text.find(part) != std::wstring::npos; };
    // The app counts stages and levels from 0 and the pods show them from 1, so 0 and 0 read "1-1"
    // and the next level "1-2".
    mApp.mCurStage = 0;
    mApp.mCurLevel = 0;
    Frame().InitLevel();
    Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 4050;
    ASSERT_GT(
        StepUntil([&]
                  { return contains(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText, L"4,050"); }),
        0);
    EXPECT_TRUE(contains(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText, L"1-1"));
    EXPECT_TRUE(contains(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight->mText, L"Total Score"));

    mProfile.SetmAdventureScore(4050);
    Frame().Clear();
    // Has to come before SettleDown, which copies the real score into the shown one; with 4050
    // still standing the left pod would open with the old figure.
    Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 0;
    Frame().SettleDown();
    mApp.mCurLevel = 1;
    Frame().InitLevel();
    Frame().Update();
    const std::wstring left = Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText;
    EXPECT_TRUE(contains(left, L"1-2")) << Vask::WStringToString(left);
    EXPECT_FALSE(contains(left, L"4,050")) << Vask::WStringToString(left);
    EXPECT_TRUE(contains(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight->mText, L"4,050"))
        << Vask::WStringToString(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight->mText);
}

// The left text holds the score and at most one further line of state here, the right one the
// place within the challenge. For a requirement the line shows what has been reached, 700 points,
// not the 2000 asked for.
TEST_F(InterfaceMarqueeTest, ChallengeShowsItsLevelLivesAndRequirements)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_CHALLENGE;
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = mTrophy.get();
    Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = 1;
    Frame().mDispScore[0] = 4500;
    struct Case
    {
        // A challenge with a single life gets no line for it, while the last of three does. Style
        // points of 0 and unique shots of -1 mean that nothing is required.
        int lives, livesLeft, styleReq, uniqueReq;
        const wchar_t* left;
    } cases[] = {
        {3, 1, 0, -1, L"Challenge Score\n4,500\nLast Life"},
        {3, 3, 0, -1, L"Challenge Score\n4,500\nLives: 3"},
        {1, 1, 0, -1, L"Challenge Score\n4,500"},
        {0, 1, 2000, -1, L"Challenge Score\n4,500\nStyle Shot Points\n700"},
        {0, 1, 0, 4, L"Challenge Score\n4,500\nUnique Style Shots\n0"},
    };
    Vask::LogicMgrTestAccess::Of(Rules()).mLevelStylePoints = 700;
    for (const Case& c : cases)
    {
        mTrophy->mLives = c.lives;
        Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft = c.livesLeft;
        mTrophy->mStyleScoreReq = c.styleReq;
        mTrophy->mUniqueStyleShotsReq = c.uniqueReq;
        EXPECT_EQ(Texts(), std::pair(std::wstring(c.left), std::wstring(L"Chal. 2/3"))) << c.lives;
    }

    // With one level a place such as "1/1" would say nothing, so the short description stands
    // there instead.
    mTrophy->mLevels = {"a"};
    mTrophy->mSmallDesc = L"No greens";
    EXPECT_EQ(Texts().second, L"Challenge\nNo greens");
    // The board lets go of the trophy before the fixture that made it is torn down.
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = nullptr;
}

// Each side shows its own player. When the duel belongs to a challenge, the challenge's place
// stands where the first player's name was, and on the last life a line for it replaces the ball
// count.
TEST_F(InterfaceMarqueeTest, DuelShowsBothPlayersBallsAndScores)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
    Vask::LogicMgrTestAccess::Of(Rules()).mPlayerName[0] = "Ada";
    Vask::LogicMgrTestAccess::Of(Rules()).mPlayerName[1] = "Bob";
    Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 4;
    Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[1] = 6;
    Frame().mDispScore[0] = 1000;
    Frame().mDispScore[1] = 2000;
    EXPECT_EQ(Texts(), std::pair(std::wstring(L"Ada\nBalls 4\n1,000"), std::wstring(L"Bob\nBalls 6\n2,000")));

    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = mTrophy.get();
    Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = 1;
    mTrophy->mLives = 3;
    Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft = 1;
    EXPECT_EQ(Texts().first, L"Chal. 2/3\nLast Life\n1,000");
    mTrophy->mLives = 0;
    EXPECT_EQ(Texts().first, L"Chal. 2/3\nBalls 4\n1,000");
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = nullptr;
}

TEST_F(InterfaceMarqueeTest, OtherModesShowTheTopScoreWhenThereIsOne)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "levels/nowhere.dat";
    Frame().mDispScore[0] = 0;
    Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight->SetText(L"before", 0);
    Frame().mHighScore = 0;
    EXPECT_EQ(Texts(), std::pair(std::wstring(L"Quick Play\n0"), std::wstring(L"before")));
    // No high score is a finished answer: the right text stays as it was but the flag is cleared,
    // whereas adventure without a level name keeps the flag set to try again.
    EXPECT_FALSE(Frame().mMarqueeDirty);

    // A level outside the catalogue has no ace score: the ace line is left out.
    Frame().mHighScore = 5000;
    Frame().mHighScoreName = "Bob";
    EXPECT_EQ(Texts().second, L"Top Score\nBob\n5,000");

    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_SCREENSAVER;
    EXPECT_EQ(Texts().first, L"Demo\n0");
}

// Every character the same width, lines 16 high.
class EvenFont : public Vask::Font
{
  public:
    explicit EvenFont(int charWidth) : mCharWidth(charWidth) {}
    int GetHeight() override { return 16; }
    int StringWidth(const std::wstring& text) override { return mCharWidth * int(text.size()); }
    int mCharWidth;
};

// The line breaks must be part of the texts and not come from wrapping. With characters 1 wide in
// pods 1000 wide every text would fit on one line, so a break that shows here was put there on
// purpose.
TEST_F(InterfaceMarqueeTest, CaptionsAndFiguresRollAsLinesOfTheirOwnHoweverWideThePod)
{
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "levels/nowhere.dat";
    Frame().mAdventureScore = 98000;
    Frame().mDispScore[0] = 4500;
    Vask::MarqueeWidget& pod = *Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight;
    Vask::Font* own = pod.mFont;
    const int width = pod.mWidth;
    EvenFont font(1); // every line fits many times over
    pod.mFont = &font;
    Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mFont = &font;
    pod.mWidth = Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mWidth = 1000;
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_ADVENTURE;
    EXPECT_EQ(Texts().second, L"Total Score\n98,000");
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    Frame().mHighScore = 5000;
    Frame().mHighScoreName = "Bob";
    EXPECT_EQ(Texts(), std::pair(std::wstring(L"Quick Play\n4,500"), std::wstring(L"Top Score\nBob\n5,000")));
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_CHALLENGE;
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = mTrophy.get();
    mTrophy->mLives = 0;
    mTrophy->mStyleScoreReq = 2000;
    Vask::LogicMgrTestAccess::Of(Rules()).mLevelStylePoints = 700;
    EXPECT_EQ(Texts().first, L"Challenge Score\n4,500\nStyle Shot Points\n700");
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = nullptr;
    pod.mWidth = Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mWidth = width;
    // The pods point at a font on this test's stack, so they get their own one back before it
    // goes.
    pod.mFont = Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mFont = own;
}

// Shown and real score start equal at 10, so the first update has nothing to flag and the left
// text stays empty.
TEST_F(InterfaceMarqueeTest, UpdateRebuildsOnlyWhenFlagged)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    Frame().mMarqueeDirty = false;
    Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = Frame().mDispScore[0] = 10;
    Frame().Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText, L"");
    // The shown score arriving at the real score flags the texts; they are rebuilt in that step.
    Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 30;
    Frame().Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText, L"");
    Frame().Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mText, L"Quick Play\n30");
    EXPECT_FALSE(Frame().mMarqueeDirty);
}

} // namespace

namespace
{

// For a level that is not in the catalogue the stage is taken from the profile's pack, 0 or 11
// here.
TEST_F(InterfaceMgrTest, StageIndexFallsBackToThePacksFirstStageAndRebuildsTheLauncherOnChange)
{
    Vask::PlayerInfo profile;
    mApp.mPlayerInfo = &profile;
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "levels/nowhere.dat";
    for (auto [first, last] : {std::pair{0, 10}, {11, 22}})
    {
        profile.mPackFirstStage = first;
        profile.mPackLastStage = last;
        delete mApp.mCharacterMgr->mShooterImage;
        // Set to null after the delete, so that a pointer found here later proves a rebuild and
        // nothing frees the old image twice.
        mApp.mCharacterMgr->mShooterImage = nullptr;
        Frame().SyncStageNum();
        // Stage 0 counts as a change in the first round too, so a new frame must not start out
        // with mSkinStage at 0.
        EXPECT_EQ(Frame().mSkinStage, first);
        EXPECT_NE(mApp.mCharacterMgr->mShooterImage, nullptr) << "a new stage rebuilds the launcher";
        // The same stage again leaves the launcher alone.
        delete mApp.mCharacterMgr->mShooterImage;
        mApp.mCharacterMgr->mShooterImage = nullptr;
        Frame().SyncStageNum();
        EXPECT_EQ(mApp.mCharacterMgr->mShooterImage, nullptr);
    }
    mApp.mPlayerInfo = nullptr;
}

} // namespace
