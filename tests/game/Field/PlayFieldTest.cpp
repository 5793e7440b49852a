// The play field on its own: its object and ball lists, walks that survive changes, the hat's
// fall and the slow-motion clock, with a recording listener.

#include "game/Field/PlayField.h"

#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Hole.h"
#include "tests/game/Field/WatchedHole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vask;

namespace
{

struct RecordingListener : PlayFieldListener
{
    void HatFallsOff(Ball& ball) override { mEvents.push_back("hat " + std::to_string(ball.mBallId)); }
    void SlowMoStopped() override { mEvents.push_back("stopped"); }
    void SlowMoRecovering() override
    {
        mEvents.push_back("recovering " + std::to_string(mField->mSlowMoSpeed));
    }

    PlayField* mField = nullptr;
    std::vector<std::string> mEvents;
};

class PlayFieldTest : public ::testing::Test
{
  protected:
    PlayFieldTest()
    {
        mListener.mField = &mField;
        mField.SetListener(&mListener);
    }

    PlayField mField;
    RecordingListener mListener;
};

TEST_F(PlayFieldTest, BallsInPlayTakeTheFreeNumbersAndLeaveBothLists)
{
    mField.AddObj(new Ball(true)); // a ball-shaped peg: no ball in play
    Ball* first = new Ball(false);
    Ball* second = new Ball(false);
    Ball* third = new Ball(false);
    third->mBallId = 7;
    for (Ball* ball : {first, second, third})
        mField.AddObj(ball);
    EXPECT_EQ(mField.mObjects.size(), 4u);
    ASSERT_EQ(mField.mBalls.size(), 3u);
    EXPECT_EQ(first->mBallId, 0);
    EXPECT_EQ(second->mBallId, 1);
    EXPECT_EQ(third->mBallId, 7) << "past the two numbers a ball keeps its own";

    // Number 0 is free again for the next ball.
    mField.RemoveObj(first); // its last reference: gone
    EXPECT_EQ(mField.mObjects.size(), 3u);
    EXPECT_EQ(mField.mBalls.size(), 2u);
    Ball* fourth = new Ball(false);
    mField.AddObj(fourth, mField.FindObj(second, false));
    EXPECT_EQ(fourth->mBallId, 0);
    EXPECT_EQ(mField.FindObj(fourth, true)->get(), second) << "inserted before the given position";
    const SmartPtr<Ball> outside(new Ball(false));
    EXPECT_EQ(mField.FindObj(outside.get(), false), mField.mObjects.end());
    mField.RemoveObj(outside.get()); // not on the field: nothing
    EXPECT_EQ(mField.mObjects.size(), 4u);

    third->mFixed = true;
    mField.KillAllBalls();
    ASSERT_EQ(mField.mBalls.size(), 1u);
    EXPECT_EQ(mField.mBalls.front().get(), third);
    EXPECT_EQ(mField.mObjects.size(), 2u);
    EXPECT_TRUE(mListener.mEvents.empty());
}

TEST_F(PlayFieldTest, AWalkStepsOverWhatItsVisitRemovesAndVisitsWhatItAdds)
{
    std::vector<Ball*> balls;
    for (int i = 0; i < 4; ++i)
    {
        balls.push_back(new Ball(false));
        mField.AddObj(balls.back());
    }
    std::vector<PhysObj*> visited;
    Ball* added = nullptr;
    mField.ForEachObject(
        [&](PhysObj* obj)
        {
            visited.push_back(obj);
            if (obj == balls[0])
            {
                mField.RemoveObj(balls[0]); // itself
                mField.RemoveObj(balls[1]); // the next one
            }
            if (obj == balls[3] && added == nullptr)
            {
                added = new Ball(false);
                mField.AddObj(added);
            }
        });
    EXPECT_EQ(visited, (std::vector<PhysObj*>{balls[0], balls[2], balls[3], added}));

    int count = 0;
    mField.ForEachBall(
        [&](Ball*)
        {
            ++count;
            mField.ClearObjects(); // ends the walk
        });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(mField.mObjects.empty());
}

TEST_F(PlayFieldTest, ABallWearingTheHatDropsItAndItsHatBallOnLeaving)
{
    Ball* ball = new Ball(false);
    mField.AddObj(ball);
    Ball* hat = new Ball(false);
    hat->mIsHat = true;
    mField.AddObj(hat);
    EXPECT_EQ(mField.mBalls.size(), 1u) << "the hat's own ball is no ball in play";
    ball->mHasHat = true;
    ball->mHatBall = hat;

    mField.RemoveObj(ball);
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"hat 0"});
    EXPECT_TRUE(mField.mObjects.empty());
    EXPECT_TRUE(mField.mBalls.empty());
}

TEST_F(PlayFieldTest, TheBucketIsTheFreeBallHoleOfTheBaseLevel)
{
    EXPECT_EQ(mField.GetBucket(), nullptr);
    auto* other = new Hole();
    other->mBaseObj = true;
    mField.AddObj(other);
    auto* bucket = new Hole();
    bucket->mBaseObj = true;
    bucket->mId = "freeball";
    mField.AddObj(bucket);
    EXPECT_EQ(mField.GetBucket(), bucket);
    bucket->mBaseObj = false;
    EXPECT_EQ(mField.GetBucket(), nullptr);
}

// Holes exiting at each other keep each other alive; clearing the field lets them go, and the
// collision world holds none of them after (the next object added is paired with nothing gone).
TEST_F(PlayFieldTest, ClearingTheFieldFreesHolesWhoseExitsLoop)
{
    struct Case
    {
        const char* name;
        bool exitOnField; // the second hole is a field object too, not only an exit
        bool selfLoop;    // the first hole exits at itself
    };
    for (const Case& c : {Case{"a hole exiting at itself", true, true},
                          Case{"two holes on the field exiting at each other", true, false},
                          Case{"a hole and its exit off the field exiting at each other", false, false}})
    {
        SCOPED_TRACE(c.name);
        bool firstAlive = false, secondAlive = false;
        auto* first = new VaskTest::WatchedHole(firstAlive);
        mField.AddObj(first);
        if (c.selfLoop)
            first->mExitHole = first;
        else
        {
            auto* second = new VaskTest::WatchedHole(secondAlive);
            if (c.exitOnField)
                mField.AddObj(second);
            first->mExitHole = second;
            second->mExitHole = first;
        }
        mField.ClearObjects();
        EXPECT_FALSE(firstAlive);
        EXPECT_FALSE(secondAlive);
        EXPECT_TRUE(mField.mCollisionMgr->mEndPointsX.empty());
        EXPECT_TRUE(mField.mCollisionMgr->mEndPointsY.empty());
        EXPECT_TRUE(mField.mCollisionMgr->mPairs.empty());
    }
}

TEST_F(PlayFieldTest, SlowMotionSkipsStepsThenRampsBackToFullSpeed)
{
    mField.SetSlowMo(true, 250);
    std::string skips;
    for (int i = 0; i < 8; ++i)
    {
        mField.UpdateSlowMo();
        skips += mField.mSlowMoSkip ? 's' : 'x';
    }
    EXPECT_EQ(skips, "sssxsssx") << "a quarter of the steps run";
    EXPECT_TRUE(mListener.mEvents.empty());

    // Its timer runs out: the speed climbs by 20 a step, passing 90 % once, and ends the slow
    // motion above 999.
    mField.mSlowMoTimer = 1;
    int steps = 0;
    while (mField.mSlowMo && steps < 100)
    {
        mField.UpdateSlowMo();
        ++steps;
    }
    EXPECT_EQ(steps, 38);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"recovering 910", "stopped"}));
    EXPECT_EQ(mField.mSlowMoSpeed, 250);
    EXPECT_FALSE(mField.mSlowMoSkip);

    // Toward a target speed, in steps.
    mListener.mEvents.clear();
    mField.SetSlowMo(true, 1000);
    mField.mSlowMoTargetSpeed = 400;
    mField.mSlowMoSpeedStep = 300;
    mField.UpdateSlowMo();
    EXPECT_EQ(mField.mSlowMoSpeed, 700);
    mField.UpdateSlowMo();
    EXPECT_EQ(mField.mSlowMoSpeed, 400);
    EXPECT_EQ(mField.mSlowMoTargetSpeed, 0);
    mField.mSlowMoTargetSpeed = 1000;
    mField.mSlowMoSpeedStep = 400;
    mField.UpdateSlowMo();
    mField.UpdateSlowMo();
    EXPECT_FALSE(mField.mSlowMo) << "reaching full speed ends it";
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"stopped"});
}

} // namespace
