#include "game/Field/Hole.h"

#include "game/Field/Ball.h"
#include "game/Field/EditVal.h"
#include "tests/game/Field/RecordTestUtil.h"
#include "tests/game/Field/WatchedHole.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

class HoleTest : public VaskTest::FieldObjectTest
{
  protected:
    bool Catches(Hole& hole, float x, float y)
    {
        SmartPtr<Ball> ball = new Ball(false);
        ball->SetAbsPos(x, y);
        return hole.CheckCollision(ball.get());
    }
};

TEST_F(HoleTest, Containment)
{
    SmartPtr<Hole> hole = new Hole();
    hole->SetPos(200, 100); // 100 x 20
    struct Case
    {
        bool circular;
        float dx, dy; // from the centre
        bool caught;
    };
    const Case cases[] = {
        {false, 50, 10, true}, {false, 50.01f, 0, false}, {false, 0, -10.01f, false}, {false, -50, -10, true},
        {true, 50, 0, true},   {true, 0, 10, true},       {true, 40, 8, false},       {true, 30, 5, true},
    };
    for (const Case& c : cases)
    {
        hole->mCircular = c.circular;
        EXPECT_EQ(Catches(*hole.get(), 200 + c.dx, 100 + c.dy), c.caught)
            << (c.circular ? "ellipse " : "rectangle ") << c.dx << "," << c.dy;
    }

    // The ball's radius plays no part; a zone without area catches nothing.
    hole->mCircular = false;
    EXPECT_FALSE(Catches(*hole.get(), 251, 100));
    for (bool circular : {false, true})
    {
        hole->mCircular = circular;
        hole->SetSize(0, 20);
        EXPECT_FALSE(Catches(*hole.get(), 200, 100)) << circular;
        hole->SetSize(100, 0);
        EXPECT_FALSE(Catches(*hole.get(), 200, 100)) << circular;
    }
}

void Record(PhysObj* ball, PhysObj* obj, void* data)
{
    static_cast<std::vector<std::pair<PhysObj*, PhysObj*>>*>(data)->emplace_back(ball, obj);
}

TEST_F(HoleTest, ACatchIsReportedAndFlashes)
{
    SmartPtr<Hole> hole = new Hole();
    EXPECT_TRUE(Catches(*hole.get(), 0, 0));
    EXPECT_EQ(hole->mFlashCount, 0); // no hook installed: neither reported nor flashed

    std::vector<std::pair<PhysObj*, PhysObj*>> contacts;
    PhysObj::mNotifyCollisionFunc = &Record;
    PhysObj::mNotifyCollisionData = &contacts;
    EXPECT_TRUE(Catches(*hole.get(), 0, 0));
    PhysObj::mNotifyCollisionFunc = nullptr;
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].second, hole.get());
    EXPECT_EQ(hole->mFlashCount, 100);
    hole->Update();
    EXPECT_EQ(hole->mFlashCount, 99);
}

TEST_F(HoleTest, PlaceAndProperties)
{
    SmartPtr<Hole> hole = new Hole();
    hole->SetPos(50, 60);
    EXPECT_EQ(hole->mLeft, 0);
    EXPECT_EQ(hole->mBottom, 70);
    hole->Translate(1, 2);
    EXPECT_EQ(hole->mRight, 101);
    EXPECT_EQ(hole->mTop, 52);

    EditVal zero(0.0);
    ASSERT_TRUE(hole->EditGetSetVal("poly_width", zero, true, false));
    EXPECT_EQ(hole->mWidth, 1);
    EXPECT_FLOAT_EQ(hole->mRight - hole->mLeft, 1);
    EditVal delay(30.0);
    ASSERT_TRUE(hole->EditGetSetVal("hole_outdelay", delay, true, false));
    EXPECT_EQ(hole->mOutDelay, 30);
}

void SyncObj(DataSync& s, SmartPtr<PhysObj>& obj)
{
    DataSync_SyncSmartPtrFactory<PhysObj>(s, obj);
}

TEST_F(HoleTest, LinkedHolesRoundTrip)
{
    SmartPtr<Hole> exit = new Hole();
    exit->SetPos(300, 400);
    exit->mMover = new Mover();
    exit->mMover->mType = 2;
    exit->mMover->mRadius = 30;
    exit->mMover->SetPos(300, 400);
    exit->Update(); // on its path: its record stores no position
    SmartPtr<Hole> entry = new Hole();
    entry->SetPos(10, 20);
    entry->SetSize(40, 30);
    entry->mCircular = true;
    entry->mScore = 500;
    entry->mOutDelay = 25;
    entry->mExitHole = exit.get();
    entry->SetVelocity(1, 0);
    SmartPtr<PhysObj> obj = entry.get();
    for (int syncType : {0, 1, 3})
    {
        Bytes bytes = VaskTest::WriteRecord(87, syncType, [&](DataSync& s) { SyncObj(s, obj); });
        SmartPtr<PhysObj> read;
        ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, syncType, [&](DataSync& s) { SyncObj(s, read); }));
        ASSERT_EQ(read->GetClass(), 8);
        auto* copy = static_cast<Hole*>(read.get());
        EXPECT_TRUE(copy->mCircular);
        EXPECT_EQ(copy->mScore, 500);
        EXPECT_EQ(copy->mHeight, 30);
        EXPECT_EQ(copy->mLeft, -10);
        ASSERT_NE(copy->mExitHole.get(), nullptr);
        EXPECT_EQ(copy->mExitHole->GetXPos(), exit->GetXPos()); // from the path
        EXPECT_EQ(VaskTest::WriteRecord(87, syncType, [&](DataSync& s) { SyncObj(s, read); }), bytes);
        VaskTest::ExpectEveryCutThrows(bytes, 87, syncType,
                                       [](DataSync& s)
                                       {
                                           SmartPtr<PhysObj> o;
                                           SyncObj(s, o);
                                       });
    }
}

TEST_F(HoleTest, AnExitOfTheWrongClassIsRefused)
{
    // A hole on a path (the path is object 4 of the stream) whose exit reference names the path.
    SmartPtr<Hole> hole = new Hole();
    hole->mMover = new Mover();
    hole->mMover->mType = 1;
    hole->mExitHole = new Hole();
    SmartPtr<PhysObj> obj = hole.get();
    Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObj(s, obj); });
    // The exit reference (1, class 8) follows the size longs: find it from the end, where the
    // exit's own record (base 4 bytes, bits, size, position) closes the stream.
    const size_t exitRecord = 4 + 1 + 8 + 8;
    const size_t tag = bytes.size() - exitRecord - 8;
    ASSERT_EQ(bytes[tag], 1);
    ASSERT_EQ(bytes[tag + 4], 8);
    Bytes bad(bytes.begin(), bytes.begin() + static_cast<long>(tag));
    bad.insert(bad.end(), {4, 0, 0, 0});
    SmartPtr<PhysObj> read;
    EXPECT_THROW(VaskTest::ReadRecord(bad, 87, 0, [&](DataSync& s) { SyncObj(s, read); }),
                 DataReaderException);
}

// The record of a hole exiting at itself, or at a second hole that exits back at it.
Bytes LoopRecord(bool pair)
{
    SmartPtr<Hole> hole = new Hole();
    hole->SetPos(10, 20);
    SmartPtr<Hole> other = pair ? new Hole() : hole.get();
    other->SetPos(50, 60);
    hole->mExitHole = other.get();
    other->mExitHole = hole.get();
    SmartPtr<PhysObj> obj = hole.get();
    const Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObj(s, obj); });
    hole->mExitHole = other->mExitHole = nullptr;
    return bytes;
}

// An exit may itself be linked: a hole exiting at itself and two holes exiting at each other
// read back with their links whole (their owner unlinks them before dropping them).
TEST_F(HoleTest, HolesLinkedInALoopReadBack)
{
    for (const bool pair : {false, true})
    {
        SCOPED_TRACE(pair ? "two holes exiting at each other" : "a hole exiting at itself");
        const Bytes bytes = LoopRecord(pair);

        SmartPtr<PhysObj> read;
        ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { SyncObj(s, read); }));
        auto* first = dynamic_cast<Hole*>(read.get());
        ASSERT_NE(first, nullptr);
        auto* exit = dynamic_cast<Hole*>(first->mExitHole.get());
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit == first, !pair);
        EXPECT_EQ(exit->mExitHole.get(), first);
        EXPECT_EQ(VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObj(s, read); }), bytes);
        exit->mExitHole = nullptr;
        first->mExitHole = nullptr;
    }
}

// A loop closes inside the first hole's record: a stream cut after that must free both holes, and a
// whole one reads a loop its owner lets go of through UnlinkExits.
TEST_F(HoleTest, HolesLinkedInALoopAreFreedAfterACutOrUnlinking)
{
    for (const bool pair : {false, true})
    {
        SCOPED_TRACE(pair ? "two holes exiting at each other" : "a hole exiting at itself");
        const Bytes bytes = LoopRecord(pair);

        // The first hole watched; its exit comes from the stream's own factory.
        bool alive = false;
        const auto readWatched = [&](DataSync& s, SmartPtr<PhysObj>& read)
        {
            DataSync_SyncSmartPtrFactory<PhysObj>(s, read,
                                                  [&](int classId) -> PhysObj* {
                                                      return classId == 8 ? new VaskTest::WatchedHole(alive)
                                                                          : PhysObj::ClassFactory(classId);
                                                  });
        };
        for (size_t len = 0; len < bytes.size(); ++len)
        {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
            SmartPtr<PhysObj> read;
            EXPECT_THROW(VaskTest::ReadRecord(cut, 87, 0, [&](DataSync& s) { readWatched(s, read); }),
                         DataReaderException)
                << "cut at " << len;
            EXPECT_FALSE(alive) << "cut at " << len;
        }

        SmartPtr<PhysObj> read;
        ASSERT_TRUE(VaskTest::ReadRecord(bytes, 87, 0, [&](DataSync& s) { readWatched(s, read); }));
        ASSERT_TRUE(alive);
        Hole::UnlinkExits({read});
        read = nullptr;
        EXPECT_FALSE(alive);
    }
}

// A hole that counts the holes alive.
class CountedHole : public Hole
{
  public:
    explicit CountedHole(int& alive) : mAlive(alive) { ++mAlive; }
    ~CountedHole() override { --mAlive; }

  private:
    int& mAlive;
};

// An exit read whole that loops on itself, inside a record cut after it: every hole is freed (the
// outer hole counted here, its exits, made by the stream's own factory, by a sanitizer build).
TEST_F(HoleTest, AnExitLoopingOnItselfIsFreedWhenTheRecordHoldingItIsCut)
{
    SmartPtr<Hole> hole = new Hole();
    SmartPtr<Hole> exit = new Hole();
    SmartPtr<Hole> next = new Hole();
    hole->mExitHole = exit.get();
    exit->mExitHole = next.get();
    next->mExitHole = next.get();
    SmartPtr<PhysObj> obj = hole.get();
    const Bytes bytes = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { SyncObj(s, obj); });
    next->mExitHole = exit->mExitHole = hole->mExitHole = nullptr;

    int alive = 0;
    for (size_t len = 0; len < bytes.size(); ++len)
    {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
        SmartPtr<PhysObj> read;
        EXPECT_THROW(VaskTest::ReadRecord(cut, 87, 0,
                                          [&](DataSync& s)
                                          {
                                              DataSync_SyncSmartPtrFactory<PhysObj>(
                                                  s, read,
                                                  [&](int classId) -> PhysObj* {
                                                      return classId == 8 ? new CountedHole(alive)
                                                                          : PhysObj::ClassFactory(classId);
                                                  });
                                          }),
                     DataReaderException)
            << "cut at " << len;
        EXPECT_EQ(alive, 0) << "cut at " << len;
    }
}

} // namespace
