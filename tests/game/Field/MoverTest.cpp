#include "game/Field/Mover.h"

#include "game/Field/EditVal.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

Mover* MakePath(int type, int radius, int time, float x, float y)
{
    Mover* mover = new Mover();
    mover->mType = type;
    mover->mRadius = radius;
    mover->mTime = time;
    mover->SetPos(x, y);
    return mover;
}

// Period 200 with a pause of 50 steps half way: a cycle of 250 steps.
void AddHalfwayPause(Mover& mover)
{
    mover.mPause1 = 50;
    mover.mPhase1 = 50;
    mover.mPause2 = 0;
    mover.mPhase2 = 100;
}

TEST(Mover, PathPositions)
{
    struct Case
    {
        int type;
        int radius2;
        float maxAngle;
        float moveRotation;
        int count;
        float x, y;
    };
    const Case cases[] = {
        {3, 0, 0, 0, 50, 100, 50},         // a quarter of a circle: straight up
        {-3, 0, 0, 0, 50, 100, 150},       // backwards: straight down
        {1, 0, 0, 0, 50, 100, 50},         // vertical oscillation uses the radius without a second one
        {1, 20, 0, 0, 50, 100, 80},        // ... and the second radius when there is one
        {2, 0, 0, 0, 100, 50, 100},        // horizontal oscillation, half way
        {2, 0, 0, 1.5707964f, 0, 100, 50}, // turned by a quarter: vertical
        {6, 0, 0, 0, 100, 50, 100},        // arc: half a circle over the top, the far end half way
        {-6, 0, 0, 0, 50, 100, 50},        // the arc ignores the direction
        {11, 0, 0, 0, 150, 100, 62.5f},    // slide three quarters of the way up
        {11, 0, 0, 0, 200, 100, 100},      // ... and back to the start
        {10, 0, 0, 1.0f, 37, 100, 100},    // no motion at all, even with a path rotation
        {42, 0, 0, 1.0f, 37, 100, 100},    // unknown types stand still too
    };
    for (const Case& c : cases)
    {
        SmartPtr<Mover> mover = MakePath(c.type, 50, 200, 100, 100);
        mover->mRadius2 = c.radius2;
        mover->mMaxAngle = c.maxAngle;
        mover->mMoveRotation = c.moveRotation;
        for (int repeat = 0; repeat < 3; ++repeat) // the answer does not drift with repeated calls
            mover->CalcPos(c.count, 0);
        EXPECT_NEAR(mover->mCurX, c.x, 1e-3) << "type " << c.type << " count " << c.count;
        EXPECT_NEAR(mover->mCurY, c.y, 1e-3) << "type " << c.type << " count " << c.count;
    }
}

TEST(Mover, AnglesOfTurningPaths)
{
    SmartPtr<Mover> spin = MakePath(8, 0, 200, 0, 0);
    spin->mRotation = 0.5f;
    spin->CalcPos(50, 0);
    EXPECT_NEAR(spin->mAngle, 1.5707964f + 0.5f, 1e-5);
    spin->mMaxAngle = 1.0f;
    spin->mType = -8;
    spin->CalcPos(50, 0);
    EXPECT_NEAR(spin->mAngle, -1.0f + 0.5f, 1e-6);

    SmartPtr<Mover> still = MakePath(0, 0, 200, 0, 0);
    still->mRotation = 0.25f;
    still->CalcPos(10, 0);
    EXPECT_FLOAT_EQ(still->mAngle, 0.25f);
}

TEST(Mover, PausesHoldThePathFraction)
{
    SmartPtr<Mover> mover = MakePath(3, 50, 200, 0, 0);
    AddHalfwayPause(*mover.get());
    for (int count = 100; count <= 150; ++count)
        EXPECT_FLOAT_EQ(mover->GetMovePos(count), 0.5f) << count;
    EXPECT_FLOAT_EQ(mover->GetMovePos(151), 0.505f);
    EXPECT_FLOAT_EQ(mover->GetMovePos(250), 0.0f); // the cycle of 250 starts again
    EXPECT_LT(mover->GetMovePos(-10), 0.0f);

    mover->mTime = 0; // only a record can make this: no division by zero, no motion
    EXPECT_EQ(mover->GetMovePos(7), 0.0f);
    mover->CalcPos(7, 0);
    EXPECT_EQ(mover->mCurX, 0.0f);
}

TEST(Mover, StepsToAPhase)
{
    SmartPtr<Mover> mover = MakePath(3, 50, 200, 0, 0);
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.5f), 100);
    EXPECT_EQ(mover->GetTimeTillPhase(100, 0.5f), 0);
    EXPECT_EQ(mover->GetTimeTillPhase(300, 0.5f), 200); // a negative whole cycle is a whole cycle

    AddHalfwayPause(*mover.get());
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.4f), 80);
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.8f), 210);
    EXPECT_EQ(mover->GetTimeTillPhase(0, 1.0f), 0);
}

TEST(Mover, ParentPathCarriesTheBasePoint)
{
    SmartPtr<Mover> parent = MakePath(2, 30, 200, 0, 0);
    SmartPtr<Mover> child = MakePath(0, 0, 200, 10, 10);
    child->mParentMover = parent;
    parent->CalcPos(0, 0); // (30, 0)
    child->mParentLastX = 0;
    child->CalcPos(0, 0);
    EXPECT_FLOAT_EQ(child->mOrigX, 40);
    parent->CalcPos(100, 0); // (-30, 0)
    child->CalcPos(0, 0);
    EXPECT_NEAR(child->mOrigX, -20, 1e-4);
    EXPECT_FLOAT_EQ(child->mCurY, 10);
}

TEST(Mover, Properties)
{
    struct Case
    {
        const char* key;
        double value;
        double stored; // read back through a get
    };
    const Case cases[] = {
        {"mover_time", 5, 20},
        {"mover_time", 70000, 65000},
        {"mover_phase", -25, 75},
        {"mover_phase", 250, 50},
        {"mover_phase", -100, 100},
        {"mover_postdelayphase", 150, 100},
        {"mover_postdelayphase", -30, -30},
        {"mover_rotation", 90, 90},
        {"mover_pause1", 12, 12},
    };
    for (const Case& c : cases)
    {
        SmartPtr<Mover> mover = new Mover();
        EditVal in(c.value);
        ASSERT_TRUE(mover->EditGetSetVal(c.key, in, true, false)) << c.key;
        EditVal out(0.0);
        ASSERT_TRUE(mover->EditGetSetVal(c.key, out, false, false)) << c.key;
        EXPECT_NEAR(out.ToNum(), c.stored, 1e-4) << c.key << " set to " << c.value;
    }
    SmartPtr<Mover> mover = new Mover();
    EditVal value(90.0);
    mover->EditGetSetVal("mover_maxangle", value, true, false);
    EXPECT_NEAR(mover->mMaxAngle, 1.5707964f, 1e-6);
    EXPECT_FALSE(mover->EditGetSetVal("mover_nothing", value, true, false));
}

class MoverRecord : public VaskTest::FieldObjectTest
{
};

TEST_F(MoverRecord, DefaultsStoreOnlyTheFixedFields)
{
    SmartPtr<Mover> mover = MakePath(3, 0, 200, 1, 2);
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { mover->SyncState(s); });
    // type, base x, base y, period, two empty flag bytes
    EXPECT_EQ(VaskTest::Hex(bytes), "03 00 00 80 3F 00 00 00 40 C8 00 00 00");
}

TEST_F(MoverRecord, EveryFieldRoundTrips)
{
    SmartPtr<Mover> parent = MakePath(2, 5, 300, 7, 8);
    SmartPtr<Mover> mover = MakePath(-13, 50, 400, 100, 200);
    mover->mOffset = -7;
    mover->mPhase = 0.25f;
    mover->mMoveRotation = 0.5f;
    mover->mRadius2 = -20;
    AddHalfwayPause(*mover.get());
    mover->mPhase1 = -3;
    mover->mPause2 = 60000;
    mover->mPostDelayPhase = -0.5f;
    mover->mMaxAngle = 1.25f;
    mover->mRotation = 2.5f;
    mover->mParentMover = parent;
    mover->mParentLastX = 3;
    mover->mParentLastY = 4;
    mover->CalcPos(33, 0);
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { DataSync_SyncSmartPtr<Mover>(s, mover); });

    SmartPtr<Mover> read;
    ASSERT_TRUE(
        VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { DataSync_SyncSmartPtr<Mover>(s, read); }));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_EQ(read->mType, -13);
    EXPECT_EQ(read->mOffset, -7);
    EXPECT_EQ(read->mRadius2, -20);
    EXPECT_EQ(read->mPhase1, -3);
    EXPECT_EQ(read->mPause2, 60000);
    EXPECT_EQ(read->mPostDelayPhase, -0.5f);
    EXPECT_EQ(read->mAngle, mover->mAngle);
    EXPECT_EQ(read->mCurX, mover->mCurX);
    EXPECT_EQ(read->mCurY, mover->mCurY);
    ASSERT_NE(read->mParentMover.get(), nullptr);
    EXPECT_EQ(read->mParentMover->mTime, 300);
    EXPECT_EQ(read->mParentLastY, mover->mParentLastY);
    Bytes again = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { DataSync_SyncSmartPtr<Mover>(s, read); });
    EXPECT_EQ(again, bytes);

    VaskTest::ExpectEveryCutThrows(bytes, 87, 0,
                                   [](DataSync& s)
                                   {
                                       SmartPtr<Mover> m;
                                       DataSync_SyncSmartPtr<Mover>(s, m);
                                   });
}

TEST_F(MoverRecord, AbsentPositionIsTheBasePoint)
{
    SmartPtr<Mover> mover = MakePath(3, 10, 200, 5, 6);
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { mover->SyncState(s); });
    SmartPtr<Mover> read = new Mover();
    read->mCurX = 99;
    read->mRadius = 77;
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_EQ(read->mCurX, 5);
    EXPECT_EQ(read->mCurY, 6);
    EXPECT_EQ(read->mRadius, 10);
}

TEST_F(MoverRecord, AParentThatLoopsBackIsRefused)
{
    // Path record whose parent reference names the path itself (id 3, registered before its record).
    SmartPtr<Mover> mover = MakePath(1, 10, 200, 0, 0);
    mover->mParentMover = MakePath(1, 10, 200, 0, 0);
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { DataSync_SyncSmartPtr<Mover>(s, mover); });
    mover->mParentMover->mParentMover = nullptr;
    mover->mParentMover = nullptr;
    // The parent's reference (1, then its record) sits after the two parent floats; make it 3.
    const size_t parentTag = 4 + 1 + 4 + 4 + 2 + 2 + 2 + 4 + 4;
    ASSERT_EQ(bytes[parentTag], 1);
    Bytes looping(bytes.begin(), bytes.begin() + static_cast<long>(parentTag));
    looping.insert(looping.end(), {3, 0, 0, 0});
    SmartPtr<Mover> read;
    EXPECT_THROW(
        VaskTest::ReadRecord(looping, 87, 0, [&](DataSync& s) { DataSync_SyncSmartPtr<Mover>(s, read); }),
        DataReaderException);
}

} // namespace
