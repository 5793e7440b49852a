/*
 * Tests what happens when a spooky ball drops out of the bottom: DoWrapAround returns it to the
 * top, uses up a turn, plays a sound and picks its new velocity by running trials against the
 * pegs. StartLevel must come before FallingBall, which sets both the ball's wrap flag and the
 * player's remaining turns. The last tests reach the same wrap through UpdateWrapAroundBall and
 * through a hit on the fever bucket.
 */
#include "game/Catalogue/Resources.h"
#include "game/Field/CollisionMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType_Blue;
namespace ResId = Vask::ResId;

// Does nothing; its address lets the test see whether DoWrapAround restored the hook it found.
void OtherHook(PhysObj*, PhysObj*, void*) {}

class SpookyFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void StartLevel(const char* level)
    {
        Start(std::string("set level ") + level + "\n");
        Rules().SetState(Vask::LOGIC_SHOT);
    }
    // A spooky ball leaving the bottom of the field at x with the given velocity.
    Ball* FallingBall(float x, float vx, float vy, int turns)
    {
        Ball* ball = AddBall(x, 580);
        ball->SetVelocity(vx, vy);
        ball->mWrapAround = true;
        Vask::LogicMgrTestAccess::Of(Rules()).mPowerupTurns[Vask::POWERUP_SPOOKYBALL][0] = turns;
        return ball;
    }
    static float Speed(const Ball* ball) { return std::hypot(ball->mVelX, ball->mVelY); }
};

// A fireball's trials leave the pegs out, so it keeps its own velocity, capped at 3; the hook
// and the peg skipping the trials used are put back.
TEST_F(SpookyFixture, FireballKeepsItsCappedVelocity)
{
    StartLevel("0/0");
    Vask::CollisionMgr& collisions = *Field().mCollisionMgr;
    PhysObj::mNotifyCollisionFunc = &OtherHook;
    collisions.mOneBallIgnorePegs = false;
    // The speed is 5, so the cap of 3 scales the velocity by 3/5: (3, 4) becomes (1.8, 2.4).
    Ball* ball = FallingBall(325, 3, 4, 3);
    ball->mFireball = true;

    Rules().DoWrapAround(ball);
    EXPECT_FLOAT_EQ(ball->mVelX, 1.8f);
    EXPECT_FLOAT_EQ(ball->mVelY, 2.4f);
    EXPECT_FLOAT_EQ(ball->mX, 325);
    EXPECT_FLOAT_EQ(ball->mY, 10);
    EXPECT_TRUE(PhysObj::mNotifyCollisionFunc == &OtherHook);
    EXPECT_FALSE(collisions.mOneBallIgnorePegs);
    // The hook is a static of PhysObj and would stay set for later tests in the same process.
    PhysObj::mNotifyCollisionFunc = nullptr;
    EXPECT_TRUE(ball->mWrapAround && ball->mWrapped);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPowerupTurns[Vask::POWERUP_SPOOKYBALL][0], 2);
}

// With no peg on the field no trial counts: the ball keeps its capped velocity. With pegs off to
// the right of its straight drop, a trial that swerves into them wins.
TEST_F(SpookyFixture, TrialsPickTheMostPegs)
{
    StartLevel("none");
    Ball* ball = FallingBall(300, 0, 5, 3);
    Rules().DoWrapAround(ball);
    EXPECT_FLOAT_EQ(ball->mVelX, 0);
    EXPECT_FLOAT_EQ(ball->mVelY, 3);

    StartLevel("none");
    for (float x = 320; x <= 380; x += 20)
        for (float y = 140; y <= 260; y += 40)
            AddPeg(RirType_Blue, x, y);
    ball = FallingBall(300, 0, 3, 3);
    Rules().DoWrapAround(ball);
    EXPECT_GT(ball->mVelX, 0.0f);
    // The winning trial adds a sideways push of at most 1 and leaves the capped fall at 3, so the
    // speed may end slightly above the cap, up to about 3.16.
    EXPECT_LE(ball->mVelX, 1.0f);
    EXPECT_FLOAT_EQ(ball->mVelY, 3);
    EXPECT_LE(Speed(ball), 3.0f + 1.0f);
}

TEST_F(SpookyFixture, LastWrapEndsSpookyAndUncoversTheBucket)
{
    StartLevel("0/0");
    Rules().ActivateFreeBallCover(true);
    // Without this the loop over the covers below could pass with nothing to check.
    ASSERT_FALSE(Objects("freeballcover").empty());
    // One turn left: this wrap takes it to 0, which clears mWrapAround, while mWrapped still
    // records that the ball came round.
    Ball* ball = FallingBall(200, 0, 2, 1);
    Rules().DoWrapAround(ball);
    EXPECT_FALSE(ball->mWrapAround);
    EXPECT_TRUE(ball->mWrapped);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPowerupTurns[Vask::POWERUP_SPOOKYBALL][0], 0);
    for (PhysObj* cover : Objects("freeballcover"))
        EXPECT_FALSE(cover->IsCollidable());
    EXPECT_FLOAT_EQ(ball->mY, 10);
}

TEST_F(SpookyFixture, WrapSoundsByTurns)
{
    struct Case
    {
        bool wrapped;
        // The count as it stands before the wrap uses one up. A ball that has wrapped before gets
        // a different sound for the same 2 turns.
        int turns;
        int sound;
    } const cases[] = {
        {false, 2, ResId::SOUND_SPOOKYBALL3},
        {false, 3, ResId::SOUND_SPOOKYBALL2},
        {false, 1, ResId::SOUND_SPOOKYBALL2},
        {true, 2, ResId::SOUND_SPOOKYBALL4},
    };
    for (const Case& c : cases)
    {
        StartLevel("none");
        Ball* ball = FallingBall(300, 0, 2, c.turns);
        ball->mWrapped = c.wrapped;
        Rules().DoWrapAround(ball);
        EXPECT_EQ(SoundIds(), std::vector<int>{c.sound}) << c.wrapped << " " << c.turns;
    }
}

TEST_F(SpookyFixture, WatchWrapsOnlySpookyBallsBelowTheField)
{
    StartLevel("none");
    Ball* spooky = FallingBall(300, 0, 2, 2);
    // Below the field but without the wrap flag, so it must stay put.
    Ball* plain = AddBall(200, 580, 1);
    Ball* edge = AddBall(100, 560, 2); // top at 554: still inside
    edge->mWrapAround = true;
    Rules().UpdateWrapAroundBall();
    EXPECT_FLOAT_EQ(spooky->mY, 10);
    EXPECT_FLOAT_EQ(plain->mY, 580);
    EXPECT_FLOAT_EQ(edge->mY, 560);
}

TEST_F(SpookyFixture, FeverBucketSendsItBackToTheTop)
{
    StartLevel("0/0");
    Vask::Hole* fever = nullptr;
    for (PhysObj* obj : Objects("fever"))
        fever = static_cast<Vask::Hole*>(obj);
    ASSERT_NE(fever, nullptr);
    Ball* ball = FallingBall(300, 0, 2, 2);
    // Well inside the field, so the jump to the top comes from the bucket hit and not from leaving
    // the bottom.
    ball->SetPos(300, 500);
    Rules().HoleHit(fever, ball);
    ASSERT_EQ(Field().mBalls.size(), 1u);
    EXPECT_FLOAT_EQ(ball->mY, 10);

    // Without the flag the bucket takes the ball out of play, so the pointer is not used after the
    // next hit.
    ball->mWrapAround = false;
    Rules().HoleHit(fever, ball);
    EXPECT_TRUE(Field().mBalls.empty());
}

} // namespace
