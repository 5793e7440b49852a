/*
 * Checks the launcher's turning, firing and saved records by driving a Gun directly, without a
 * view. SetAngle either jumps to an angle or sets a target that Update approaches step by step,
 * and the history of those requests feeds the turning speed. Reload places a ball at the muzzle
 * and Fire hands it over with its launch velocity, so a second Fire needs another Reload. The
 * record tests write a launcher to bytes, read them into a new one and compare the state or the
 * bytes again.
 */
#include "game/Field/Gun.h"

#include "game/Field/LayoutConstants.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

constexpr float kPi = 3.1415927f;

class GunTest : public VaskTest::FieldObjectTest
{
  protected:
    void SetUp() override
    {
        // The muzzle distance includes a global layout constant, so each test starts from its base
        // value.
        ResetLayoutConstantsForTesting();
        mGun = new Gun();
        mGun->SetPos(325, 30);
    }

    SmartPtr<Gun> mGun;
};

TEST_F(GunTest, TurnsTwoTenthsAStepAndLandsOnTheTarget)
{
    struct Case
    {
        float from, to;
        std::vector<float> steps;
    };
    // The turn takes the shorter way round. From 6.0 to 0.3 the target counts as 0.3 + 2 pi =
    // 6.583: two steps reach 6.4, the remaining 0.183 is less than a step, and the angle lands on
    // 0.3 itself. Until then it may exceed 2 pi or drop below zero.
    const Case cases[] = {
        {4.0f, 4.5f, {4.2f, 4.4f, 4.5f}},
        {4.5f, 4.0f, {4.3f, 4.1f, 4.0f}},
        {6.2f, 0.1f, {0.1f}}, // up through a whole turn
        {6.0f, 0.3f, {6.2f, 6.4f, 0.3f}},
        {0.3f, 6.0f, {0.1f, -0.1f, 6.0f}},
    };
    for (const Case& c : cases)
    {
        mGun->SetAngle(c.from, true);
        ASSERT_TRUE(mGun->SetAngle(c.to, false));
        for (float expected : c.steps)
        {
            mGun->Update();
            EXPECT_NEAR(mGun->mAngle, expected, 1e-5) << c.from << " to " << c.to;
        }
        // Exact equality matters here: the last step takes over the target's value instead of
        // adding up to it, so no rounding error remains.
        EXPECT_EQ(mGun->mAngle, mGun->mTargetAngle);
    }
}

TEST_F(GunTest, AngleRequestsAndTheirHistory)
{
    mGun->SetAngle(4.0f, true);
    // False means that the request changed nothing, whether it was immediate or gradual.
    EXPECT_FALSE(mGun->SetAngle(4.0f, false));
    EXPECT_FALSE(mGun->SetAngle(4.0f, true));

    ASSERT_TRUE(mGun->SetAngle(4.6f, false));
    EXPECT_TRUE(mGun->SetAngle(4.6f, false)); // the target again: no new entry
    ASSERT_EQ(mGun->mAngleHistory.size(), 1u);
    EXPECT_TRUE(mGun->SetAngle(4.8f, false)); // same direction: the history starts again
    ASSERT_EQ(mGun->mAngleHistory.size(), 1u);
    // An entry stores the signed turn from the current angle. No Update has run, so that is still
    // 4.0 and the entry is 4.8 - 4.0 = 0.8, not the 0.2 between the two targets.
    EXPECT_NEAR(mGun->mAngleHistory.back().first, 0.8f, 1e-5);
    EXPECT_TRUE(mGun->SetAngle(3.5f, false)); // a reversal keeps the earlier entry
    ASSERT_EQ(mGun->mAngleHistory.size(), 2u);
    EXPECT_NEAR(mGun->mAngleHistory.back().first, -0.5f, 1e-5);

    // During a turn an immediate request for the intermediate angle changes nothing.
    mGun->SetAngle(4.0f, true);
    mGun->SetAngle(5.0f, false);
    mGun->Update();
    const float between = mGun->mAngle;
    // The refused request must not cancel the turn to 5.0 either: the angle goes from 4.0 to 4.2
    // here, and the next Update still adds 0.2.
    EXPECT_FALSE(mGun->SetAngle(between, true));
    mGun->Update();
    EXPECT_NEAR(mGun->mAngle, between + 0.2f, 1e-5);
}

TEST_F(GunTest, TurningSpeedFromRecentRequests)
{
    mGun->SetAngle(4.0f, true);
    EXPECT_EQ(mGun->CalcAngularVelocity(), 0);
    mGun->SetAngle(4.3f, false);
    EXPECT_NEAR(mGun->CalcAngularVelocity(), 0.3f, 1e-6); // requested this step: divisor 1
    mGun->mUpdateCount += 3;
    // The requested turn is divided by its age in steps: 0.3 / 3 = 0.1. At age 0 the divisor is
    // raised to 1, which avoids a division by zero.
    EXPECT_NEAR(mGun->CalcAngularVelocity(), 0.1f, 1e-6);
    // The age is now 3 + 18 = 21 steps. Asking for the speed also removes the expired entry, as
    // the empty history shows.
    mGun->mUpdateCount += 18;
    EXPECT_EQ(mGun->CalcAngularVelocity(), 0); // older than 20 steps
    EXPECT_TRUE(mGun->mAngleHistory.empty());
}

// Held at 4.0 for 40 steps, then turned to 4.1; fired once extra steps have passed since the
// hold's last refresh.
SmartPtr<Ball> FireAfterTurn(Gun* gun, int extra)
{
    gun->SetAngle(4.0f, true);
    gun->Reload(new Ball(false));
    for (int i = 0; i < 40; ++i)
        gun->Update();
    gun->SetAngle(4.1f, false);
    // The turn of 0.1 is shorter than one step of 0.2, so this single Update completes it; the
    // loop below only lets time pass.
    gun->Update();
    while (gun->mUpdateCount - gun->mSteadyTime < extra)
        gun->Update();
    return gun->Fire(true);
}

TEST_F(GunTest, AShotJustAfterASteadyAimLeavesAlongIt)
{
    // These values sit on either side of the limit: 9 steps after the hold the shot still leaves
    // along 4.0, and at 10 it follows the new aim of 4.1.
    for (int extra : {9, 10})
    {
        SmartPtr<Ball> ball = FireAfterTurn(mGun.get(), extra);
        ASSERT_TRUE(ball.get());
        // The y speed is negated because y grows downward. atan2 returns at most pi, so an angle
        // of 4.0 comes back as -2.283 and needs a whole turn added.
        const float sent = std::atan2(-ball->mVelY, ball->mVelX) + 2 * kPi;
        EXPECT_NEAR(sent, extra == 9 ? 4.0f : 4.1f, 1e-4) << extra;
        EXPECT_NEAR(mGun->mAngle, 4.1f, 1e-5); // the launcher shows the player's aim again
        EXPECT_NEAR(mGun->mLastShotAngle, extra == 9 ? 4.0f : 4.1f, 1e-5);
    }

    // After an immediate request the shot uses the current angle.
    mGun->Reload(new Ball(false));
    mGun->SetAngle(4.5f, true);
    SmartPtr<Ball> ball = mGun->Fire(true);
    EXPECT_NEAR(std::atan2(-ball->mVelY, ball->mVelX) + 2 * kPi, 4.5f, 1e-4);
    EXPECT_EQ(mGun->Fire(true).get(), nullptr); // empty now
}

TEST_F(GunTest, MuzzleLoadingAndFiring)
{
    mGun->SetAngle(3 * kPi / 2, true);
    // The muzzle's distance from the launcher's position along the aim, for a ball of radius 6;
    // straight down, it adds directly to y.
    const float out = 60 + 6 + 26 + static_cast<float>(GUN_BALL_PADDING);
    EXPECT_NEAR(mGun->mMuzzleX, 325 - 1, 1e-3); // one unit to the side
    EXPECT_NEAR(mGun->mMuzzleY, 30 + out, 1e-3);
    ASSERT_EQ(mGun->mLines.size(), 3u);
    EXPECT_NEAR(mGun->mLines[0]->mY1, 30 + 90, 1e-3); // the tip
    EXPECT_NEAR(mGun->mBottom, 30 + 90, 1e-3);

    SmartPtr<Ball> ball = new Ball(false);
    mGun->Reload(ball.get());
    EXPECT_TRUE(ball->mFixed);
    EXPECT_EQ(ball->GetX(), mGun->mMuzzleX);

    mGun->SetFireball(true);
    EXPECT_TRUE(mGun->mFireball);
    // The fireball has a different radius, and the muzzle shifts by the difference from 6. The
    // loaded ball has to move with it, as the next check shows.
    EXPECT_NEAR(mGun->mMuzzleY, 30 + out + (ball->mRadius - 6), 1e-3);
    EXPECT_EQ(ball->GetY(), mGun->mMuzzleY);
    mGun->Reload(new Ball(false));
    // The power belongs to the loaded ball, so loading another one ends it.
    EXPECT_FALSE(mGun->mFireball);

    SmartPtr<Ball> fired = mGun->Fire(true);
    EXPECT_FALSE(fired->mFixed);
    EXPECT_NEAR(fired->mVelX, 0, 1e-5);
    EXPECT_NEAR(fired->mVelY, 4, 1e-6);
    EXPECT_EQ(fired->GetY(), mGun->mMuzzleY);
    EXPECT_EQ(mGun->mLastShotSpeed, 4);

    // With nothing loaded the powers leave the launcher alone.
    mGun->mFireball = true;
    mGun->SetFireball(false);
    EXPECT_TRUE(mGun->mFireball);
}

TEST_F(GunTest, AnEmptyRecordHoldsThePolygonPartBitsAngleAndNoBall)
{
    mGun->SetAngle(4.25f, true);
    // The polygon part is written separately to serve as the expected start of the whole record,
    // which leaves only the launcher's own bytes to spell out.
    const Bytes poly = VaskTest::WriteRecord(87, 2, [&](DataSync& s) { mGun->SyncCommon(s, false); });
    const Bytes all = VaskTest::WriteRecord(87, 2, [&](DataSync& s) { mGun->SyncState(s); });
    Bytes expected = poly;
    const Bytes tail = {0x00, 0x00, 0x00, 0x88, 0x40, 0x00, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(VaskTest::Hex(all), VaskTest::Hex(expected));

    SmartPtr<Gun> read = new Gun();
    read->mLastShotSpeed = 3; // a stale shot does not survive a record without one
    ASSERT_TRUE(VaskTest::ReadRecord(all, 87, 2, [&](DataSync& s) { read->SyncState(s); }));
    // 4.25 has an exact float representation, so the comparison needs no tolerance.
    EXPECT_EQ(read->mAngle, 4.25f);
    EXPECT_EQ(read->mTargetAngle, 4.25f);
    EXPECT_EQ(read->mLastShotSpeed, 0);
    EXPECT_EQ(read->mMuzzleX, mGun->mMuzzleX);
}

TEST_F(GunTest, AFullRecordRoundTripsAndEveryCutFails)
{
    mGun->SetAngle(4.0f, true);
    mGun->Reload(new Ball(false));
    mGun->SetFireball(true);
    mGun->mDoBouncyGuide = mGun->mZenGuide = true;
    mGun->mUpdateCount = 77;
    // Firing and then loading again puts both optional parts, the last shot and a loaded ball,
    // into the same record.
    mGun->Fire(false);
    mGun->Reload(new Ball(false));
    const Bytes bytes = VaskTest::WriteRecord(87, 2, [&](DataSync& s) { mGun->SyncState(s); });

    SmartPtr<Gun> read = new Gun();
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 2, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_EQ(read->mUpdateCount, 77);
    EXPECT_TRUE(read->mDoBouncyGuide && read->mZenGuide);
    EXPECT_EQ(read->mLastShotSpeed, 4);
    EXPECT_EQ(read->mLastShotX, mGun->mLastShotX);
    ASSERT_TRUE(read->CanFire());
    EXPECT_EQ(read->mBall->GetX(), mGun->mMuzzleX);
    // Writing the copy again and comparing bytes also covers saved fields that are not checked one
    // by one above.
    EXPECT_EQ(VaskTest::Hex(VaskTest::WriteRecord(87, 2, [&](DataSync& s) { read->SyncState(s); })),
              VaskTest::Hex(bytes));

    // Reading must throw for every shortened record, and each attempt gets a new launcher so that
    // no state is left from the one before.
    VaskTest::ExpectEveryCutThrows(bytes, 87, 2,
                                   [&](DataSync& s)
                                   {
                                       SmartPtr<Gun> gun = new Gun();
                                       gun->SyncState(s);
                                   });
}

TEST_F(GunTest, ClassFactoryMakesLaunchersAndBricks)
{
    SmartPtr<PhysObj> gun = PhysObj::ClassFactory(7);
    // The number given to the factory must be the one the object reports, because records name the
    // class to create by that number.
    EXPECT_EQ(gun->GetClass(), 7);
    SmartPtr<PhysObj> brick = PhysObj::ClassFactory(6);
    EXPECT_EQ(brick->GetClass(), 6);
}

TEST_F(GunTest, ClearEmptiesButKeepsTheAim)
{
    mGun->SetAngle(4.0f, true);
    mGun->Reload(new Ball(false));
    mGun->mDoBouncyGuide = true;
    // Set by hand to show that neither Update, with no pre-shot view here, nor Clear touches the
    // guide's result.
    mGun->mGuideHitStep = 12;
    mGun->Update();
    mGun->Clear();
    EXPECT_FALSE(mGun->CanFire());
    EXPECT_EQ(mGun->mUpdateCount, 0);
    EXPECT_FALSE(mGun->mDoBouncyGuide);
    EXPECT_EQ(mGun->mAngle, 4.0f);
    EXPECT_EQ(mGun->mGuideHitStep, 12);
}

} // namespace
