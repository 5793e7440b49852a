/*
 * Checks the exact bytes a DataWriter produces, both in a memory block and in a file. A table
 * pairs short call sequences with hand-written bytes, and a random test covers longer sequences by
 * requiring both targets to agree. The other tests cover block growth, patching, writers with no
 * target, the string length limit and failing files. Memory is compared while the writer is still
 * open, because closing drops the block; files are compared after closing, when pending bits have
 * been written.
 */
#include "TarnLib/DataWriter.h"
#include "StreamTestUtil.h"
#include "TarnLib/DataReader.h"

#include <functional>
#include <random>
#include <stdexcept>

using namespace Vask;
using Vask::Test::Bytes;

namespace
{

// The calls sit in a callback taking the writer by reference, so the same sequence can be replayed
// on both targets.
struct GoldenCase
{
    // Also used as the file name, so it must hold only characters that are valid there.
    const char* name;
    std::function<void(DataWriter&)> write;
    Bytes expected;
};

const std::vector<GoldenCase>& GoldenCases()
{
    // Multi-byte values are expected low byte first: 0xABCD gives CD AB. A string starts with a
    // 16-bit count of bytes, not characters, so L"AB" at four bytes per character has the count 08
    // 00.
    static const std::vector<GoldenCase> cases = {
        {"Long", [](DataWriter& w) { w.WriteLong(1); }, {0x01, 0x00, 0x00, 0x00}},
        {"LongNegative",
         [](DataWriter& w) { w.WriteLong(static_cast<unsigned long>(-2)); },
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"Short", [](DataWriter& w) { w.WriteShort(0xABCD); }, {0xCD, 0xAB}},
        {"Float", [](DataWriter& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"Bool",
         [](DataWriter& w)
         {
             // Each bool takes a whole byte; two of them do not share one as bits would.
             w.WriteBool(true);
             w.WriteBool(false);
         },
         {0x01, 0x00}},
        {"EmptyString", [](DataWriter& w) { w.WriteString(std::string()); }, {0x00, 0x00}},
        {"NarrowString",
         [](DataWriter& w) { w.WriteString(std::string("\xC3\xA9")); },
         {0x02, 0x00, 0xC3, 0xA9}},
        {"WideString",
         [](DataWriter& w) { w.WriteString(std::wstring(L"AB")); },
         {0x08, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00}},
        {"WideStringAstral",
         [](DataWriter& w) { w.WriteString(std::wstring(1, static_cast<wchar_t>(0x1F600))); },
         {0x04, 0x00, 0x00, 0xF6, 0x01, 0x00}},
        {"BitsThenByte",
         [](DataWriter& w)
         {
             // Bits fill a byte from the lowest position up: 1, 0, 1 gives 1 + 4 = 0x05.
             w.WriteBit(true);
             w.WriteBit(false);
             w.WriteBit(true);
             w.EndBit();
             w.WriteByte(0xFF);
         },
         {0x05, 0xFF}},
        {"NineBits",
         [](DataWriter& w)
         {
             // The first eight bits fill 0xFF and the ninth becomes the lowest bit of a new byte.
             for (int i = 0; i < 9; ++i)
                 w.WriteBit(true);
         },
         {0xFF, 0x01}},
        {"ByteFieldEndsRunBothSides",
         [](DataWriter& w)
         {
             // A byte field ends the bit run, so the later bits start a fresh byte: 1 + 2 = 0x03.
             w.WriteBit(true);
             w.WriteByte(0x07);
             w.WriteBit(true);
             w.WriteBit(true);
         },
         {0x01, 0x07, 0x03}},
        {"EndBitTwiceOpensNothing",
         [](DataWriter& w)
         {
             // The second EndBit finds no open run and must add no byte. The next run is 0, 1,
             // which gives 0x02.
             w.WriteBit(true);
             w.EndBit();
             w.EndBit();
             w.WriteBit(false);
             w.WriteBit(true);
         },
         {0x01, 0x02}},
        {"PendingBitByteAtClose",
         [](DataWriter& w)
         {
             // No EndBit follows, so for the file it is Close that has to write the last byte.
             w.WriteByte(0x02);
             w.WriteBit(false);
             w.WriteBit(true);
         },
         {0x02, 0x02}},
        {"EightBitsThenClose",
         [](DataWriter& w)
         {
             // Bits 0, 2, 4 and 6 are set: 1 + 4 + 16 + 64 = 0x55. The byte is exactly full, so
             // closing must not add an empty one.
             for (int i = 0; i < 8; ++i)
                 w.WriteBit(i % 2 == 0);
         },
         {0x55}},
        {"ZeroRawBytesEndRun",
         [](DataWriter& w)
         {
             // Writing zero bytes adds no data but still ends the run; otherwise both bits would
             // share one byte, 0x03.
             w.WriteBit(true);
             w.WriteBytes("", 0);
             w.WriteBit(true);
         },
         {0x01, 0x01}},
    };
    return cases;
}

using DataWriterFiles = Vask::Test::TempDirFixture;

} // namespace

TEST_F(DataWriterFiles, GoldenBytesFromMemoryAndFile)
{
    for (const auto& c : GoldenCases())
    {
        SCOPED_TRACE(c.name);
        DataWriter mem;
        mem.OpenMemory(0);
        c.write(mem);
        EXPECT_EQ(Vask::Test::MemoryBytes(mem.GetDataPtr(), mem.GetDataLen()), c.expected);

        std::string path = PathOf(std::string(c.name) + ".bin");
        DataWriter file;
        ASSERT_TRUE(file.OpenFile(path));
        c.write(file);
        // A writer with a file target exposes no memory block, whatever has been written.
        EXPECT_EQ(file.GetDataLen(), 0u);
        EXPECT_EQ(file.GetDataPtr(), nullptr);
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.Close()); // a second close writes nothing more
        EXPECT_EQ(Vask::Test::ReadWholeFile(path), c.expected);
    }
}

TEST_F(DataWriterFiles, DestructorFlushesPendingBitByteOnce)
{
    std::string path = PathOf("dtor.bin");
    {
        // The inner scope destroys the writer without a Close call, so the destructor must write
        // the pending byte 1 + 2 = 0x03.
        DataWriter w;
        ASSERT_TRUE(w.OpenFile(path));
        w.WriteBit(true);
        w.WriteBit(true);
    }
    EXPECT_EQ(Vask::Test::ReadWholeFile(path), (Bytes{0x03}));
}

// Any sequence of calls gives identical bytes on both targets.
TEST_F(DataWriterFiles, RandomCallSequencesMatchAcrossTargets)
{
    // The fixed seed repeats the same sequences on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(4357);
    for (int round = 0; round < 30; ++round)
    {
        DataWriter mem;
        mem.OpenMemory(round % 3 == 0 ? 0 : 7);
        DataWriter file;
        std::string path = PathOf("seq" + std::to_string(round));
        ASSERT_TRUE(file.OpenFile(path));
        int ops = 1 + static_cast<int>(rng() % 300);
        for (int i = 0; i < ops; ++i)
        {
            // The operations capture v by value, so both writers receive the same arguments.
            unsigned v = rng();
            std::function<void(DataWriter&)> op;
            switch (v % 9)
            {
            case 0:
                op = [v](DataWriter& w) { w.WriteByte(static_cast<unsigned char>(v >> 8)); };
                break;
            case 1:
                op = [v](DataWriter& w) { w.WriteShort(static_cast<unsigned short>(v >> 4)); };
                break;
            case 2:
                op = [v](DataWriter& w) { w.WriteLong(v); };
                break;
            case 3:
                op = [v](DataWriter& w) { w.WriteFloat(static_cast<float>(v) / 7.0f); };
                break;
            case 4:
                // Lengths run from 0 to 39, so empty strings occur too.
                op = [v](DataWriter& w) { w.WriteString(std::string(v % 40, 'q')); };
                break;
            case 5:
                op = [v](DataWriter& w) { w.WriteString(std::wstring(v % 5, L'\u00e9')); };
                break;
            case 6:
            case 7:
                op = [v](DataWriter& w) { w.WriteBit((v >> 9) & 1); };
                break;
            default:
                op = [](DataWriter& w) { w.EndBit(); };
                break;
            }
            op(mem);
            op(file);
        }
        // Closing must come before the comparison, since a sequence may end in the middle of a bit
        // byte.
        ASSERT_TRUE(file.Close());
        ASSERT_EQ(Vask::Test::ReadWholeFile(path),
                  Vask::Test::MemoryBytes(mem.GetDataPtr(), mem.GetDataLen()))
            << "round " << round;
    }
}

TEST(DataWriter, MemoryBlockGrowsAndKeepsData)
{
    DataWriter w;
    w.OpenMemory(0);
    Bytes expected;
    for (int i = 0; i < 1000; ++i)
    {
        // The values wrap at 256, for example 37 * 7 = 259 is stored as 3. They repeat only after
        // 256 bytes, so misplaced data is likely to show.
        w.WriteByte(static_cast<unsigned char>(i * 7));
        expected.push_back(static_cast<unsigned char>(i * 7));
    }
    EXPECT_EQ(w.GetPos(), 1000u);
    EXPECT_EQ(Vask::Test::MemoryBytes(w.GetDataPtr(), w.GetDataLen()), expected);
    w.Close();
    EXPECT_EQ(w.GetDataPtr(), nullptr);
    EXPECT_EQ(w.GetDataLen(), 0u);
}

TEST(DataWriter, SetLongPatchesPlaceholderWithinCapacityOnly)
{
    DataWriter w;
    w.OpenMemory(0); // capacity 32
    w.WriteLong(0);
    w.WriteByte(0x11);
    // Patching overwrites the first four bytes, low byte first, and leaves the length at 5.
    w.SetLong(0x04030201, 0);
    EXPECT_EQ(Vask::Test::MemoryBytes(w.GetDataPtr(), w.GetDataLen()), (Bytes{1, 2, 3, 4, 0x11}));
    EXPECT_EQ(w.GetDataLen(), 5u);

    // The limit is the capacity, not the length: 28 + 4 = 32 is accepted although only 5 bytes are
    // written.
    w.SetLong(0xAABBCCDD, 28); // ends exactly at the capacity
    auto* p = static_cast<const unsigned char*>(w.GetDataPtr());
    EXPECT_EQ(p[28], 0xDD);
    EXPECT_EQ(p[31], 0xAA);
    // 29 + 4 = 33 is too far, so p[29] keeps the 0xCC of the previous patch.
    w.SetLong(0x55555555, 29); // would end past the capacity: ignored
    EXPECT_EQ(p[29], 0xCC);
    // Adding 4 to this position overflows to 2, which a plain end-of-range comparison would
    // accept.
    w.SetLong(0x55555555, ~0ul - 1); // must not wrap around
    EXPECT_EQ(Vask::Test::MemoryBytes(w.GetDataPtr(), 5), (Bytes{1, 2, 3, 4, 0x11}));
}

TEST(DataWriter, IdleWriterIgnoresWrites)
{
    DataWriter w;
    w.WriteLong(5);
    w.WriteBit(true);
    w.SetLong(1, 0);
    EXPECT_EQ(w.GetDataLen(), 0u);
    EXPECT_TRUE(w.Close());
    // A failed open leaves the writer without a target, so the following write is dropped as well.
    EXPECT_FALSE(w.OpenFile("/nonexistent-dir/x/y.bin"));
    w.WriteLong(5);
    EXPECT_EQ(w.GetDataLen(), 0u);
}

// Lengths that do not fit the 16-bit count are refused instead of being cut short.
TEST(DataWriter, OverlongStringsAreRefused)
{
    DataWriter w;
    w.OpenMemory(0);
    // The largest 16-bit count is 65535. The wide string reaches 16384 * 4 = 65536 bytes, one too
    // many.
    EXPECT_THROW(w.WriteString(std::string(65536, 'x')), std::length_error);
    EXPECT_THROW(w.WriteString(std::wstring(16384, L'x')), std::length_error);
    // The refusal must come before any output, or a stray count would stay in the block.
    EXPECT_EQ(w.GetDataLen(), 0u);

    // The longest strings that fit: 65535 bytes, and 16383 * 4 = 65532 bytes.
    w.WriteString(std::string(65535, 'x'));
    w.WriteString(std::wstring(16383, L'y'));
    DataReader r;
    r.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    std::string narrow;
    std::wstring wide;
    r.ReadString(narrow);
    r.ReadString(wide);
    EXPECT_EQ(narrow, std::string(65535, 'x'));
    EXPECT_EQ(wide, std::wstring(16383, L'y'));
    EXPECT_FALSE(r.CanReadBytes(1));
}

TEST(DataWriter, CloseReportsFailedFileWrites)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    DataWriter w;
    // This device opens normally but fails writes for lack of space, so the error has to surface
    // in the result of Close.
    ASSERT_TRUE(w.OpenFile("/dev/full"));
    w.WriteString(std::string(100, 'z'));
    w.WriteBit(true);
    EXPECT_FALSE(w.Close());
}
