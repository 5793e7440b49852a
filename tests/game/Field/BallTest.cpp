/*
 * Checks how a Ball moves, changes state and answers contacts. BallTest drives Update, which
 * applies gravity, the speed cap, swept bounds, the stuck count and timed states but leaves the
 * centre where it is. BallResponse calls the collision methods directly, so velocities enter
 * without gravity, and it records contacts through the static notify callback of PhysObj. Gravity
 * and that callback are shared by all objects, so a change to them reaches beyond the ball under
 * test.
 */
#include "game/Field/Ball.h"

#include "game/Field/EditVal.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"
#include "tests/game/Field/FieldEffectsFake.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vask;

namespace
{

class BallTest : public VaskTest::FieldObjectTest
{
};

float Speed(const Ball& ball)
{
    return std::sqrt(ball.mVelX * ball.mVelX + ball.mVelY * ball.mVelY);
}

TEST_F(BallTest, NewBallInPlay)
{
    SmartPtr<Ball> ball = new Ball(false);
    EXPECT_EQ(ball->mShapeType, PhysObj::SHAPE_BALL);
    EXPECT_EQ(ball->GetClass(), 4);
    EXPECT_EQ(ball->GetRadius(), 6);
    // The huge starting age stands for a ball that has not rolled; a roll sets it to 0, which the
    // response tests rely on.
    EXPECT_EQ(ball->mRollAge, 1000000);
    EXPECT_TRUE(ball->mRealBall);
    EXPECT_EQ(ball->mBallId, ball->mSortId);
    EXPECT_FALSE(ball->mFixed);
    SmartPtr<Ball> rir = new Ball(true);
    EXPECT_EQ(rir->GetClass(), 5);
    EXPECT_TRUE(rir->mFixed);
}

TEST_F(BallTest, FreeFallAndTheSpeedCap)
{
    SmartPtr<Ball> ball = new Ball(false);
    float before = 0;
    int steps = 0;
    // At 0.05 per update the cap of 15 is reached after about 300 steps. The limit of 1000 keeps
    // the loop finite if the speed stops growing.
    while (ball->mVelY < 15 && steps < 1000)
    {
        ball->Update();
        ++steps;
        // The step that reaches the cap may be cut short, so its gain is not compared with 0.05.
        if (ball->mVelY < 15)
        {
            EXPECT_NEAR(ball->mVelY - before, 0.05f, 1e-4) << steps;
        }
        before = ball->mVelY;
    }
    EXPECT_NEAR(ball->mVelY, 15, 1e-4);
    ball->Update();
    EXPECT_NEAR(Speed(*ball.get()), 15, 1e-4);

    // The cap applies to the length of the velocity, not to each axis. (12, 12) has length 16.97
    // and is scaled to about (10.61, 10.61), which keeps its direction.
    ball->SetVelocity(12, 12);
    PhysObj::mGravity = 0;
    ball->Update();
    EXPECT_NEAR(Speed(*ball.get()), 15, 1e-4);
    EXPECT_NEAR(ball->mVelX, ball->mVelY, 1e-5);
}

TEST_F(BallTest, SweptBoundsCoverTheUpdatesMotion)
{
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(100, 100);
    ball->SetVelocity(3, -1.05f); // (3, -1) after gravity
    ball->Update();
    // With radius 6 the resting rectangle is 94 to 106 on both axes. The motion (3, -1) stretches
    // only the sides it heads for: right to 109 and top to 93.
    EXPECT_NEAR(ball->mLeft, 94, 1e-4);
    EXPECT_NEAR(ball->mRight, 109, 1e-4);
    EXPECT_NEAR(ball->mTop, 93, 1e-4);
    EXPECT_NEAR(ball->mBottom, 106, 1e-4);
    EXPECT_EQ(ball->GetX(), 100); // Update never moves the centre
}

TEST_F(BallTest, StuckCount)
{
    struct Case
    {
        // The count compares sampled positions ten updates apart: 0.5 per update gives the 5 units
        // of the second case, 0.03 only 0.3.
        float step; // units moved per update
        int updates;
        int atLeast, atMost;
    };
    const Case cases[] = {
        {0, 120, 120, 120}, // still: counts every update
        {0.5f, 200, 0, 19}, // 5 units between samples: cleared at every sample
        {0.03f, 30, 1, 29}, // creeping: 5 counts off at a sample now and then
    };
    for (const Case& c : cases)
    {
        SmartPtr<Ball> ball = new Ball(false);
        PhysObj::mGravity = 0;
        int most = 0;
        for (int i = 0; i < c.updates; ++i)
        {
            ball->Update();
            // Update does not move the centre, so the test moves the ball itself.
            ball->SetAbsPos(ball->GetX() + c.step, 0);
            most = std::max(most, ball->mStuckCount);
        }
        // The lower bound is for the final count and the upper bound for the highest count seen,
        // so a count that rose and was cleared again is still caught.
        EXPECT_GE(ball->mStuckCount, c.atLeast) << c.step;
        EXPECT_LE(most, c.atMost) << c.step;
    }
}

TEST_F(BallTest, HoleOut)
{
    SmartPtr<Hole> exit = new Hole();
    exit->SetPos(300, 50);
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(10, 10);
    // With no delay the ball is at the exit at once, without waiting for an update.
    ball->SetHoleOut(exit.get(), 0);
    EXPECT_EQ(ball->GetX(), 300);
    EXPECT_EQ(ball->GetY(), 50);

    ball->SetAbsPos(10, 10);
    ball->SetHoleOut(exit.get(), 30);
    EXPECT_FALSE(ball->IsVisible() || ball->IsCollidable());
    // A delay of 30 means 29 hidden updates with no gravity; the 30th shows the ball at the exit
    // and already adds 0.05 to its fall.
    for (int i = 0; i < 29; ++i)
    {
        ball->Update();
        ASSERT_FALSE(ball->IsVisible()) << i;
        EXPECT_TRUE(ball->mMoved);
        EXPECT_EQ(ball->mVelY, 0);
    }
    ball->Update();
    EXPECT_TRUE(ball->IsVisible() && ball->IsCollidable());
    EXPECT_EQ(ball->GetX(), 300);
    EXPECT_EQ(ball->GetY(), 50);
    EXPECT_NEAR(ball->mVelY, 0.05f, 1e-6); // gravity in the same update
    EXPECT_EQ(ball->mHoleOut.get(), nullptr);
}

TEST_F(BallTest, SpecialStatesAndTheirLoopSounds)
{
    VaskTest::RecordingEffects board;
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(300, 300);
    ball->SetFireball(true);
    EXPECT_EQ(ball->GetRadius(), 10);
    EXPECT_EQ(ball->mRight, 306); // the rectangle waits for the next update
    ASSERT_NE(ball->mFireballSound, nullptr);
    EXPECT_TRUE(static_cast<VaskTest::FakeVoice*>(ball->mFireballSound)->mLooping);
    ball->SetFireball(false);
    EXPECT_EQ(ball->GetRadius(), 6);
    EXPECT_EQ(ball->mFireballSound, nullptr);
    ASSERT_FALSE(board.mLog.empty());
    EXPECT_EQ(board.mLog.back().rfind("fade ", 0), 0u);

    ball->SetElectrified(true, 40);
    // The loop sound starts on the 40th update, not on the call, so 39 updates must leave it null.
    for (int i = 0; i < 39; ++i)
        ball->Update();
    EXPECT_EQ(ball->mLightningSound, nullptr);
    ball->Update();
    EXPECT_NE(ball->mLightningSound, nullptr);
    ball->SetElectrified(true, 40);
    // Switching off must leave neither a playing loop nor a delay that would start one later.
    ball->SetElectrified(false, 0);
    EXPECT_EQ(ball->mLightningSoundDelay, 0);
    EXPECT_EQ(ball->mLightningSound, nullptr);

    SmartPtr<Ball> simulated = new Ball(false);
    // A ball that is not real takes on the same states but must start no sounds.
    simulated->mRealBall = false;
    simulated->SetFireball(true);
    simulated->SetElectrified(true, 0);
    EXPECT_EQ(simulated->mFireballSound, nullptr);
    EXPECT_EQ(simulated->mLightningSound, nullptr);

    ball->SetHat(true, false);
    // The hat starts 200 units above the ball and 200 to one side: to the right for a ball at x
    // 300 (500), to the left for one at x 400 (200).
    EXPECT_EQ(ball->mHatX, 500);
    EXPECT_EQ(ball->mHatY, 100);
    ball->SetAbsPos(400, 300);
    ball->SetHat(true, false);
    EXPECT_EQ(ball->mHatX, 200);
    // Only the true second argument creates the hat ball and adds it to the board; taking the hat
    // off must remove it there too.
    ball->SetHat(true, true);
    ASSERT_NE(ball->mHatBall.get(), nullptr);
    EXPECT_EQ(board.mLog.back(), "add");
    EXPECT_EQ(ball->mHatBall->GetRadius(), 20);
    ball->SetHat(false, false);
    EXPECT_EQ(ball->mHatBall.get(), nullptr);
    EXPECT_EQ(board.mLog.back(), "remove");
}

TEST_F(BallTest, MagicHatTouchesOnlyUnhitRirsAfterTenUpdates)
{
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetHat(true, true);
    Ball* hat = ball->mHatBall.get();
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetIsRir(true);
    // The check comes before each update, so it covers a hat that has had 0 to 9 updates. The one
    // after the loop makes 11 before contact is expected.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FALSE(hat->IsCollidableWith(rir.get())) << i;
        hat->Update();
    }
    hat->Update();
    EXPECT_TRUE(hat->IsCollidableWith(rir.get()));
    rir->mRirInfo->SetHit(true);
    EXPECT_FALSE(hat->IsCollidableWith(rir.get()));
}

TEST_F(BallTest, Properties)
{
    SmartPtr<Ball> ball = new Ball(false);
    EditVal big(500.0);
    ASSERT_TRUE(ball->EditGetSetVal("ball_radius", big, true, false));
    // The radius is limited to 200. Unlike SetFireball, the property setter also refreshes the
    // rectangle at once: centre 0 + 200.
    EXPECT_EQ(ball->GetRadius(), 200);
    EXPECT_EQ(ball->mRight, 200);
    EditVal type(3.0);
    // A ball in play takes no mover: the call must return false and create nothing, while the same
    // value works on a rir.
    EXPECT_FALSE(ball->EditGetSetVal("mover_type", type, true, false));
    EXPECT_EQ(ball->mMover.get(), nullptr);
    SmartPtr<Ball> rir = new Ball(true);
    EXPECT_TRUE(rir->EditGetSetVal("mover_type", type, true, false));
    EXPECT_NE(rir->mMover.get(), nullptr);
}

// --- Collision response ---

struct Counter
{
    // The data pointer is the fixture's mContacts, so each reported contact adds the object that
    // was hit, in order.
    static void Count(PhysObj*, PhysObj* other, void* data)
    {
        static_cast<std::vector<PhysObj*>*>(data)->push_back(other);
    }
};

class BallResponse : public VaskTest::FieldObjectTest
{
  protected:
    void SetUp() override
    {
        PhysObj::mNotifyCollisionFunc = &Counter::Count;
        PhysObj::mNotifyCollisionData = &mContacts;
    }
    void TearDown() override
    {
        // The callback data points into this fixture, so it must be cleared before the fixture
        // goes away.
        PhysObj::mNotifyCollisionFunc = nullptr;
        PhysObj::mNotifyCollisionData = nullptr;
        FieldObjectTest::TearDown();
    }

    // One narrow-phase update of a ball at pos with velocity vel against objects.
    SmartPtr<Ball> Run(VaskVector2 pos, VaskVector2 vel, std::vector<PhysObj*> objects)
    {
        SmartPtr<Ball> ball = new Ball(false);
        ball->SetAbsPos(pos.x, pos.y);
        ball->SetVelocity(vel.x, vel.y);
        // This call may remove entries from the list, as it does for fireballs, so Run takes its
        // objects by value.
        ball->DoCollideUpdate(objects, nullptr);
        return ball;
    }

    std::vector<PhysObj*> mContacts;
};

TEST_F(BallResponse, Table)
{
    SmartPtr<Line> floor = new Line(0, 100, 200, 100);
    SmartPtr<Line> wall = new Line(100, 0, 100, 200);
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetPos(100, 100);
    struct Case
    {
        const char* what;
        PhysObj* obj;
        VaskVector2 pos, vel;
        VaskVector2 after;
        bool rolled;
    };
    // A line bounce returns 0.82 of the velocity: (1, 3) becomes (0.82, -2.46). A slow touch on
    // the floor loses only its normal part, so (1, 1.2) becomes (1, 0). The rir returns 0.8 of the
    // speed: 2 becomes -1.6.
    const Case cases[] = {
        {"bounce off a line", floor.get(), {100, 92}, {1, 3}, {0.82f, -2.46f}, false},
        {"slide along a line", floor.get(), {100, 93}, {1, 1.2f}, {1, 0}, true},
        {"a wall bounces even slow balls", wall.get(), {93.6f, 100}, {0.5f, 0}, {-0.41f, 0}, false},
        {"bounce off a rir", rir.get(), {100, 87}, {0, 2}, {0, -1.6f}, false},
    };
    for (const Case& c : cases)
    {
        mContacts.clear();
        SmartPtr<Ball> ball = Run(c.pos, c.vel, {c.obj});
        EXPECT_NEAR(ball->mVelX, c.after.x, 1e-4) << c.what;
        EXPECT_NEAR(ball->mVelY, c.after.y, 1e-4) << c.what;
        EXPECT_EQ(ball->mRollAge == 0, c.rolled) << c.what;
        EXPECT_EQ(mContacts.size(), 1u) << c.what;
        EXPECT_TRUE(ball->mHasBounced && ball->mCollided) << c.what;
    }
}

TEST_F(BallResponse, ASoftTouchOnARirRolls)
{
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetPos(100, 100);
    SmartPtr<Ball> ball = new Ball(false);
    // The centres are 12 apart, two radii of 6, so the ball just touches. A roll takes j off once,
    // 1 - 0.9 = 0.1, and leaves no rebound.
    ball->SetAbsPos(100, 88);
    ball->SetVelocity(0, 1); // j = 0.9: at or below the roll threshold
    ball->DoBallRirCollision(rir.get());
    EXPECT_NEAR(ball->mVelY, 0.1f, 1e-5);
    EXPECT_EQ(ball->mRollAge, 0);
    EXPECT_EQ(ball->mLastNormal, VaskVector2(0, -1));
}

TEST_F(BallResponse, HeadOnBallsAndOverlaps)
{
    SmartPtr<Ball> a = new Ball(false);
    SmartPtr<Ball> b = new Ball(false);
    a->SetAbsPos(100, 100);
    b->SetAbsPos(111, 100);
    a->SetVelocity(3, 0);
    b->SetVelocity(-3, 0);
    ASSERT_TRUE(a->CheckBallCollision(b.get()));
    // Each ball leaves with 0.9 of its speed reversed: 3 * 0.9 = 2.7. They start 11 apart, 1 less
    // than touching distance.
    EXPECT_NEAR(a->mVelX, -2.7f, 1e-5);
    EXPECT_NEAR(b->mVelX, 2.7f, 1e-5);
    EXPECT_NEAR(b->GetX() - a->GetX(), 12, 1e-4); // pushed apart to touching
    EXPECT_EQ(mContacts.size(), 1u);

    // A ball overlapping a rir at the start of an update is pushed out to touching distance.
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetPos(100, 100);
    SmartPtr<Ball> ball = Run({100, 92}, {0, 0.5f}, {rir.get()});
    EXPECT_NEAR(100 - ball->GetY(), 12, 0.01);
}

TEST_F(BallResponse, ABallAtRestOnlyMeetsOverlaps)
{
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetPos(100, 100);
    float t = 1;
    VaskVector2 hit;
    // At distance 20 a still ball cannot reach the rir, and t must stay as it was. At distance 10,
    // under the touching 12, the hit is immediate with t = 0, and the zero velocity must not turn
    // the hit point into NaN.
    EXPECT_FALSE(rir->CheckCollision({100, 80}, {0, 0}, 6, t, hit));
    EXPECT_EQ(t, 1);
    EXPECT_TRUE(rir->CheckCollision({100, 90}, {0, 0}, 6, t, hit));
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(std::isnan(hit.x) || std::isnan(hit.y));
}

TEST_F(BallResponse, ABoxedBallStopsAtTwentyContacts)
{
    // The gap is 10 wide and the ball 12, so it cannot get clear of both lines; the contact limit
    // is what ends the update.
    SmartPtr<Line> left = new Line(95, 0, 95, 200);
    SmartPtr<Line> right = new Line(105, 0, 105, 200);
    Run({100, 100}, {0, 1}, {left.get(), right.get()});
    EXPECT_EQ(mContacts.size(), static_cast<size_t>(Ball::kMaxContacts));
}

TEST_F(BallResponse, FireballsPassThroughRirsButBounceOffWalls)
{
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetIsRir(true);
    rir->SetPos(100, 100);
    SmartPtr<Line> floor = new Line(0, 120, 200, 120);
    std::vector<PhysObj*> objects = {rir.get(), floor.get()};
    SmartPtr<Ball> ball = new Ball(false);
    // Setting the field directly keeps the radius at 6, where SetFireball would make it 10. At
    // distance 13 the ball then starts clear of the rir and meets it during the update.
    ball->mFireball = true;
    ball->SetAbsPos(100, 87);
    ball->SetVelocity(0, 2);
    ball->DoCollideUpdate(objects, nullptr);
    EXPECT_EQ(objects.size(), 1u); // the rir left the candidates
    EXPECT_GT(ball->mVelY, 0);     // no bounce
    ASSERT_EQ(mContacts.size(), 1u);
    EXPECT_EQ(mContacts[0], rir.get());

    // Only the floor is left in the list now. The ball's lower edge is at 118, so a speed of 3
    // takes it into the line at 120.
    ball->SetAbsPos(100, 112);
    ball->SetVelocity(0, 3);
    ball->DoCollideUpdate(objects, nullptr);
    EXPECT_LT(ball->mVelY, 0);
}

TEST_F(BallResponse, LookAheadTestsOnlyPolygonsAndPegs)
{
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(100, 80);
    ball->SetVelocity(0, 5);
    SmartPtr<Line> floor = new Line(0, 100, 200, 100);
    // The line is only 14 units below the ball's edge and the ball moves 5 per update, so it is
    // passed over for its kind and not for its distance.
    EXPECT_FALSE(ball->CheckCollision(floor.get(), 1, 10));
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetPos(100, 100);
    EXPECT_TRUE(ball->CheckCollision(rir.get(), 1, 10));
    EXPECT_EQ(ball->GetY(), 80); // nothing moves
}

} // namespace
