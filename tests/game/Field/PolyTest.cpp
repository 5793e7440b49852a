/*
 * Tests the polygon object from building an outline to saving it. MakeOutline and its two shapes
 * supply the polygons, and Check runs one moving ball against them and returns what CheckCollision
 * wrote. The plain tests cover geometry, contacts, lazy moves and the timers that advance with
 * each Update call. PolyPlay adds a log of sounds and bubbles; PolyRecord writes polygons to
 * bytes, reads them back and feeds in damaged records. The sync type is a static of PhysObj, so
 * the record tests use a fixture that resets it.
 */
#include "game/Field/Poly.h"

#include "framework/core/MTRand.h"
#include "game/Field/EditVal.h"
#include "tests/game/Field/FieldEffectsFake.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

constexpr float kPi = 3.1415927f;

// Corners are offsets from the centre: with centre (100, 100), corner (-20, -20) becomes an edge
// end at (80, 80). The centre is therefore set before the first AddPoint, and Close comes last to
// join the ends.
SmartPtr<Poly> MakeOutline(std::initializer_list<VaskVector2> corners, float cx = 0, float cy = 0)
{
    SmartPtr<Poly> poly = new Poly();
    poly->mCenterX = cx;
    poly->mCenterY = cy;
    for (const VaskVector2& c : corners)
        poly->AddPoint(c.x, c.y);
    poly->Close();
    return poly;
}

// A 40 x 40 square around (100, 100). Corners go anticlockwise on the screen (the order of
// InitFromRect), so the edge normals face out.
SmartPtr<Poly> MakeSquare()
{
    return MakeOutline({{-20, -20}, {-20, 20}, {20, 20}, {20, -20}}, 100, 100);
}

// A U open at the top: arms 10 wide from x 0 to 10 and 30 to 40, joined below y 30.
SmartPtr<Poly> MakeNotch()
{
    return MakeOutline({{0, 0}, {0, 40}, {40, 40}, {40, 0}, {30, 0}, {30, 30}, {10, 30}, {10, 0}});
}

// Results of one collision query. A time of 0 means the ball was already in contact when the step
// began.
struct Contact
{
    bool hit = false;
    float time = 1;
    VaskVector2 pos, normal, surface, spin;
};

// Every query gets a fresh Contact, so nothing carries over from an earlier one. With the default
// radius of 6, a ball resting on an edge at y 80 has its centre at y 74.
Contact Check(Poly& poly, VaskVector2 pos, VaskVector2 vel, float radius = 6)
{
    Contact c;
    c.hit = poly.CheckCollision(pos, vel, radius, c.time, c.pos, c.normal, c.surface, c.spin);
    return c;
}

TEST(Poly, ClosingAnOutline)
{
    // (3, 4) lies 5 units from the first corner. Close merges the two instead of adding a tiny
    // edge, so the start moves to (3, 4) and four corners give three edges.
    SmartPtr<Poly> near = MakeOutline({{0, 0}, {50, 0}, {50, 50}, {3, 4}});
    EXPECT_EQ(near->mLines.size(), 3u);
    EXPECT_EQ(near->mPoints.front(), VaskVector2(3, 4));
    EXPECT_TRUE(near->mClosed);

    // (50, 50) is about 70 units from the start, too far to merge, so Close adds the third edge
    // and repeats the first corner at the end of mPoints.
    SmartPtr<Poly> far = MakeOutline({{0, 0}, {50, 0}, {50, 50}});
    EXPECT_EQ(far->mLines.size(), 3u);
    EXPECT_EQ(far->mPoints.back(), VaskVector2(0, 0));

    SmartPtr<Poly> one = MakeOutline({{5, 5}});
    EXPECT_TRUE(one->mLines.empty());
    EXPECT_FALSE(Check(*one.get(), {5, 5}, {0, 1}).hit);
    EXPECT_FALSE(one->PointInside(5, 5));
}

TEST(Poly, RectangleOutline)
{
    SmartPtr<Poly> rect = new Poly();
    // The size counts both border units: 101 by 51 spans 100 by 50, so x runs from 10 to 110, y
    // from 20 to 70, and the centre is (60, 45).
    rect->InitFromRect(10, 20, 101, 51);
    EXPECT_EQ(rect->mCenterX, 60);
    EXPECT_EQ(rect->mCenterY, 45);
    TRect<double> r;
    ASSERT_TRUE(rect->GetStandardRectF(r));
    EXPECT_EQ(r.mX, 10);
    EXPECT_EQ(r.mY, 20);
    EXPECT_EQ(r.mWidth, 100);
    EXPECT_EQ(r.mHeight, 50);
    EXPECT_TRUE(rect->mConvex);
    EXPECT_TRUE(rect->PointInside(60, 45));
    EXPECT_FALSE(rect->PointInside(5, 45));

    rect->SetRotation(2 * kPi + 0.5f);
    EXPECT_NEAR(rect->mRotation, 0.5f, 1e-5);
    EXPECT_FALSE(rect->GetStandardRectF(r));
}

TEST(Poly, ConvexAndOpenOutlines)
{
    EXPECT_TRUE(MakeSquare()->mConvex);
    SmartPtr<Poly> notch = MakeNotch();
    EXPECT_FALSE(notch->mConvex);
    EXPECT_TRUE(notch->mClosed);
    SmartPtr<Poly> open = new Poly();
    for (VaskVector2 p : {VaskVector2(0, 0), VaskVector2(40, 0), VaskVector2(40, 40)})
        open->AddPoint(p.x, p.y);
    // InitFromPoints, unlike Close, does not join the ends. An open outline is never convex here,
    // although its corners turn only one way.
    open->InitFromPoints();
    EXPECT_FALSE(open->mClosed);
    EXPECT_FALSE(open->mConvex);
}

TEST(Poly, MovesAreLazyUntilTheEdgesAreNeeded)
{
    SmartPtr<Poly> square = MakeSquare();
    square->SetPos(300, 100);
    EXPECT_EQ(square->mLeft, 280);         // the box follows at once
    EXPECT_EQ(square->mLines[0]->mX1, 80); // the edges wait
    // The ball's lower side moves from y 79 to 81, across the top edge at 80. It can only hit at x
    // 300 if CheckCollision first brings the waiting edges up to date.
    EXPECT_TRUE(Check(*square.get(), {300, 73}, {0, 2}).hit);
    EXPECT_EQ(square->mLines[0]->mX1, 280);
}

TEST(Poly, InsidePushOnlyForClosedDirectionOneOutlines)
{
    // Deep inside, touching no edge: pushed out through the nearest (top) edge at time 0.
    SmartPtr<Poly> square = MakeSquare();
    // The centre is 10 below the top edge at y 80, more than the radius, so no edge reports a
    // contact and only the inside test finds the ball. The push sets the centre to 80 - 6 = 74.
    Contact inside = Check(*square.get(), {100, 90}, {0, 0}, 6);
    ASSERT_TRUE(inside.hit);
    EXPECT_EQ(inside.time, 0);
    EXPECT_NEAR(inside.pos.y, 74, 1e-4);
    EXPECT_NEAR(inside.normal.y, -1, 1e-6);

    for (int dir : {0, -1})
    {
        SmartPtr<Poly> other = MakeSquare();
        other->SetNormalDir(dir);
        EXPECT_FALSE(Check(*other.get(), {100, 90}, {0, 0}, 6).hit) << dir;
    }

    // Non-convex outlines use the crossing count: inside the notch's arm, pushed out.
    SmartPtr<Poly> notch = MakeNotch();
    // The arm's left side is 4 away and its right side, at x 10, is 6 away. The nearer one wins,
    // and the centre lands at 0 - 2 = -2.
    Contact arm = Check(*notch.get(), {4, 15}, {0, 0}, 2);
    ASSERT_TRUE(arm.hit);
    EXPECT_NEAR(arm.pos.x, -2, 1e-4);                           // out through the nearest (left) side
    EXPECT_FALSE(Check(*notch.get(), {20, 15}, {0, 0}, 2).hit); // in the notch: outside

    // An edge already reporting time 0 is not pushed again.
    Contact overlap = Check(*square.get(), {100, 84}, {0, 0}, 6);
    ASSERT_TRUE(overlap.hit);
    EXPECT_EQ(overlap.time, 0);
    EXPECT_NEAR(overlap.pos.y, 74, 1e-4); // the edge's own push: 6 from the top edge
}

TEST(Poly, ZeroLengthEdgesStayOutOfThePush)
{
    // A one-unit-wide rectangle: both vertical edges have length zero.
    SmartPtr<Poly> sliver = new Poly();
    // A size of 1 by 201 spans 0 by 200, so the top and bottom edges shrink to points while the
    // two long edges coincide at x 100.
    sliver->InitFromRect(100, 0, 1, 201);
    ASSERT_EQ(sliver->mLines.size(), 4u);
    for (VaskVector2 pos : {VaskVector2(100, 100), VaskVector2(103, 50), VaskVector2(97, 150)})
    {
        Contact c = Check(*sliver.get(), pos, {0, 1});
        ASSERT_TRUE(c.hit); // the long edges still push the ball off the sliver
        // Dividing by a zero edge length would give NaN and spread into the position. Whichever
        // side the ball starts on, it must end one radius, 6, from x 100.
        EXPECT_FALSE(std::isnan(c.pos.x) || std::isnan(c.pos.y));
        EXPECT_NEAR(c.normal.Magnitude(), 1, 1e-5);
        EXPECT_NEAR(std::fabs(c.pos.x - 100), 6, 1e-3);
    }
}

TEST(Poly, TurningPolygonsAddSpin)
{
    SmartPtr<Poly> square = MakeSquare();
    square->mRotationVel = 0.1f;
    Contact c = Check(*square.get(), {100, 70}, {0, 10});
    ASSERT_TRUE(c.hit);
    // Spin is the contact position's offset from the centre, turned by a quarter and scaled by the
    // turn speed. A position 26 above the centre, for example, gives spin.x = -26 * 0.1 = -2.6.
    EXPECT_NEAR(c.spin.x, (c.pos.y - 100) * 0.1f, 1e-5);
    EXPECT_NEAR(c.spin.y, -(c.pos.x - 100) * 0.1f, 1e-5);
}

TEST(Poly, PathTurnsAreRecordedTheShortWay)
{
    SmartPtr<Poly> square = MakeSquare();
    square->mMover = new Mover();
    square->mMover->SetPos(100, 100);
    // The polygon still stands at 0 degrees, so the step to 350 is recorded as -10, not +350.
    // Otherwise a contact during this step would pick up a huge spin.
    square->mMover->mRotation = 350 * kPi / 180;
    square->Update();
    EXPECT_NEAR(square->mRotationVel, -10 * kPi / 180, 1e-5);
    EXPECT_EQ(square->mDrawAngle, square->mRotation);
    EXPECT_TRUE(square->mRotationPending);
    EXPECT_FALSE(square->mRotationStopped);
    // The mover's angle is unchanged since the last step, so this update zeroes the turn speed; a
    // polygon at rest must not go on adding spin.
    square->Update();
    EXPECT_TRUE(square->mRotationStopped);
    EXPECT_EQ(square->mRotationVel, 0);
}

TEST(Poly, SwitchingOffShrinksAndOnGrows)
{
    SmartPtr<Poly> square = MakeSquare();
    // Collisions end at once, but the polygon stays visible while it shrinks and is hidden only by
    // the 20th update.
    square->SetActiveWithGrowAnim(false);
    EXPECT_FALSE(square->IsCollidable());
    EXPECT_TRUE(square->IsVisible());
    for (int i = 0; i < 19; ++i)
        square->Update();
    EXPECT_TRUE(square->IsVisible());
    square->Update();
    EXPECT_FALSE(square->IsVisible());

    square->mGrowType |= Poly::kGrowFlash;
    square->SetActiveWithGrowAnim(true);
    EXPECT_TRUE(square->IsVisible() && square->IsCollidable());
    EXPECT_EQ(square->mGrowTimer, 20);
    for (int i = 0; i < 20; ++i)
        square->Update();
    EXPECT_EQ(square->mGrowTimer, 0);
    EXPECT_EQ(square->mFlashTimer, 99);
}

class PolyPlay : public VaskTest::FieldObjectTest
{
  protected:
    // gtest builds a new fixture for each test, so the log starts empty. It keeps its entries as
    // text, in the order they happened.
    VaskTest::RecordingEffects mEffects;
};

TEST_F(PolyPlay, MoveToggleTravelsAndTurnsBeforeArriving)
{
    SmartPtr<Poly> flipper = MakeSquare();
    flipper->mLogic = "movetoggle";
    flipper->mImageDX = 4;
    flipper->mMover = new Mover();
    flipper->mMover->mType = 2;
    flipper->mMover->mRadius = 50;
    flipper->mMover->SetPos(100, 100);
    // A hit starts a trip of 100 steps only while the polygon stands still, so the test begins
    // from rest.
    flipper->mMoving = false;

    flipper->NotifyCollision(nullptr);
    EXPECT_TRUE(flipper->IsMoving());
    EXPECT_EQ(flipper->mMoveTimer, 100);
    EXPECT_FALSE(flipper->mImageMirror);
    ASSERT_FALSE(mEffects.mLog.empty());
    EXPECT_EQ(mEffects.mLog.front().rfind("sound ", 0), 0u);

    flipper->NotifyCollision(nullptr); // travelling: nothing
    for (int i = 0; i < 60; ++i)
        flipper->Update();
    EXPECT_TRUE(flipper->mImageMirror); // turned with 40 steps left
    // The picture's offset changes sign together with the mirror flag, from 4 to -4.
    EXPECT_EQ(flipper->mImageDX, -4);
    for (int i = 0; i < 40; ++i)
        flipper->Update();
    EXPECT_FALSE(flipper->IsMoving());
    EXPECT_EQ(flipper->mMoveUpdateCnt, 100);

    // Half way along: hit again, it goes back to the start, leaving mirrored.
    flipper->NotifyCollision(nullptr);
    EXPECT_TRUE(flipper->mImageMirror);
    EXPECT_EQ(flipper->mMoveTimer, 100);
}

TEST_F(PolyPlay, BubblesAreDeterministicAndSpareFlagSilencesThem)
{
    SmartPtr<Poly> square = MakeSquare();
    // Bubbles draw on the shared generator, so the same seed must give the same log, down to
    // count, places and delays.
    gCommonMTRand.SRand(4357);
    square->AddBubbles(7);
    const std::vector<std::string> first = mEffects.mLog;
    ASSERT_GE(first.size(), 5u); // the sound, then 2 to 4 bubbles with their delays
    ASSERT_LE(first.size(), 9u);
    EXPECT_EQ(first[0], "sound 7 30");
    // After the sound come pairs of a bubble and its frame: 2 to 4 bubbles make 5 to 9 entries.
    // Frames from -19 to 0 are the delays.
    for (size_t i = 1; i + 1 < first.size(); i += 2)
    {
        int x = 0, y = 0, frame = 1;
        ASSERT_EQ(std::sscanf(first[i].c_str(), "bubble %d %d", &x, &y), 2);
        ASSERT_EQ(std::sscanf(first[i + 1].c_str(), "frame %d", &frame), 1);
        EXPECT_LE(std::abs(x - 80), 10); // the leading (left) side
        EXPECT_LE(std::abs(y - 100), 10);
        EXPECT_TRUE(frame <= 0 && frame > -20) << frame;
    }
    mEffects.mLog.clear();
    gCommonMTRand.SRand(4357);
    square->AddBubbles(7);
    EXPECT_EQ(mEffects.mLog, first);

    mEffects.mLog.clear();
    square->mSpareFlag = true;
    square->AddBubbles(7);
    EXPECT_TRUE(mEffects.mLog.empty());
}

TEST(PolyProperties, Keys)
{
    SmartPtr<Poly> rect = new Poly();
    rect->InitFromRect(300, 80, 41, 41); // centre (320, 100)
    auto set = [&](const char* key, double value)
    {
        EditVal v(value);
        return rect->EditGetSetVal(key, v, true, false);
    };
    // The key takes degrees: 450 loses a full turn and is stored as 90 degrees, pi / 2.
    ASSERT_TRUE(set("poly_rotation", 450));
    EXPECT_NEAR(rect->mRotation, kPi / 2, 1e-5);
    // Back to 0, because GetStandardRectF refuses a rotated outline and the width check below
    // needs it.
    ASSERT_TRUE(set("poly_rotation", 0));

    ASSERT_TRUE(set("physobj_align", 0x31));
    EXPECT_EQ(rect->GetXPos(), 20);
    EXPECT_EQ(rect->GetYPos(), 460);

    // The span is the size less 1, which would be -0.5 here; it stops at 0, and the centre stays
    // put.
    ASSERT_TRUE(set("poly_width", 0.5));
    TRect<double> r;
    ASSERT_TRUE(rect->GetStandardRectF(r));
    EXPECT_EQ(r.mWidth, 0);
    EXPECT_EQ(rect->GetXPos(), 20);

    ASSERT_TRUE(set("poly_normaldir", 5));
    EXPECT_EQ(rect->mNormalDir, 1);
    // 5 was limited to 1, while -0.7 becomes 0 rather than -1. Direction 0 also makes the edges
    // two-sided.
    ASSERT_TRUE(set("poly_normaldir", -0.7));
    EXPECT_EQ(rect->mNormalDir, 0);
    EXPECT_FALSE(rect->mLines[0]->mOneSided);

    SmartPtr<Poly> shape = MakeSquare();
    EditVal untouched(3.0);
    // A refused key must leave the caller's value as it was.
    EXPECT_FALSE(shape->EditGetSetVal("poly_width", untouched, false, false));
    EXPECT_EQ(untouched.ToNum(), 3.0);

    shape->SetRotation(1.0f);
    EditVal type(2.0);
    // The mover takes over the polygon's angle. Update follows the mover's angle, so one starting
    // at 0 would turn the polygon back.
    ASSERT_TRUE(shape->EditGetSetVal("mover_type", type, true, false));
    EXPECT_EQ(shape->mMover->mRotation, 1.0f);
}

// --- Records ---

class PolyRecord : public VaskTest::FieldObjectTest
{
};

void SyncObj(DataSync& s, SmartPtr<PhysObj>& obj)
{
    DataSync_SyncSmartPtrFactory<PhysObj>(s, obj);
}

TEST_F(PolyRecord, StaticPolygonInALevelFile)
{
    SmartPtr<PhysObj> poly = MakeOutline({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 10, 20).get();
    Bytes bytes = VaskTest::WriteRecord(87, 1, [&](DataSync& s) { SyncObj(s, poly); });
    // 26 bytes up to and including the corner count, then 5 corners of 8 bytes: 26 + 40 = 66. The
    // fifth corner is the first one repeated by Close.
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(VaskTest::Hex(Bytes(bytes.begin(), bytes.begin() + 26)),
              "01 00 00 00 03 00 00 00 E0 00 00 40 10 08 00 00 20 41 00 00 A0 41 05 00 00 00");
}

TEST_F(PolyRecord, RoundTripsAtEverySyncType)
{
    SmartPtr<Poly> poly = MakeOutline({{-10, -10}, {30, -5}, {25, 20}, {-15, 15}}, 200, 300);
    poly->mImageMirror = true;
    poly->mGrowTimer = 7;
    poly->mGrowType = 0x1003;
    // 300 does not fit in one byte, so a field stored too narrowly would fail the round trip.
    poly->mFlashTimer = 300;
    poly->SetNormalDir(0);
    poly->SetScale(1.5f);
    SmartPtr<Poly> moving = MakeSquare();
    moving->mMover = new Mover();
    moving->mMover->mType = 8;
    moving->mMover->SetPos(100, 100);
    moving->Update();
    moving->Update();
    for (SmartPtr<Poly> original : {poly, moving})
        for (int syncType : {0, 1, 3})
        {
            SmartPtr<PhysObj> obj = original.get();
            Bytes bytes = VaskTest::WriteRecord(87, syncType, [&](DataSync& s) { SyncObj(s, obj); });
            SmartPtr<PhysObj> read;
            ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, syncType, [&](DataSync& s) { SyncObj(s, read); }));
            ASSERT_EQ(read->GetClass(), 3);
            Poly* copy = static_cast<Poly*>(read.get());
            EXPECT_EQ(copy->mLines.size(), original->mLines.size());
            EXPECT_EQ(copy->mCenterX, original->mCenterX);
            EXPECT_EQ(copy->mRotation, original->mRotation);
            EXPECT_EQ(copy->mNormalDir, original->mNormalDir);
            EXPECT_EQ(copy->mScale, syncType == 1 ? original->mScale : 1.0f);
            // Writing the copy again and comparing bytes also covers the recorded fields that have
            // no check of their own.
            EXPECT_EQ(VaskTest::WriteRecord(87, syncType, [&](DataSync& s) { SyncObj(s, read); }), bytes)
                << "sync type " << syncType;
            VaskTest::ExpectEveryCutThrows(bytes, 87, syncType,
                                           [](DataSync& s)
                                           {
                                               SmartPtr<PhysObj> o;
                                               SyncObj(s, o);
                                           });
        }
}

TEST_F(PolyRecord, BadOutlinesAreRefused)
{
    const Bytes head = {1, 0, 0, 0, 3, 0, 0, 0, 0xE0, 0, 0, 0x40, 0x10, 0x08, 0, 0, 0, 0, 0, 0, 0, 0};
    auto withCount = [&](uint32_t count)
    {
        Bytes b = head;
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(count >> (8 * i)));
        // 64 bytes hold 8 corners, one fewer than the count of 9 claims.
        b.resize(b.size() + 64, 0);
        return b;
    };
    SmartPtr<PhysObj> obj;
    EXPECT_THROW(VaskTest::ReadRecord(withCount(100001), 87, 1, [&](DataSync& s) { SyncObj(s, obj); }),
                 DataReaderException);
    EXPECT_THROW(VaskTest::ReadRecord(withCount(9), 87, 1, [&](DataSync& s) { SyncObj(s, obj); }),
                 DataReaderException); // 9 corners need 72 bytes

    // A path flagged in the polygon's bits but absent from the base record.
    Bytes noMover = head;
    noMover[12] = 0x00;
    EXPECT_THROW(VaskTest::ReadRecord(noMover, 87, 1, [&](DataSync& s) { SyncObj(s, obj); }),
                 DataReaderException);
}

TEST_F(PolyRecord, CloneEdgesMustBeSegments)
{
    // The opponent's copy stores edges as references; one that names a polygon is refused.
    SmartPtr<Poly> poly = MakeSquare();
    SmartPtr<PhysObj> obj = poly.get();
    Bytes bytes = VaskTest::WriteRecord(87, 3, [&](DataSync& s) { SyncObj(s, obj); });
    // The first edge reference (1, then its record) follows the edge count; point it at id 3,
    // the polygon itself.
    const size_t edgeCount = bytes.size() - 4 * (4 + 4 + 1 + 16 + 16 + 1) - 4;
    ASSERT_EQ(bytes[edgeCount], 4);
    ASSERT_EQ(bytes[edgeCount + 4], 1);
    Bytes bad(bytes.begin(), bytes.begin() + static_cast<long>(edgeCount) + 4);
    bad.insert(bad.end(), {3, 0, 0, 0});
    SmartPtr<PhysObj> read;
    EXPECT_THROW(VaskTest::ReadRecord(bad, 87, 3, [&](DataSync& s) { SyncObj(s, read); }),
                 DataReaderException);
    // An edge count that does not match the corners.
    Bytes missing(bytes.begin(), bytes.begin() + static_cast<long>(edgeCount));
    missing.insert(missing.end(), {0, 0, 0, 0});
    EXPECT_THROW(VaskTest::ReadRecord(missing, 87, 3, [&](DataSync& s) { SyncObj(s, read); }),
                 DataReaderException);
}

} // namespace
