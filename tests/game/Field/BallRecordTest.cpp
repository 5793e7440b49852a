/*
 * Checks how a Ball is written to and read back from its binary record, both as a moving ball and
 * as a rir. Objects are written through a DataSync for a given version and sync type, and the
 * bytes are then read back for the same or a nearby version. Exact byte strings pin the layout,
 * while round trips show which fields a version carries and what value a field has when the record
 * leaves it out.
 */
#include "game/Field/Ball.h"

#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

class BallRecord : public VaskTest::FieldObjectTest
{
};

// The factory creates the object while reading, so obj may start out empty. A direct SyncState
// call needs an object of the right class to exist already.
void SyncObj(DataSync& s, SmartPtr<PhysObj>& obj)
{
    DataSync_SyncSmartPtrFactory<PhysObj>(s, obj);
}

TEST_F(BallRecord, RoundRirBytes)
{
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetPos(120, 80);
    // The first 4 bytes are the base object's part and are skipped below. After 13 00 come three
    // little-endian floats: x 120 is 42F00000, y 80 is 42A00000 and the default radius 6 is
    // 40C00000.
    Bytes ballPart = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { rir->SyncState(s); });
    EXPECT_EQ(VaskTest::Hex(Bytes(ballPart.begin() + 4, ballPart.end())),
              "13 00 00 00 F0 42 00 00 A0 42 00 00 C0 40");

    SmartPtr<PhysObj> peg = new Ball(true);
    static_cast<Ball*>(peg.get())->SetPos(100, 200);
    static_cast<Ball*>(peg.get())->SetRadius(10);
    peg->SetIsRir(true);
    // Being a rir puts two more bytes, 01 02, between the 4 base bytes and 13 00. The floats are
    // then 100, 200 and the changed radius 10.
    Bytes level = VaskTest::WriteRecord(87, 1, [&](DataSync& s) { peg->SyncState(s); });
    EXPECT_EQ(VaskTest::Hex(level), "E4 00 00 40 01 02 13 00 00 00 C8 42 00 00 48 43 00 00 20 41");

    SmartPtr<PhysObj> read;
    Bytes stream = VaskTest::WriteRecord(87, 1, [&](DataSync& s) { SyncObj(s, peg); });
    ASSERT_TRUE(VaskTest::ReadRecord(stream, 87, 1, [&](DataSync& s) { SyncObj(s, read); }));
    ASSERT_EQ(read->GetClass(), 5);
    auto* copy = static_cast<Ball*>(read.get());
    EXPECT_EQ(copy->GetRadius(), 10);
    // The record holds the centre and radius but no rectangle, so reading has to rebuild it: 100 -
    // 10 = 90.
    EXPECT_EQ(copy->mLeft, 90);
    EXPECT_EQ(copy->mRirInfo->mType, RirType_Blue);
}

// Fills the versioned fields with values that differ from those of a new ball, so a field lost in
// a round trip shows up as its default. A field added to the record needs a value here as well.
SmartPtr<Ball> BusyBall()
{
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(50, 60);
    ball->SetVelocity(1.5f, -2);
    ball->mStuckCount = 7;
    for (int i = 0; i < 5; ++i)
        ball->mStuckSamples[i] = VaskVector2(static_cast<float>(i), 1);
    ball->mHasBounced = true;
    ball->mRollAge = 5;
    ball->mReservedCount = 3;
    ball->mHoleOutDelay = 9;
    ball->mRollStreakTimer = 4;
    ball->mLastSlowBrickUpdate = 77;
    ball->mRollStreakCount = 2;
    ball->mFreeBallFirstUpdate = 300;
    ball->mFreeBallCount = 2;
    ball->mFreeBallTopY = 120;
    ball->mWallFirstUpdate = 5;
    ball->mWallCount = 6;
    ball->mWrapped = true;
    ball->mElectrified = true;
    ball->mBallId = 1;
    return ball;
}

TEST_F(BallRecord, VersionsGateTheFields)
{
    struct Case
    {
        int version;
        int syncType;
        bool samples;     // stuck samples 1 to 4
        bool flags;       // hat, free-ball and bumper flags
        bool topY;        // mFreeBallTopY
        bool electrified; // its bit
        bool reserved;    // mReservedCount
    };
    const Case cases[] = {
        {11, 0, false, false, false, false, false}, {29, 0, true, false, false, false, false},
        {62, 0, true, true, false, false, false},   {84, 0, true, true, true, false, false},
        {87, 0, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        // The temporary from BusyBall lives until the end of this statement, so the new pointer
        // takes its own hold on the ball before the first one lets go.
        SmartPtr<PhysObj> ball = BusyBall().get();
        Bytes bytes = VaskTest::WriteRecord(c.version, c.syncType, [&](DataSync& s) { SyncObj(s, ball); });
        SmartPtr<PhysObj> read;
        ASSERT_TRUE(
            VaskTest::ReadRecord(bytes, c.version, c.syncType, [&](DataSync& s) { SyncObj(s, read); }))
            << c.version;
        auto* copy = static_cast<Ball*>(read.get());
        EXPECT_EQ(copy->mStuckSamples[3].x, c.samples ? 3.0f : 0.0f) << c.version;
        EXPECT_EQ(copy->mWrapped, c.flags) << c.version;
        // A field the version lacks keeps the value a new ball has: 10000 here and 1000000 for
        // mReservedCount below, not zero.
        EXPECT_EQ(copy->mFreeBallTopY, c.topY ? 120 : 10000) << c.version;
        EXPECT_EQ(copy->mElectrified, c.electrified) << c.version;
        EXPECT_EQ(copy->mReservedCount, c.reserved ? 3 : 1000000) << c.version;
        EXPECT_EQ(copy->mRollAge, 5);
        EXPECT_EQ(copy->mVelY, -2);
        EXPECT_EQ(copy->mRight, 56); // unswept, around the centre
        // Writing the copy again must give the same bytes, which also covers the fields that have
        // no check of their own above.
        EXPECT_EQ(VaskTest::WriteRecord(c.version, c.syncType, [&](DataSync& s) { SyncObj(s, read); }), bytes)
            << c.version;
        VaskTest::ExpectEveryCutThrows(bytes, c.version, c.syncType,
                                       [](DataSync& s)
                                       {
                                           // Each attempt starts from an empty pointer, so nothing
                                           // from an earlier partial read can carry over.
                                           SmartPtr<PhysObj> o;
                                           SyncObj(s, o);
                                       });
    }
}

TEST_F(BallRecord, LevelFilesOf82CarryTheReservedBit)
{
    SmartPtr<PhysObj> rir = new Ball(true);
    // Written at 85, the layout of a level file of 82: both carry the draw-shadow and reserved
    // bits.
    Bytes bytes = VaskTest::WriteRecord(85, 1, [&](DataSync& s) { rir->SyncState(s); });
    SmartPtr<Ball> level = new Ball(true);
    EXPECT_TRUE(VaskTest::ReadRecord(bytes, 82, 1, [&](DataSync& s) { level->SyncState(s); }));
    // A saved game of 82 has neither: the same bytes leave one over.
    SmartPtr<Ball> saved = new Ball(true);
    // Bytes left over make ReadRecord return false; they do not throw. Only the sync type differs
    // from the successful read above.
    EXPECT_FALSE(VaskTest::ReadRecord(bytes, 82, 0, [&](DataSync& s) { saved->SyncState(s); }));
}

TEST_F(BallRecord, PathsAndHats)
{
    SmartPtr<Ball> rir = new Ball(true);
    rir->mMover = new Mover();
    rir->mMover->mType = 1;
    rir->mMover->mRadius = 10;
    rir->mMover->SetPos(200, 100);
    rir->Update();
    SmartPtr<PhysObj> obj = rir.get();
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObj(s, obj); });
    SmartPtr<PhysObj> read;
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { SyncObj(s, read); }));
    EXPECT_EQ(read->GetXPos(), rir->mMover->mCurX);
    EXPECT_EQ(read->GetYPos(), rir->mMover->mCurY);

    // The no-path bit clear on an object whose base record holds no path.
    Bytes noPath = VaskTest::WriteRecord(87, 0,
                                         [&](DataSync& s)
                                         {
                                             SmartPtr<PhysObj> plain = new Ball(true);
                                             SyncObj(s, plain);
                                         });
    // Byte 12 is the ball's first flag byte: the 4 base bytes seen in RoundRirBytes come before
    // it, and the factory's own data before those.
    noPath[12] &= ~0x02;
    EXPECT_THROW(VaskTest::ReadRecord(noPath, 87, 0, [&](DataSync& s) { SyncObj(s, read); }),
                 DataReaderException);

    // SetHat with a true second argument makes a second Ball, held in mHatBall. The record must
    // carry that nested ball along with its mIsHat mark and its radius of 20.
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetHat(true, true);
    SmartPtr<PhysObj> hatted = ball.get();
    bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObj(s, hatted); });
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { SyncObj(s, read); }));
    auto* copy = static_cast<Ball*>(read.get());
    ASSERT_NE(copy->mHatBall.get(), nullptr);
    EXPECT_TRUE(copy->mHatBall->mIsHat);
    EXPECT_EQ(copy->mHatBall->GetRadius(), 20);
}

} // namespace
