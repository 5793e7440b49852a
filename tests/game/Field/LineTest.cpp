/*
 * Tests line segments as obstacles for a moving ball: their cached geometry, their overlap with
 * rectangles and circles, the swept collision and the stored record. Most collision cases go
 * through Check, which turns the output parameters of CheckCollision into an optional Contact; two
 * tests also call the edge and end point steps directly to pin down their limits and order. The
 * record tests write a line, read it into another object and compare fields and bytes under
 * several sync types, since these decide whether the normal is stored or rebuilt.
 */
#include "game/Field/Line.h"

#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

// time is a fraction of the velocity step, and pos is the centre of the ball at the contact, not
// the point where it touches the line.
struct Contact
{
    float time;
    VaskVector2 pos;
    VaskVector2 normal;
    VaskVector2 surfaceVel;
};

std::optional<Contact> Check(Line& line, VaskVector2 pos, VaskVector2 vel, float radius, bool bothEnds = true,
                             float time = 1)
{
    // The time handed in is both limit and result: a contact counts only if it comes before that
    // time, which is then replaced. On a miss the other outputs are dropped.
    Contact c{time, {}, {}, {}};
    if (!line.CheckCollision(pos, vel, radius, c.time, c.pos, c.normal, c.surfaceVel, bothEnds))
        return std::nullopt;
    return c;
}

TEST(Line, CachedGeometry)
{
    SmartPtr<Line> diagonal = new Line(0, 0, 5, 5);
    EXPECT_FALSE(diagonal->mSteep); // 45 degrees is not steep
    diagonal->SetPos(10, 20);
    EXPECT_EQ(diagonal->mX2, 15);
    EXPECT_EQ(diagonal->mY2, 25);
    // (12, 22) lies on the line only after the move to (10, 20), so a sum of 0 shows that normal
    // and plane distance were both refreshed.
    EXPECT_NEAR(diagonal->mNormal.Dot(VaskVector2(12, 22)) + diagonal->mPlaneDist, 0, 1e-5);

    SmartPtr<Line> backwards = new Line(30, 5, 10, 1);
    // The bounds are sorted, but the end points keep the order in which they were given.
    EXPECT_EQ(backwards->mLeft, 10);
    EXPECT_EQ(backwards->mRight, 30);
    EXPECT_EQ(backwards->mX1, 30);
    EXPECT_EQ(backwards->GetXPos(), 30);

    // Beyond an end the distance is to that end, not to the infinite line.
    SmartPtr<Line> flat = new Line(0, 0, 10, 0);
    EXPECT_FLOAT_EQ(flat->GetDistanceFromPoint(13, 4), 5);
    EXPECT_FLOAT_EQ(flat->GetDistanceFromPoint(5, -4), 4);
}

TEST(Line, PartlyInsideRect)
{
    const TRect<int> rect(0, 0, 10, 10);
    struct Case
    {
        float x1, y1, x2, y2;
        bool inside;
    };
    // The two corner cases differ only in their offset. The points of the first satisfy x + y = 1
    // and cut the corner at (0, 1) and (1, 0); those of the second satisfy x + y = -3 and miss it,
    // although the bounding boxes overlap.
    const Case cases[] = {
        {10, 5, 20, 5, true},    // an end on the border
        {-5, 5, 15, 5, true},    // straight through
        {-5, -5, -1, 20, false}, // wholly to the left
        {-2, 3, 3, -2, true},    // across the top-left corner
        {-4, 1, 1, -4, false},   // past the corner: only the separating axis tells
        {11, -1, 11, 12, false},
    };
    for (const Case& c : cases)
    {
        SmartPtr<Line> line = new Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(line->IsPartlyInsideRect(rect), c.inside)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// A floor from (0, 100) to (200, 100); its normal points down (+y).
class SweptCircle : public ::testing::Test
{
  protected:
    // The flag is static and a kiss clears it, so it is set again before each test. The lines are
    // new for each test anyway.
    void SetUp() override { Line::mAllowKissCollision = true; }
    SmartPtr<Line> mFloor = new Line(0, 100, 200, 100);
    SmartPtr<Line> mWall = new Line(100, 0, 100, 200); // normal points left (-x)
};

TEST_F(SweptCircle, Cases)
{
    struct Case
    {
        const char* what;
        Line* line;
        bool oneSided;
        VaskVector2 pos, vel;
        bool hit;
        float time; // when hit
        VaskVector2 hitPos;
        VaskVector2 normal;
    };
    // The radius is 6, so resting contact with the floor from above is at y = 94. The falling ball
    // is timed to a distance of 5.99, giving (94.01 - 80) / 20 = 0.7005, while its position is
    // reported at the full radius. One-sided, the overlapping ball is pushed through to the
    // normal's side, y = 106. The ball at y = 127 would cross the floor within its step, yet it
    // starts more than 6 + 20 away and is not reported.
    const Case cases[] = {
        {"overlap by 2 from above", mFloor.get(), false, {100, 96}, {0, 0}, true, 0, {100, 94}, {0, -1}},
        {"overlap by 2, one-sided, from behind",
         mFloor.get(),
         true,
         {100, 96},
         {0, 0},
         true,
         0,
         {100, 106},
         {0, 1}},
        {"falling onto the middle",
         mFloor.get(),
         false,
         {100, 80},
         {0, 20},
         true,
         0.7005f,
         {100, 94},
         {0, -1}},
        {"head-on at an end point", mFloor.get(), false, {-9, 100}, {4, 0}, true, 0.75f, {-6, 100}, {-1, 0}},
        {"end point so close the back-off passes it",
         mFloor.get(),
         false,
         {-5.995f, 100},
         {4, 0},
         true,
         0,
         {-6, 100},
         {-1, 0}},
        {"20 units beyond the box", mFloor.get(), false, {100, 127}, {0, -50}, false, 0, {}, {}},
        {"at rest beside an end point", mFloor.get(), false, {-7, 100}, {0, 0}, false, 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        // Set for every case, because the cases share one floor and the flag would otherwise carry
        // over.
        c.line->mOneSided = c.oneSided;
        std::optional<Contact> contact = Check(*c.line, c.pos, c.vel, 6);
        ASSERT_EQ(contact.has_value(), c.hit) << c.what;
        if (!c.hit)
            continue;
        EXPECT_NEAR(contact->time, c.time, 1e-4) << c.what;
        EXPECT_NEAR(contact->pos.x, c.hitPos.x, 1e-3) << c.what;
        EXPECT_NEAR(contact->pos.y, c.hitPos.y, 1e-3) << c.what;
        EXPECT_NEAR(contact->normal.x, c.normal.x, 1e-4) << c.what;
        EXPECT_NEAR(contact->normal.y, c.normal.y, 1e-4) << c.what;
    }
}

TEST_F(SweptCircle, TheEdgeTestSkipsBallsLeavingFasterThanAFifth)
{
    // 5.95 above the floor: inside the r - 0.01 band, where the edge test reports the time at
    // which the centre is back at 5.99.
    for (float speed : {0.3f, 0.1f})
    {
        // At speed 0.1 the ball needs 0.04 / 0.1 = 0.4 to get from 5.95 to 5.99. At 0.3 it is past
        // the limit of 0.2 and is left alone.
        VaskVector2 pos, normal, surface;
        float time = 1;
        const bool hit =
            mFloor->CheckEdgeTimeCollision({100, 94.05f}, {0, -speed}, 6, pos, normal, surface, time);
        EXPECT_EQ(hit, speed < 0.2f) << speed;
        if (hit)
        {
            EXPECT_NEAR(time, 0.4f, 1e-3);
            EXPECT_NEAR(pos.y, 94.0f, 1e-4);
        }
    }
}

TEST_F(SweptCircle, EndPointOverlapEndsRFromTheCentre)
{
    // The centre is about 3.6 from the end (0, 100), so the ball has to be moved out to 6.
    std::optional<Contact> contact = Check(*mFloor.get(), {-3, 98}, {0, 0}, 6);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->time, 0);
    EXPECT_NEAR((contact->pos - VaskVector2(0, 100)).Magnitude(), 6, 1e-4);
    EXPECT_NEAR(contact->normal.Magnitude(), 1, 1e-5);
    EXPECT_LT(contact->normal.x, 0);
}

TEST_F(SweptCircle, KissAlongAVerticalWallOncePerBallUpdate)
{
    // The ball is 5.995 from the wall and moves parallel to it. Such a kiss reports time 0 and
    // leaves the position as it is, without moving it out to 94; it also clears the flag, so the
    // same call then finds nothing.
    const VaskVector2 pos(94.005f, 100);
    std::optional<Contact> first = Check(*mWall.get(), pos, {0, 2}, 6);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->time, 0);
    EXPECT_EQ(first->pos, pos);
    EXPECT_EQ(first->surfaceVel, VaskVector2());
    EXPECT_FALSE(Line::mAllowKissCollision);
    EXPECT_FALSE(Check(*mWall.get(), pos, {0, 2}, 6));
}

TEST_F(SweptCircle, EachTestTakesOnlyContactsStrictlyBeforeTheTimeLeft)
{
    // Straight down onto the first end point: the edge and the end point meet the ball at the
    // same moment; the edge, tried first, wins, so the surface velocity is the edge's.
    mFloor->SetVelocity(0, -1);
    VaskVector2 pos, normal, surface;
    float edgeTime = 1;
    ASSERT_TRUE(mFloor->CheckEdgeTimeCollision({0, 80}, {0, 20}, 6, pos, normal, surface, edgeTime));
    // The edge's time becomes the limit for the end point test, so an equal time is no longer
    // early enough and the value stays unchanged.
    float vertexTime = edgeTime;
    EXPECT_FALSE(
        mFloor->CheckVertexTimeCollision({0, 80}, {0, 20}, 6, vertexTime, pos, 0, 100, normal, surface));
    EXPECT_EQ(vertexTime, edgeTime);

    std::optional<Contact> contact = Check(*mFloor.get(), {0, 80}, {0, 20}, 6);
    ASSERT_TRUE(contact);
    EXPECT_LE(contact->time, edgeTime);
    EXPECT_NEAR(contact->surfaceVel.y, -1, 1e-6); // n (0, -1) times (velocity . n) = 1
}

TEST_F(SweptCircle, ZeroLengthSegmentReportsNothing)
{
    SmartPtr<Line> point = new Line(50, 50, 50, 50);
    // Without a length there is no direction, so the normal stays zero. The ball at (50, 47)
    // overlaps the point by 3, yet it gets no contact at rest or moving.
    EXPECT_TRUE(point->IsDegenerate());
    EXPECT_EQ(point->mNormal, VaskVector2());
    for (VaskVector2 vel : {VaskVector2(0, 0), VaskVector2(0, 3), VaskVector2(1, 1)})
        EXPECT_FALSE(Check(*point.get(), {50, 47}, vel, 6)) << vel.x << "," << vel.y;
}

TEST(LineCircle, CrossingsOfTheOutline)
{
    SmartPtr<Line> line = new Line(0, 0, 10, 0);
    VaskVector2 first, second;
    // The crossing nearer the second end comes first, 7 before 3. With the centre on the first
    // end, the crossing at -2 is off the segment, so only 2 counts. Either output may be null.
    EXPECT_EQ(line->CircleIntersect(5, 0, 2, &first, &second), 2);
    EXPECT_FLOAT_EQ(first.x, 7);
    EXPECT_FLOAT_EQ(second.x, 3);
    EXPECT_EQ(line->CircleIntersect(0, 0, 2, &first, nullptr), 1);
    EXPECT_FLOAT_EQ(first.x, 2);
    EXPECT_EQ(line->CircleIntersect(5, 0, 20, nullptr, nullptr), 0); // the segment lies inside
    EXPECT_EQ(line->CircleIntersect(5, 3, 2, nullptr, nullptr), 0);
    EXPECT_EQ(line->CircleIntersect(5, 2, 2, nullptr, nullptr), 2); // a tangent counts twice
}

class LineRecord : public VaskTest::FieldObjectTest
{
};

TEST_F(LineRecord, LevelFileLayoutAndRoundTrips)
{
    SmartPtr<PhysObj> line = new Line(1, 2, 3, 4);
    Bytes bytes =
        VaskTest::WriteRecord(87, 1, [&](DataSync& s) { DataSync_SyncSmartPtrFactory<PhysObj>(s, line); });
    // The 13 bytes compared below leave 16, room for the four end coordinates as floats.
    ASSERT_EQ(bytes.size(), 29u);
    EXPECT_EQ(VaskTest::Hex(Bytes(bytes.begin(), bytes.begin() + 13)),
              "01 00 00 00 02 00 00 00 E0 00 00 40 00");

    Line* moving = static_cast<Line*>(line.get());
    moving->mOneSided = true;
    moving->SetVelocity(0.5f, -2);
    for (int syncType : {0, 1, 3})
    {
        Bytes written = VaskTest::WriteRecord(
            87, syncType, [&](DataSync& s) { DataSync_SyncSmartPtrFactory<PhysObj>(s, line); });
        SmartPtr<PhysObj> read;
        ASSERT_TRUE(VaskTest::ReadRecord(
            written, 87, syncType, [&](DataSync& s) { DataSync_SyncSmartPtrFactory<PhysObj>(s, read); }));
        ASSERT_EQ(read->GetClass(), 2);
        Line* copy = static_cast<Line*>(read.get());
        EXPECT_EQ(copy->mVelY, -2);
        EXPECT_TRUE(copy->mOneSided);
        EXPECT_EQ(copy->mNormal, moving->mNormal);
        EXPECT_EQ(copy->mRight, 3);
        EXPECT_EQ(VaskTest::WriteRecord(87, syncType,
                                        [&](DataSync& s) { DataSync_SyncSmartPtrFactory<PhysObj>(s, read); }),
                  written)
            << syncType;
        VaskTest::ExpectEveryCutThrows(written, 87, syncType,
                                       [](DataSync& s)
                                       {
                                           // A new pointer for each cut keeps a half-read object
                                           // from reaching the next attempt.
                                           SmartPtr<PhysObj> obj;
                                           DataSync_SyncSmartPtrFactory<PhysObj>(s, obj);
                                       });
    }
}

TEST_F(LineRecord, TheOpponentsCopyKeepsTheStoredNormal)
{
    // The ends give a direction of (0.6, 0.8) and thus a normal of (-0.8, 0.6), so the opposite
    // normal set here can only come from the record. The second read goes into the same object
    // with sync type 0 and must replace it.
    SmartPtr<Line> line = new Line(0, 0, 3, 4);
    line->mNormal = VaskVector2(0.6f, -0.8f); // not what Init would make of the ends
    Bytes bytes = VaskTest::WriteRecord(87, 3, [&](DataSync& s) { line->SyncState(s); });
    SmartPtr<Line> read = new Line();
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 3, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_EQ(read->mNormal, VaskVector2(0.6f, -0.8f));
    ASSERT_TRUE(VaskTest::ReadRecord(VaskTest::WriteRecord(87, 0, [&](DataSync& s) { line->SyncState(s); }),
                                     87, 0, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_NEAR(read->mNormal.x, -0.8f, 1e-6); // rebuilt from the ends
}

} // namespace
