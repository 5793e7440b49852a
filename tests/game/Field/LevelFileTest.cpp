/*
 * Tests writing and reading of level files on small lists of game objects, which are built in
 * memory, written to bytes, compared with expected bytes or sizes and read back. Damaged input is
 * made by cutting good bytes or by joining a handmade header to a good entry, which works because
 * the header takes exactly nine bytes. Reading from memory fails with an exception, while writing
 * and the calls that take a path return false and fill an error text.
 */
#include "game/Field/LevelFile.h"

#include "TarnLib/DataReaderException.h"
#include "game/Field/Ball.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

using namespace Vask;
using VaskTest::Bytes;
using VaskTest::Hex;

namespace
{

class LevelFileTest : public VaskTest::FieldObjectTest
{
  protected:
    // mFastLoad is static and outlives a test, so it is set before each one, and after the base
    // SetUp so that nothing done there overrides it.
    void SetUp() override
    {
        VaskTest::FieldObjectTest::SetUp();
        PhysObj::mFastLoad = true;
    }
};

SmartPtr<PhysObj> BluePeg(float x, float y, float radius)
{
    Ball* peg = new Ball(true);
    peg->SetIsRir(true);
    peg->SetRadius(radius);
    peg->SetPos(x, y);
    return SmartPtr<PhysObj>(peg);
}

// The points are offsets from the centre, so Square(300, 300, 20) reaches from 280 to 320 on both
// axes. All points are added and the outline closed before InitFromPoints works from them.
SmartPtr<PhysObj> Square(float x, float y, float half)
{
    Poly* poly = new Poly();
    poly->mCenterX = x;
    poly->mCenterY = y;
    for (auto [dx, dy] : {std::pair{-half, -half}, {-half, half}, {half, half}, {half, -half}})
        poly->AddPoint(dx, dy);
    poly->Close();
    poly->InitFromPoints();
    return SmartPtr<PhysObj>(poly);
}

// A failed write shows the writer's own text but does not end the test, because the fatal ASSERT
// macros work only in functions returning void.
Bytes WriteLevel(const LevelFile::ObjectList& objects)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(LevelFile::Write(objects, bytes, &error)) << error;
    return Bytes(bytes.begin(), bytes.end());
}

LevelFile::ObjectList ReadLevel(const Bytes& bytes)
{
    LevelFile::ObjectList objects;
    LevelFile::Read(bytes.data(), bytes.size(), objects);
    return objects;
}

// An exception without text gives "(empty)" and a normal return "(no error)", so a comparison can
// tell the two apart.
std::wstring ReadError(const Bytes& bytes)
{
    try
    {
        ReadLevel(bytes);
    }
    catch (const DataReaderException& e)
    {
        return e.GetMessage().empty() ? L"(empty)" : e.GetMessage();
    }
    return L"(no error)";
}

// The file header: version 87, sync flag 1, and the count.
Bytes Header(uint32_t count)
{
    // The count goes low byte first: 0x7FFFFFFF becomes FF FF FF 7F.
    return {
        0x57, 0, 0, 0, 1, uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
}

} // namespace

TEST_F(LevelFileTest, OneVariableBluePegHasTheDocumentedBytes)
{
    // After the nine header bytes comes a reference of 1, which marks a new object; the last
    // twelve bytes are the floats 100, 200 and 10, low byte first.
    EXPECT_EQ(
        Hex(WriteLevel({BluePeg(100, 200, 10)})),
        "57 00 00 00 01 01 00 00 00 01 00 00 00 05 00 00 00 E4 00 00 40 01 02 13 00 00 00 C8 42 00 00 48 "
        "43 00 00 20 41");
}

TEST_F(LevelFileTest, EntrySizesOfALineAndAStaticSquare)
{
    const size_t header = Header(1).size();
    EXPECT_EQ(WriteLevel({SmartPtr<PhysObj>(new Line(0, 0, 0, 560))}).size() - header, 29u);
    EXPECT_EQ(WriteLevel({Square(300, 300, 20)}).size() - header, 66u);
}

TEST_F(LevelFileTest, MixedObjectsRoundTripByteForByte)
{
    // A shared mover, a hole with an exit written before it, a one-sided line and a turning
    // polygon: every reference inside the file resolves and the rewrite is identical.
    SmartPtr<Mover> ring(new Mover());
    ring->mType = 3;
    ring->mRadius = 80;
    ring->mTime = 600;
    ring->SetPos(325, 300);
    LevelFile::ObjectList objects;
    // The pegs share one mover and stand at steps 0, 150, 300 and 450 of its 600, a quarter of the
    // path apart. The step is set before SyncPosWithMover so that the position follows from it.
    for (int i = 0; i < 4; ++i)
    {
        SmartPtr<PhysObj> peg = BluePeg(0, 0, 10);
        peg->mMover = ring;
        peg->mMoveUpdateCnt = i * 150;
        peg->SyncPosWithMover();
        objects.push_back(peg);
    }
    Hole* exit = new Hole();
    exit->SetPos(600, 100);
    exit->mCollidable = false;
    Hole* entry = new Hole();
    entry->SetPos(60, 500);
    entry->mExitHole = exit;
    entry->mScore = 500;
    // The raw exit pointer goes to both mExitHole and the list, which works only with a reference
    // count kept in the object. The exit must precede the entry: the other way round the writer
    // refuses the list.
    objects.emplace_back(exit);
    objects.emplace_back(entry);
    Line* line = new Line(0, 0, 0, 560);
    line->mOneSided = true;
    line->mId = "wall";
    objects.emplace_back(line);
    SmartPtr<PhysObj> square = Square(200, 400, 15);
    static_cast<Poly*>(square.get())->mRotationVel = 0.02f;
    objects.push_back(square);

    const Bytes bytes = WriteLevel(objects);
    LevelFile::ObjectList read = ReadLevel(bytes);
    ASSERT_EQ(read.size(), objects.size());
    auto it = read.begin();
    // Comparing addresses proves that one mover is shared, not that four equal copies were read.
    // The loop also moves the iterator on to the exit.
    Mover* shared = (*it)->mMover.get();
    ASSERT_NE(shared, nullptr);
    for (int i = 0; i < 4; ++i, ++it)
        EXPECT_EQ((*it)->mMover.get(), shared);
    PhysObj* readExit = (it++)->get();
    auto* readEntry = dynamic_cast<Hole*>((it++)->get());
    ASSERT_NE(readEntry, nullptr);
    EXPECT_EQ(readEntry->mExitHole.get(), readExit);
    EXPECT_EQ(readEntry->mScore, 500);
    EXPECT_EQ(Hex(WriteLevel(read)), Hex(bytes));
}

TEST_F(LevelFileTest, SyncTypeFollowsTheFlagAndIsPutBack)
{
    // Starts from 0 because the default header carries flag 1, so a sync type that was not put
    // back would show.
    PhysObj::mSyncType = 0;
    Bytes bytes = WriteLevel({BluePeg(10, 20, 8)});
    EXPECT_EQ(PhysObj::mSyncType, 0);
    ReadLevel(bytes);
    EXPECT_EQ(PhysObj::mSyncType, 0);

    // Written without the flag at version 82: no draw-shadow bit, and it reads back.
    std::vector<uint8_t> plain;
    ASSERT_TRUE(LevelFile::Write({BluePeg(10, 20, 8)}, plain, nullptr, 82, false));
    // Byte 4 is the sync flag, after the four version bytes. Read gets neither as an argument and
    // takes both from the header.
    EXPECT_EQ(plain[4], 0);
    LevelFile::ObjectList read;
    LevelFile::Read(plain.data(), plain.size(), read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FLOAT_EQ(read.front()->GetYPos(), 20);
}

TEST_F(LevelFileTest, DamagedFilesThrowAndAddNothing)
{
    const Bytes peg = WriteLevel({BluePeg(100, 200, 10)});
    Bytes twoPegs = WriteLevel({BluePeg(100, 200, 10), BluePeg(150, 200, 10)});
    Bytes tooNew = peg;
    tooNew[0] = 88;
    // Skipping nine bytes of the good file leaves just the peg's entry. A reference of 0 is a null
    // object, 3 names the peg already read, and 9 is an id that was never given out.
    Bytes nullEntry = Header(2);
    nullEntry.insert(nullEntry.end(), peg.begin() + 9, peg.end());
    nullEntry.insert(nullEntry.end(), {0, 0, 0, 0});
    Bytes backReference = Header(2);
    backReference.insert(backReference.end(), peg.begin() + 9, peg.end());
    backReference.insert(backReference.end(), {3, 0, 0, 0});
    Bytes hugeCount = Header(0x7FFFFFFF);
    hugeCount.insert(hugeCount.end(), peg.begin() + 9, peg.end());
    Bytes unknownReference = Header(1);
    unknownReference.insert(unknownReference.end(), {9, 0, 0, 0});

    struct Case
    {
        const char* name;
        Bytes bytes;
        std::wstring message;
    };
    const Case cases[] = {
        {"version 88", tooNew, L"Save game version is too new."},
        {"null entry", nullEntry, L"Level file: entry 2 holds no object"},
        {"back-reference", backReference, L"Level file: entry 2 refers back to an earlier object"},
        {"count past the end", hugeCount, L"(empty)"},
        {"unknown reference", unknownReference, L"(empty)"},
        {"cut inside the second entry", Bytes(twoPegs.begin(), twoPegs.end() - 3), L"(empty)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ReadError(c.bytes), c.message) << c.name;
        // One object is already in the list, so the size check shows that a failed read neither
        // adds to it nor clears it.
        LevelFile::ObjectList objects;
        objects.push_back(BluePeg(1, 1, 5));
        EXPECT_THROW(LevelFile::Read(c.bytes.data(), c.bytes.size(), objects), DataReaderException) << c.name;
        EXPECT_EQ(objects.size(), 1u) << c.name;
    }
    for (size_t cut = 0; cut < peg.size(); ++cut)
        EXPECT_THROW(ReadLevel(Bytes(peg.begin(), peg.begin() + long(cut))), DataReaderException) << cut;
}

TEST_F(LevelFileTest, VersionEightySevenAndAnEmptyListRead)
{
    EXPECT_TRUE(ReadLevel(Header(0)).empty());
    EXPECT_EQ(ReadLevel(WriteLevel({BluePeg(1, 2, 3)})).size(), 1u);
}

TEST_F(LevelFileTest, WriterRefusesEntriesItCannotStoreAsNewObjects)
{
    Hole* exit = new Hole();
    Hole* entry = new Hole();
    entry->mExitHole = exit;
    std::vector<uint8_t> bytes;
    std::string error;
    // The exit is written inside the entry first; as a later entry it would be a back-reference.
    EXPECT_FALSE(LevelFile::Write({SmartPtr<PhysObj>(entry), SmartPtr<PhysObj>(exit)}, bytes, &error));
    // Messages count entries from 1. The temporary list held the last references to both holes, so
    // the raw pointers must not be used from here on.
    EXPECT_EQ(error, "entry 2 was already written inside an earlier entry");
    EXPECT_FALSE(LevelFile::Write({SmartPtr<PhysObj>()}, bytes, &error));
    EXPECT_EQ(error, "entry 1 holds no object");
}

TEST_F(LevelFileTest, FilesAreReplacedWholeAndMissingFilesReported)
{
    const std::string dir =
        std::filesystem::temp_directory_path() / ("levelfile_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/s01l1.dat";
    std::string error;
    LevelFile::ObjectList objects;
    EXPECT_FALSE(LevelFile::ReadFile(path, objects, &error));
    EXPECT_NE(error.find("s01l1.dat"), std::string::npos);

    ASSERT_TRUE(LevelFile::WriteFile(path, {BluePeg(100, 200, 10)}, &error)) << error;
    // A write that fails leaves the good file in place.
    EXPECT_FALSE(LevelFile::WriteFile(path, {SmartPtr<PhysObj>()}, &error));
    ASSERT_TRUE(LevelFile::ReadFile(path, objects, &error)) << error;
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FLOAT_EQ(objects.front()->GetXPos(), 100);
    // A single directory entry shows that the failed write left no partial or temporary file
    // beside the good one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}
