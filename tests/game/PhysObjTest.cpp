/*
 * Exercises the base field object through its state, its named editor properties and its saved
 * bytes. Motion and property tests mostly use Box, whose place and velocity can be set and read
 * directly. Record tests write an object at a chosen stream version and sync type, read the bytes
 * into another object, and compare fields or the bytes written again. Image tests install a cache
 * and one level image, then look at which paths a name leads to.
 */
#include "game/Field/PhysObj.h"
#include "game/Field/Ball.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/EditVal.h"
#include "game/ui/ImageMgr.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

// A field object with a place: a 40 x 40 box around its centre, counting rir changes.
class Box : public PhysObj
{
  public:
    // The qualified call names the version that a virtual call would reach from this constructor
    // anyway. Box(100, 100) gets edges at 80 and 120 both ways.
    Box(float x, float y) { Box::SetPos(x, y); }
    void SetPos(float x, float y) override
    {
        mLeft = x - 20;
        mRight = x + 20;
        mTop = y - 20;
        mBottom = y + 20;
    }
    // Keeps the last velocity it was handed, so a test can check what a motion step reports.
    void SetVelocity(float vx, float vy) override
    {
        mVX = vx;
        mVY = vy;
    }
    // Counts calls, not changes of state: creating a record and then retyping it adds two to the
    // same counter.
    void RirChangedHook(bool isRir) override { (isRir ? mRirOn : mRirOff)++; }

    float mVX = 0, mVY = 0;
    int mRirOn = 0, mRirOff = 0;
};

class PhysObjTest : public VaskTest::FieldObjectTest
{
  protected:
    // The third argument chooses writing or reading, and the fourth is the keep option. A refused
    // read fails the test but does not stop it, so the caller still receives a number.
    static double Get(PhysObj& obj, const char* key)
    {
        EditVal value(0.0);
        EXPECT_TRUE(obj.EditGetSetVal(key, value, false, false)) << key;
        return value.ToNum();
    }
    // Hands the result back instead of checking it, because a test may expect a property to be
    // refused.
    static bool Set(PhysObj& obj, const char* key, double num)
    {
        EditVal value(num);
        return obj.EditGetSetVal(key, value, true, false);
    }
};

TEST_F(PhysObjTest, NewObjectDefaultsAndGeometry)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    EXPECT_TRUE(obj->IsCollidable() && obj->IsVisible() && obj->IsMoving());
    EXPECT_FALSE(obj->IsBackground());
    EXPECT_TRUE(obj->mDrawShadow);
    EXPECT_EQ(obj->mOutlineColor, 0xFFFFFFu);
    EXPECT_EQ(obj->mMover.get(), nullptr);
    EXPECT_EQ(obj->mRirInfo.get(), nullptr);
    EXPECT_EQ(obj->GetTypeFlags(), 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000);
    // Sort ids follow creation order, so no other object may be created between these two.
    SmartPtr<PhysObj> next = new PhysObj();
    EXPECT_EQ(next->mSortId, obj->mSortId + 1);

    obj->SetIsRir(true);
    // SetIsRir has to come first, since a new object has no record to write through. In the flags
    // expected below, 0x1000, 0x8000 and 0x10000 give way to 0x1, 0x8 and 0x10, while 0x20, 0x40
    // and 0x80 are added without a high bit leaving.
    obj->mRirInfo->mVariable = false;
    obj->mRirInfo->mCrumble = true;
    obj->mSound = 3;
    obj->SetActive(false);
    obj->mBaseObj = true;
    EXPECT_EQ(obj->GetTypeFlags(), 0x1 | 0x2000 | 0x4000 | 0x8 | 0x10 | 0x20000 | 0x20 | 0x40 | 0x80);

    obj->mLeft = 10, obj->mTop = 20, obj->mRight = 30, obj->mBottom = 40;
    // The box 10..30 by 20..40 becomes 13..33 by 18..38, which puts its centre at (23, 28). The
    // checks below use the new right edge 33 and bottom edge 38.
    obj->Translate(3, -2);
    EXPECT_EQ(obj->mLeft, 13);
    EXPECT_EQ(obj->mBottom, 38);
    EXPECT_EQ(obj->GetXPos(), 23);
    EXPECT_EQ(obj->GetYPos(), 28);
    EXPECT_TRUE(obj->CheckRectCollision(33, 38, 50, 50)); // touching corners count
    EXPECT_FALSE(obj->CheckRectCollision(33.01f, 0, 50, 50));
    EXPECT_TRUE(obj->EditContains(13, 18, false));
}

TEST_F(PhysObjTest, DeactivateTimerSwitchesOffInItsFourthStep)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mDeactivateTimer = 4;
    for (int i = 0; i < 3; ++i)
    {
        obj->Update();
        EXPECT_TRUE(obj->IsVisible()) << i;
    }
    // The fourth update must do the switching, and it takes away visibility and collision
    // together.
    obj->Update();
    EXPECT_FALSE(obj->IsVisible());
    EXPECT_FALSE(obj->IsCollidable());
}

TEST_F(PhysObjTest, MovingAlongAPath)
{
    SmartPtr<Box> box = new Box(100, 100);
    // Setting a type on an object without a path creates one based at the object's place, here
    // (100, 100). The radius is then set on that path.
    ASSERT_TRUE(Set(*box.get(), "mover_type", 2));
    ASSERT_TRUE(Set(*box.get(), "mover_radius", 50));
    box->Update();
    // One step raises the count, puts the object on the path's current point and reports the
    // distance covered as its velocity.
    EXPECT_EQ(box->mMoveUpdateCnt, 1);
    EXPECT_NEAR(box->GetXPos(), box->mMover->mCurX, 1e-6);
    EXPECT_NEAR(box->mVX, box->mMover->mCurX - 100, 1e-4); // the path started at its base point
    EXPECT_FLOAT_EQ(box->GetOrigX(), 100);

    // Slow motion places the object between steps without moving the count or the path.
    const float pathX = box->mMover->mCurX;
    box->UpdateSlowMo(0.5f);
    EXPECT_EQ(box->mMoveUpdateCnt, 1);
    EXPECT_EQ(box->mMover->mCurX, pathX);

    // Count 1 plus 99 steps is step 100, where x is 50: one radius left of the base at 100.
    // Looking ahead must leave the path's current point alone, as the next check shows.
    EXPECT_NEAR(box->GetFutureX(99), 50, 1e-3);
    EXPECT_EQ(box->mMover->mCurX, pathX);

    // A parked object keeps its count.
    box->mMoving = false;
    box->Update();
    EXPECT_EQ(box->mMoveUpdateCnt, 1);
    // For a parked object the future place is the present one, even 99 steps ahead.
    EXPECT_EQ(box->GetFutureX(99), box->GetXPos());
}

TEST_F(PhysObjTest, MovingToAPhase)
{
    struct Case
    {
        // Part of a 200-step cycle: 0.5 means count 100 and 0.25 means count 50. The sign matters
        // when the object is already at that phase: a negative fraction runs a whole cycle, a
        // positive one does nothing.
        float fraction;
        // When true, the count is set straight to the phase, leaving no timer and no motion.
        bool now;
        int count; // the object's count before
        bool moving;
        // Steps left to run before the object parks itself; 0 when no run is pending.
        int timer;
        int countAfter;
    };
    const Case cases[] = {
        {0.5f, false, 0, true, 100, 0},      // runs 100 steps, then parks
        {-0.5f, false, 100, true, 200, 100}, // already there: a whole cycle
        {0.5f, false, 100, false, 0, 100},   // already there: nothing changes
        {0.25f, true, 0, false, 0, 50},      // jumps at once
    };
    for (const Case& c : cases)
    {
        SmartPtr<Box> box = new Box(0, 0);
        box->mMover = new Mover();
        // Only the type is set, so the expected counts rest on the mover's default time, which
        // makes a cycle 200 steps long.
        box->mMover->mType = 3;
        // Starts parked, so a true result can only come from SetMovingPercent.
        box->mMoving = false;
        box->mMoveUpdateCnt = c.count;
        box->SetMovingPercent(c.fraction, c.now);
        EXPECT_EQ(box->mMoving, c.moving) << c.fraction;
        EXPECT_EQ(box->mMoveTimer, c.timer) << c.fraction;
        EXPECT_EQ(box->mMoveUpdateCnt, c.countAfter) << c.fraction;
    }

    // Plays the table's first row to its end: the timer of 100 runs out after 100 updates, and the
    // object stops with its count exactly on the phase.
    SmartPtr<Box> box = new Box(0, 0);
    box->mMover = new Mover();
    box->mMover->mType = 3;
    box->SetMovingPercent(0.5f, false);
    for (int i = 0; i < 100; ++i)
        box->Update();
    EXPECT_FALSE(box->IsMoving());
    EXPECT_EQ(box->mMoveUpdateCnt, 100);

    // Without a path there is no phase to move to, so the request leaves the timer at 0.
    SmartPtr<PhysObj> still = new PhysObj();
    still->SetMovingPercent(0.5f, false);
    EXPECT_EQ(still->mMoveTimer, 0);
}

TEST_F(PhysObjTest, RirPropertiesCreateRetypeAndRemoveTheRecord)
{
    SmartPtr<Box> box = new Box(0, 0);
    // Reading a property of a record that does not exist is refused and must leave the caller's
    // value as it was; 9 would show an overwrite.
    EditVal untouched(9.0);
    EXPECT_FALSE(box->EditGetSetVal("rir_type", untouched, false, false));
    EXPECT_EQ(untouched.ToNum(), 9.0);

    ASSERT_TRUE(Set(*box.get(), "rir_type", 2));
    ASSERT_NE(box->mRirInfo.get(), nullptr);
    EXPECT_EQ(box->mRirInfo->mType, RirType_Orange);
    EXPECT_EQ(box->mRirOn, 2); // made, then retyped

    ASSERT_TRUE(Set(*box.get(), "rir_type", 0));
    EXPECT_EQ(box->mRirInfo.get(), nullptr);
    EXPECT_EQ(box->mRirOff, 2); // removed, then retyped

    ASSERT_TRUE(Set(*box.get(), "rir_crumble", 1));
    EXPECT_EQ(box->mRirInfo->mType, RirType_Blue);
    EXPECT_TRUE(box->mRirInfo->mCrumble);
    // One more than the 2 from before: the new record is already blue, so it is made without being
    // retyped.
    EXPECT_EQ(box->mRirOn, 3);

    // keep: a record left at type 0 stays.
    EditVal zero(0.0);
    ASSERT_TRUE(box->EditGetSetVal("rir_type", zero, true, true));
    ASSERT_NE(box->mRirInfo.get(), nullptr);
}

TEST_F(PhysObjTest, MoverPropertiesCreateAndRemoveThePath)
{
    SmartPtr<Box> box = new Box(30, 40);
    ASSERT_TRUE(Set(*box.get(), "mover_type", 3));
    ASSERT_NE(box->mMover.get(), nullptr);
    // The new path takes both its base and its current point from the object's place.
    EXPECT_EQ(box->mMover->mOrigX, 30);
    EXPECT_EQ(box->mMover->mCurY, 40);
    ASSERT_TRUE(Set(*box.get(), "mover_time", 5));
    // The property and the field use different numbers: writing 5 stores 20, so a property value
    // must not be copied into mTime directly.
    EXPECT_EQ(box->mMover->mTime, 20);
    ASSERT_TRUE(Set(*box.get(), "mover_type", 0));
    EXPECT_EQ(box->mMover.get(), nullptr);
    EXPECT_FALSE(Set(*box.get(), "nothing", 1));
}

TEST_F(PhysObjTest, FieldProperties)
{
    // 320 is the middle of a 640-wide canvas, which the alignment check further down relies on.
    SmartPtr<Box> box = new Box(320, 100);
    // The property is in degrees and the field in radians, so 90 is stored as about 1.5708 and
    // read back as 90.
    ASSERT_TRUE(Set(*box.get(), "physobj_imagerot", 90));
    EXPECT_NEAR(box->mImageRot, 1.5707964f, 1e-6);
    EXPECT_NEAR(Get(*box.get(), "physobj_imagerot"), 90, 1e-4);
    // The colour travels as a double, which holds every 32-bit value exactly, including those with
    // the top bit set.
    ASSERT_TRUE(Set(*box.get(), "physobj_outlinecolor", 0xFF00FF00u));
    EXPECT_EQ(box->mOutlineColor, 0xFF00FF00u);
    ASSERT_TRUE(Set(*box.get(), "physobj_foreground2", 1));
    EXPECT_TRUE(box->mForeground2);
    ASSERT_TRUE(Set(*box.get(), "physobj_collidable", 0));
    EXPECT_FALSE(box->mCollidable);
    // An id is text, while the Get and Set helpers carry only numbers, so this one calls the
    // property method itself.
    EditVal id(std::string("freeball"));
    ASSERT_TRUE(box->EditGetSetVal("physobj_id", id, true, false));
    EXPECT_EQ(box->mId, "freeball");

    ASSERT_TRUE(Set(*box.get(), "physobj_ypos", 120));
    EXPECT_EQ(box->GetYPos(), 120);
    EXPECT_EQ(Get(*box.get(), "physobj_xpos"), 320);
    // Returns the box to a height that matches no vertical alignment before the alignment is read.
    ASSERT_TRUE(Set(*box.get(), "physobj_ypos", 100));

    // Centred horizontally, no vertical match.
    EXPECT_EQ(Get(*box.get(), "physobj_align"), 2);
    // Left edge on the canvas's left, bottom edge on its bottom.
    ASSERT_TRUE(Set(*box.get(), "physobj_align", 0x31));
    // Edges lie 20 from the centre, so touching the left side gives x = 20, and touching the
    // bottom of a 480-high canvas gives y = 480 - 20 = 460.
    EXPECT_EQ(box->GetXPos(), 20);
    EXPECT_EQ(box->GetYPos(), 460);
    EXPECT_EQ(Get(*box.get(), "physobj_align"), 0x31);
}

// --- Records ---

Bytes WriteObj(PhysObj& obj, int version, int syncType = 0)
{
    // SyncState serves both directions, and the DataSync it gets decides whether it writes or
    // reads. A change to the order of its fields therefore changes the stored format too.
    return VaskTest::WriteRecord(version, syncType, [&](DataSync& s) { obj.SyncState(s); });
}

TEST_F(PhysObjTest, DefaultRecordAtEachVersion)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    // A default object is nothing but its flag bytes. The 0x40 in the fourth is the draw-shadow
    // bit, written from version 85 in these runtime streams; version 14 has only three flag bytes.
    EXPECT_EQ(VaskTest::Hex(WriteObj(*obj.get(), 87)), "E0 00 00 40");
    EXPECT_EQ(VaskTest::Hex(WriteObj(*obj.get(), 85)), "E0 00 00 40");
    EXPECT_EQ(VaskTest::Hex(WriteObj(*obj.get(), 84)), "E0 00 00 00");
    EXPECT_EQ(VaskTest::Hex(WriteObj(*obj.get(), 80)), "E0 00 00 00");
    EXPECT_EQ(VaskTest::Hex(WriteObj(*obj.get(), 14)), "E0 00 00");
    // A colour other than the default sets 0x02 in the second flag byte and adds its four bytes
    // after the flags.
    obj->mOutlineColor = 0;
    EXPECT_EQ(VaskTest::Hex(WriteObj(*obj.get(), 87)), "E0 02 00 40 00 00 00 00");
}

TEST_F(PhysObjTest, LevelFilesOf80To84CarryTheDrawShadowBit)
{
    struct Case
    {
        Bytes bytes;
        int version;
        int syncType;
        bool drawShadow;
    };
    const Case cases[] = {
        {{0xE0, 0, 0, 0x00}, 82, 1, false}, // a level file has the bit: clear
        {{0xE0, 0, 0, 0x40}, 82, 1, true},
        {{0xE0, 0, 0, 0x00}, 82, 0, true}, // a runtime stream of 82 has none: the default
        {{0xE0, 0, 0, 0x00}, 79, 1, true},
        {{0xE0, 0, 0, 0x00}, 85, 0, false},
        {{0xE0, 0, 0}, 14, 1, true}, // no byte D at all
    };
    for (const Case& c : cases)
    {
        SmartPtr<PhysObj> obj = new PhysObj();
        // Starts from the opposite value, so a read that leaves the field untouched fails, even
        // where the expected result is the default.
        obj->mDrawShadow = !c.drawShadow;
        EXPECT_TRUE(
            VaskTest::ReadRecord(c.bytes, c.version, c.syncType, [&](DataSync& s) { obj->SyncState(s); }));
        EXPECT_EQ(obj->mDrawShadow, c.drawShadow) << "version " << c.version << " sync type " << c.syncType;
    }
}

// Builds an object whose fields are moved away from their defaults and which has both a rir record
// and a path. Being far from default makes it useful both for writing and as a dirty target for
// reading.
SmartPtr<PhysObj> FullObject()
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mRolly = 0.5f;
    obj->mBouncy = 1.5f;
    obj->mMoveUpdateCnt = 1234;
    obj->mCollidable = false;
    obj->mSolidColor = 0x80FF0000u;
    obj->mOutlineColor = 0;
    obj->mImageName = "levels/pics/nothing.png";
    obj->mImageDX = 1;
    obj->mImageDY = -2;
    obj->mImageRot = 0.25f;
    obj->mBackground = true;
    obj->mDeactivateTimer = 7;
    obj->mId = "wall";
    obj->mMoveTimer = 9;
    // Above 127, so storing it as a signed byte would bring it back negative.
    obj->mSound = 200;
    obj->mBallStopReset = true;
    obj->mLogic = "flip";
    obj->mForeground = true;
    obj->mMaxBounceVel = 3;
    obj->mDrawSort = true;
    obj->mSubId = -4;
    obj->mFlipperFlags = 5;
    obj->mDrawFloat = true;
    obj->mSpareFlag = true;
    obj->mDrawShadow = false;
    // Creates the record that the next line writes through.
    obj->SetIsRir(true);
    obj->mRirInfo->mType = RirType_Purple;
    obj->mMover = new Mover();
    obj->mMover->mType = 4;
    obj->mMover->mRadius = 12;
    return obj;
}

TEST_F(PhysObjTest, EveryFieldRoundTripsByteForByte)
{
    SmartPtr<PhysObj> obj = FullObject();
    for (int syncType : {0, 1, 3})
    {
        Bytes bytes = WriteObj(*obj.get(), 87, syncType);
        SmartPtr<PhysObj> read = new PhysObj();
        ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, syncType, [&](DataSync& s) { read->SyncState(s); }));
        // Writing the copy again and comparing all the bytes also covers stored fields that have
        // no check of their own below.
        EXPECT_EQ(WriteObj(*read.get(), 87, syncType), bytes) << syncType;
        EXPECT_EQ(read->mImageName, obj->mImageName);
        EXPECT_EQ(read->mSubId, -4);
        EXPECT_EQ(read->mSound, 200);
        EXPECT_FALSE(read->mDrawShadow);
        EXPECT_EQ(read->mRirInfo->mType, RirType_Purple);
        EXPECT_EQ(read->mMover->mRadius, 12);
        EXPECT_EQ(read->mImage, nullptr); // no cache installed
    }
    VaskTest::ExpectEveryCutThrows(WriteObj(*obj.get(), 87), 87, 0,
                                   [](DataSync& s)
                                   {
                                       // A new object for each attempt, so nothing left by one
                                       // failed read can affect the next.
                                       SmartPtr<PhysObj> read = new PhysObj();
                                       read->SyncState(s);
                                   });
}

TEST_F(PhysObjTest, ReadingResetsWhatTheRecordLeavesOut)
{
    SmartPtr<PhysObj> read = FullObject();
    // These four bytes are the whole record of a default object. Reading them over a filled one
    // must bring back the defaults and drop its path and rir record.
    ASSERT_TRUE(VaskTest::ReadRecord({0xE0, 0, 0, 0x40}, 87, 0, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_TRUE(read->mCollidable);
    EXPECT_EQ(read->mMoveUpdateCnt, 0);
    EXPECT_EQ(read->mRirInfo.get(), nullptr);
    EXPECT_EQ(read->mMover.get(), nullptr);
    EXPECT_TRUE(read->mId.empty());
    EXPECT_EQ(read->mOutlineColor, 0xFFFFFFu);
    EXPECT_FALSE(read->mDrawFloat || read->mBackground || read->mSpareFlag);
}

// Writes or reads a whole list, depending on the DataSync; the factory creates each object from
// its stored class id when reading.
void SyncObjects(DataSync& s, std::list<SmartPtr<PhysObj>>& objects)
{
    DataSync_SyncSTLListImplSimple(s, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
}

TEST_F(PhysObjTest, ClassFactoryAndSharedPaths)
{
    std::list<SmartPtr<PhysObj>> objects = {new PhysObj(), new PhysObj()};
    SmartPtr<Mover> shared = new Mover();
    shared->mType = 1;
    for (auto& obj : objects)
        obj->mMover = shared;
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObjects(s, objects); });
    // count, then each object: 1, class 1, record; the second names the path by its number (4).
    EXPECT_EQ(VaskTest::Hex(Bytes(bytes.begin(), bytes.begin() + 12)), "02 00 00 00 01 00 00 00 01 00 00 00");
    // The path's contents are stored once, with the first object; the second record ends in a
    // four-byte reference to it.
    EXPECT_EQ(VaskTest::Hex(Bytes(bytes.end() - 4, bytes.end())), "04 00 00 00");

    std::list<SmartPtr<PhysObj>> read;
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { SyncObjects(s, read); }));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.front()->GetClass(), 1);
    EXPECT_NE(read.front()->mMover.get(), nullptr);
    // Both objects must hold the same Mover again, not two equal copies, or stepping one would no
    // longer move the other's path.
    EXPECT_EQ(read.front()->mMover.get(), read.back()->mMover.get());

    // An unknown class id reads as a plain object.
    Bytes unknown = {1, 0, 0, 0, 12, 0, 0, 0, 0xE0, 0, 0, 0x40};
    // Both byte arrays here hold a 1, a class id and the four flag bytes of a default record. Id
    // 12 falls back to class 1, while id 7 throws.
    SmartPtr<PhysObj> obj;
    ASSERT_TRUE(VaskTest::ReadRecord(unknown, 87, 0,
                                     [&](DataSync& s) { DataSync_SyncSmartPtrFactory<PhysObj>(s, obj); }));
    EXPECT_EQ(obj->GetClass(), 1);

    // A class this build cannot read fails the read instead of misreading what follows.
    Bytes unreadable = {1, 0, 0, 0, 7, 0, 0, 0, 0xE0, 0, 0, 0x40};
    EXPECT_THROW(VaskTest::ReadRecord(unreadable, 87, 0,
                                      [&](DataSync& s) { DataSync_SyncSmartPtrFactory<PhysObj>(s, obj); }),
                 DataReaderException);
}

TEST_F(PhysObjTest, StreamsOlderThanTheFourthFlagByteCarryNeitherSubIdNorFlipperFlags)
{
    // Objects of several classes with a sub id and flipper flags, before a marker.
    auto* poly = new Poly();
    // Three corners are added, yet the copy is expected to have four points once the polygon has
    // been closed.
    for (const VaskVector2& corner : {VaskVector2(-20, -20), VaskVector2(-20, 20), VaskVector2(20, 20)})
        poly->AddPoint(corner.x, corner.y);
    poly->SetPos(100, 200);
    poly->Close();
    auto* peg = new Ball(true);
    peg->SetPos(50, 60);
    std::list<SmartPtr<PhysObj>> objects = {poly, peg, new Line(1, 2, 30, 40), new PhysObj()};
    for (SmartPtr<PhysObj>& obj : objects)
    {
        // Both values differ from the 0 that a reader leaves when the stream does not carry them.
        obj->mSubId = 7;
        obj->mFlipperFlags = 3;
    }
    for (int version : {13, 14, 15, 87})
    {
        SCOPED_TRACE(version);
        // Stored straight after the list. If reading takes even one byte too many or too few for
        // an object, the marker comes back different.
        int marker = 0x5EED;
        Bytes bytes = VaskTest::WriteRecord(version, 0,
                                            [&](DataSync& s)
                                            {
                                                SyncObjects(s, objects);
                                                s.SyncLong(marker);
                                            });
        std::list<SmartPtr<PhysObj>> read;
        int readMarker = 0;
        ASSERT_TRUE(VaskTest::ReadRecord(bytes, version, 0,
                                         [&](DataSync& s)
                                         {
                                             SyncObjects(s, read);
                                             s.SyncLong(readMarker);
                                         }));
        EXPECT_EQ(readMarker, marker);
        ASSERT_EQ(read.size(), objects.size());
        // Version 15 is the first with the fourth flag byte: 13 and 14 give 0 for both fields, 15
        // and 87 give back 7 and 3.
        const bool stored = version >= 15;
        for (const SmartPtr<PhysObj>& obj : read)
        {
            EXPECT_EQ(obj->mSubId, stored ? 7 : 0) << obj->GetClass();
            EXPECT_EQ(obj->mFlipperFlags, stored ? 3 : 0) << obj->GetClass();
        }
        // The cast relies on the polygon being first in the written list and on the list keeping
        // its order; the class id is checked just below.
        const auto* copy = static_cast<const Poly*>(read.front().get());
        EXPECT_EQ(copy->mCenterX, 100);
        EXPECT_EQ(copy->mPoints.size(), 4u);
        EXPECT_EQ(read.front()->GetClass(), 3);
        // What a stream leaves out is not written either: the copies write the same bytes.
        EXPECT_EQ(VaskTest::WriteRecord(version, 0,
                                        [&](DataSync& s)
                                        {
                                            SyncObjects(s, read);
                                            s.SyncLong(marker);
                                        }),
                  bytes);
    }
}

// --- Images ---

class PhysObjImage : public PhysObjTest
{
  protected:
    void SetUp() override
    {
        mSavedPrefix = VaskAppBase::mResPathPrefix;
        // This prefix becomes the folder between "images/" and "emitters/" in the paths expected
        // below.
        VaskAppBase::mResPathPrefix = "960x640/";
        PhysObj::mImageCache = &mCache;
        SetImageById(ResId::IMAGE_LEVEL_BUMPERA, &mBumper);
    }
    void TearDown() override
    {
        // The table points at a member of this fixture, so the entry is cleared before the member
        // is destroyed.
        SetImageById(ResId::IMAGE_LEVEL_BUMPERA, nullptr);
        VaskAppBase::mResPathPrefix = mSavedPrefix;
        PhysObjTest::TearDown();
    }

    // The paths the cache was asked for, in its order.
    std::vector<std::string> Requested() const
    {
        std::vector<std::string> paths;
        // The cache keeps an entry for a path even when no image came of it, which makes failed
        // attempts visible here.
        for (const auto& [path, image] : mCache.mNamedImages)
            paths.push_back(path);
        return paths;
    }

    ImageMgr mCache;
    Image mBumper;
    std::string mSavedPrefix;
};

TEST_F(PhysObjImage, NamesResolveThroughTheTableTheCatalogueOrTheCache)
{
    const std::string res = GetResourceDir();
    const std::string emitters = res + "images/960x640/emitters/";
    struct Case
    {
        std::string name;
        bool bumper; // resolves to the level table's image
        std::vector<std::string> requested;
    };
    // The last part of the name is looked up in the level table first, matching case, so
    // "../../bumpera" resolves but "BUMPERA" does not. Otherwise a name under "levels" is tried as
    // a whole path and then by its last part among the emitters. A backslash separates parts as a
    // slash does, and a ".." part stops any request to the cache.
    const std::vector<Case> cases = {
        {"bumpera", true, {}},
        {"levels/deep/folder/bumpera", true, {}},
        {"../../bumpera", true, {}},
        {"BUMPERA", false, {emitters + "BUMPERA"}},
        {"spark.png", false, {emitters + "spark.png"}},
        {"levels/12-3dragon", false, {res + "levels/12-3dragon", emitters + "12-3dragon"}},
        {"levels\\odd.png", false, {res + "levels\\odd.png", emitters + "odd.png"}},
        {"..", false, {}},
        {"levels/../../../etc/passwd", false, {}},
        {"a\\..\\b", false, {}},
    };
    for (const Case& c : cases)
    {
        // Requests would otherwise pile up from one case to the next.
        mCache.Clear();
        SmartPtr<PhysObj> obj = new PhysObj();
        obj->mImageName = c.name;
        EXPECT_EQ(obj->LoadImage(), c.bumper) << c.name;
        EXPECT_EQ(obj->mImage, c.bumper ? &mBumper : nullptr) << c.name;
        std::vector<std::string> expected = c.requested;
        // The cache lists paths in its own case-blind order, so the expected ones are sorted
        // alike. This checks which paths were tried, not which came first.
        std::sort(expected.begin(), expected.end(), StringLessNoCase());
        EXPECT_EQ(Requested(), expected) << c.name;
    }

    SmartPtr<PhysObj> none = new PhysObj();
    EXPECT_FALSE(none->LoadImage());
}

TEST_F(PhysObjImage, ReadingLoadsTheImageUnlessFastLoading)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    // The record carries the name alone; the image is found again when the record is read.
    obj->mImageName = "bumpera";
    Bytes bytes = WriteObj(*obj.get(), 87);
    SmartPtr<PhysObj> read = new PhysObj();
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_EQ(read->mImage, &mBumper);
    PhysObj::mFastLoad = true;
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { read->SyncState(s); }));
    // This object held the image from the read before, so null shows that a fast read also drops
    // the old pointer.
    EXPECT_EQ(read->mImage, nullptr);
}

} // namespace
