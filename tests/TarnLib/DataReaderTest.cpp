/*
 * Checks DataReader against byte blocks written out by hand and against files in a temporary
 * folder. Most tests open a block through MemReader, call the typed reads in stream order and
 * compare the values, since every read moves one shared position. Failures go through
 * ExpectEmptyReadError, and the calls after a failed read show what state it left behind. The file
 * tests write with DataWriter first, or set up paths that OpenFile has to refuse.
 */
#include "TarnLib/DataReader.h"
#include "StreamTestUtil.h"
#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataWriter.h"
#include "support/PipeReads.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace Vask;
using Vask::Test::Bytes;

namespace
{

// Holds the block for as long as the reader uses it. OpenMemory gets false because the block stays
// owned by mBytes, and it is called in the body, once mBytes holds the data.
class MemReader : public DataReader
{
  public:
    explicit MemReader(Bytes bytes) : mBytes(std::move(bytes))
    {
        OpenMemory(mBytes.data(), mBytes.size(), false);
    }

  private:
    Bytes mBytes;
};

// Expects a DataReaderException with an empty message. Another exception type is not caught here,
// so it fails the calling test.
void ExpectEmptyReadError(const std::function<void()>& read)
{
    try
    {
        read();
        ADD_FAILURE() << "no DataReaderException";
    }
    catch (const DataReaderException& e)
    {
        EXPECT_TRUE(e.GetMessage().empty());
    }
}

using DataReaderFiles = Vask::Test::TempDirFixture;

} // namespace

TEST(DataReader, PrimitiveFields)
{
    // Fields are stored low byte first with no padding: CD AB reads as 0xABCD, and 00 00 80 3F as
    // 1.0f.
    MemReader r(
        {0x01, 0x00, 0x00, 0x00, 0xCD, 0xAB, 0x00, 0x00, 0x80, 0x3F, 0x02, 0x00, 0xFE, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(r.ReadLong(), 1ul);
    EXPECT_EQ(r.ReadShort(), 0xABCD);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_TRUE(r.ReadBool()); // any non-zero byte is true
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadLong(), 0xFFFFFFFEul);
    EXPECT_TRUE(r.CanReadBytes(0));
    EXPECT_FALSE(r.CanReadBytes(1));
}

TEST(DataReader, BitRuns)
{
    // Bits are taken from the lowest up, so 0x05 (binary 101) gives true, false, true.
    MemReader r({0x05, 0xFF, 0x01, 0x02, 0xFF, 0x01});
    EXPECT_TRUE(r.ReadBit());
    EXPECT_FALSE(r.ReadBit());
    EXPECT_TRUE(r.ReadBit());
    EXPECT_EQ(r.ReadByte(), 0xFF);
    // A byte field after one bit skips the rest of the bit byte.
    EXPECT_TRUE(r.ReadBit());
    EXPECT_EQ(r.ReadByte(), 0x02);
    // Nine bits span two bytes.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(r.ReadBit()) << i;
}

TEST(DataReader, EndBitStartsNewByteWithoutReading)
{
    MemReader r({0x01, 0x02});
    EXPECT_TRUE(r.ReadBit());
    r.EndBit();
    EXPECT_FALSE(r.ReadBit());
    // This read proves the skip: bit 1 of 0x02 is set, while without EndBit it would be bit 2 of
    // 0x01, which is clear.
    EXPECT_TRUE(r.ReadBit());
    EXPECT_FALSE(r.CanReadBytes(1));
}

TEST(DataReader, Strings)
{
    // The two-byte prefix counts bytes, not characters. A wide character takes four bytes, so a
    // count of 6 gives one character and two spare bytes, which are consumed but dropped.
    MemReader r({0x02, 0x00, 0xC3, 0xA9,                               // narrow
                 0x02, 0x00, 0xC3, 0xA9,                               // narrow read wide
                 0x06, 0x00, 0x41, 0x00, 0x00, 0x00, 0x99, 0x98, 0x07, // wide with 6 bytes
                 0x04, 0x00, 0x00, 0xF6, 0x01, 0x00});                 // astral character
    std::string narrow;
    r.ReadString(narrow);
    EXPECT_EQ(narrow, "\xC3\xA9");
    std::wstring wide;
    r.ReadStringToWString(wide);
    EXPECT_EQ(wide, (std::wstring{wchar_t(0xC3), wchar_t(0xA9)}));
    r.ReadString(wide);
    EXPECT_EQ(wide, L"A");
    EXPECT_EQ(r.ReadByte(), 0x07);
    r.ReadString(wide);
    EXPECT_EQ(wide, std::wstring(1, static_cast<wchar_t>(0x1F600)));
}

TEST(DataReader, UnderflowThrowsAndStaysPastTheEnd)
{
    MemReader r({0x01, 0x02, 0x03});
    ExpectEmptyReadError([&] { r.ReadLong(); });
    // Even a request for zero bytes is refused now, because the failed read left the position
    // beyond the end.
    EXPECT_FALSE(r.CanReadBytes(0));
    ExpectEmptyReadError([&] { r.ReadByte(); });
    ExpectEmptyReadError([&] { r.ReadBit(); });

    // A huge request must not wrap the position back into the data.
    MemReader huge({0x01, 0x02, 0x03, 0x04});
    unsigned char sink[4] = {};
    ExpectEmptyReadError([&] { huge.ReadBytes(sink, std::numeric_limits<unsigned long>::max()); });
    EXPECT_EQ(sink[0], 0) << "a failed memory read copies nothing";
    ExpectEmptyReadError([&] { huge.ReadBytes(sink, 0xFFFFFFFFul); });
    ExpectEmptyReadError([&] { huge.ReadByte(); });
    ExpectEmptyReadError([&] { huge.ReadBytesFromMem(0); });

    // The prefix promises five bytes and two follow. The target must keep its old text when the
    // read fails.
    MemReader string({0x05, 0x00, 'a', 'b'});
    std::string s = "kept";
    ExpectEmptyReadError([&] { string.ReadString(s); });
    EXPECT_EQ(s, "kept");
}

TEST(DataReader, ReadBytesFromMemLendsTheBlock)
{
    Bytes block{0x01, 0xAA, 0xBB, 0xCC, 0x02};
    DataReader r;
    r.OpenMemory(block.data(), block.size(), false);
    EXPECT_TRUE(r.ReadBit());
    // The result points into the caller's block, just after the bit byte, so nothing is copied.
    const void* p = r.ReadBytesFromMem(3);
    EXPECT_EQ(p, block.data() + 1);
    EXPECT_FALSE(r.ReadBit()) << "the bit state is left alone";
    ExpectEmptyReadError([&] { r.ReadBytesFromMem(2); });
    ExpectEmptyReadError([&] { r.ReadByte(); });
}

TEST(DataReader, OwnedBlockIsFreedOnClose)
{
    // Passing true hands the array to the reader, so the test must not delete it.
    auto* block = new unsigned char[2]{0x34, 0x12};
    DataReader r;
    r.OpenMemory(block, 2, true);
    EXPECT_EQ(r.ReadShort(), 0x1234);
    r.Close(); // leak checkers catch a missing free
    ExpectEmptyReadError([&] { r.ReadByte(); });
}

TEST(DataReader, MissingSourceThrows)
{
    DataReader r;
    ExpectEmptyReadError([&] { r.ReadByte(); });
    EXPECT_FALSE(r.OpenFile("/nonexistent-dir/none.bin"));
    ExpectEmptyReadError([&] { r.ReadLong(); });
    ExpectEmptyReadError([&] { r.ReadBytesFromMem(0); });
    // With no source, a request for zero bytes is still granted, unlike after an underflow.
    EXPECT_TRUE(r.CanReadBytes(0));
    EXPECT_FALSE(r.CanReadBytes(1));
}

// A file is opened as the player folders' files are: a pipe no one writes is refused at once, and
// so are a folder and a file past the bound (sparse, its record at the front).
TEST_F(DataReaderFiles, OpensOnlyRegularFilesWithinTheBound)
{
    {
        DataWriter w;
        ASSERT_TRUE(w.OpenFile(PathOf("huge.bin")));
        w.WriteLong(7);
        ASSERT_TRUE(w.Close());
    }
    std::filesystem::resize_file(PathOf("huge.bin"), uintmax_t(2) << 30);
    ASSERT_EQ(mkfifo(PathOf("pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_directory(PathOf("folder.bin"));
    for (const char* name : {"pipe.bin", "huge.bin", "folder.bin"})
    {
        DataReader r;
        // Starts as true so that the check below passes only if OpenFile ran and returned false.
        bool opened = true;
        EXPECT_TRUE(VaskTest::EndsWithoutAWriter(PathOf(name), [&] { opened = r.OpenFile(PathOf(name)); }))
            << name << " waited on";
        EXPECT_FALSE(opened) << name;
        ExpectEmptyReadError([&] { r.ReadLong(); });
    }
}

TEST_F(DataReaderFiles, FileRoundTripAndShortRead)
{
    std::string path = PathOf("round.bin");
    {
        DataWriter w;
        ASSERT_TRUE(w.OpenFile(path));
        w.WriteLong(123456);
        w.WriteBit(true);
        w.WriteBit(true);
        w.WriteString(std::wstring(L"\u00e9t\u00e9"));
        w.WriteBit(true);
        ASSERT_TRUE(w.Close());
    }
    DataReader r;
    ASSERT_TRUE(r.OpenFile(path));
    EXPECT_FALSE(r.CanReadBytes(1)) << "files never answer true";
    // Four bytes for the long, one shared by the first two bits, fourteen for the string (a
    // two-byte count and three four-byte characters) and one for the last bit.
    EXPECT_EQ(r.GetBitsLeft(), (4u + 1u + 14u + 1u) * 8u);
    EXPECT_EQ(r.ReadLong(), 123456ul);
    EXPECT_TRUE(r.ReadBit());
    EXPECT_TRUE(r.ReadBit());
    EXPECT_FALSE(r.ReadBit());
    std::wstring s;
    r.ReadString(s);
    EXPECT_EQ(s, L"\u00e9t\u00e9");
    EXPECT_TRUE(r.ReadBit());
    EXPECT_EQ(r.GetBitsLeft(), 7u);
    // The seven bits left in the last byte cannot serve a short, which starts on a new byte.
    ExpectEmptyReadError([&] { r.ReadShort(); });
}
