/*
 * Tests the ring buffer, the pool of byte vectors and the streaming inflater at their limits: when
 * a ring grows, which vector a pool hands out, and how short, damaged or oversized streams are
 * reported. Most inputs come from a repeatable byte generator whose output hardly compresses,
 * which keeps the compressed streams long. The inflater tests share one path: compress, AddData,
 * usually in pieces, then Flush, and after that the state queries and ReadData.
 */
#include "content/BufferPool.h"
#include "content/CircularBuffer.h"
#include "content/ZipIn.h"
#include "tools/mkpatch/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

using namespace Vask::DiffArchive;

namespace
{

// Equal size and seed give equal bytes, so expected data can be built again at will. The 32-bit
// product wraps, which is well defined for unsigned values, and the top byte is used because the
// low bits of such a generator repeat after a short period.
std::string Pattern(size_t size, unsigned seed = 1)
{
    std::string text(size, '\0');
    uint32_t x = seed;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1103515245u + 12345u;
        text[i] = char(x >> 24);
    }
    return text;
}

// The pointer lives only as long as the string. A temporary, as in Bytes(Pattern(1023)), lasts
// until the end of the full call, which is enough for WriteData.
const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(CircularBuffer, GrowsOnlyWhenAWriteWouldFillIt)
{
    // Fresh rings take the pool's 1024-byte vectors.
    CircularBuffer fits(1024);
    ASSERT_EQ(fits.Capacity(), 1024u);
    // A ring holds at most one byte less than its capacity, so 1023 bytes fit into 1024.
    fits.WriteData(Bytes(Pattern(1023)), 1023);
    EXPECT_EQ(fits.Capacity(), 1024u);
    EXPECT_EQ(fits.Held(), 1023u);

    CircularBuffer grows(1024);
    ASSERT_EQ(grows.Capacity(), 1024u);
    grows.WriteData(Bytes(Pattern(1024)), 1024);
    // One byte more than above makes the ring grow, and by far more than that byte.
    EXPECT_EQ(grows.Capacity(), 4097u);
    EXPECT_EQ(grows.Held(), 1024u);
}

TEST(CircularBuffer, SizesBelowOneTakeTheDefault)
{
    for (int size : {-1, 0, -100000})
    {
        CircularBuffer ring(size);
        EXPECT_EQ(ring.Capacity(), 1024u) << size;
        // Writing up to the limit shows that the default room is really there, not just reported.
        ring.WriteData(Bytes(Pattern(1023)), 1023);
        EXPECT_EQ(ring.Capacity(), 1024u) << size;
    }
}

TEST(CircularBuffer, KeepsOrderAcrossWrapsAndGrowth)
{
    // Writes take 1 to 97 bytes and reads 0 to 60, so the backlog passes 1024 bytes and forces
    // growth while data is held.
    CircularBuffer ring(16);
    std::string out;
    const std::string data = Pattern(5000, 7);
    size_t written = 0;
    // Interleave writes and reads of awkward sizes so the ring wraps, aligns and grows; copies
    // and in-place writes and reads take turns.
    for (size_t step = 1; written < data.size(); ++step)
    {
        // Step 1 writes 8 bytes and reads 5, leaving 3 behind. The two remainders repeat at
        // different lengths (97 and 61), so the positions keep shifting.
        size_t n = std::min(data.size() - written, step * 7 % 97 + 1);
        if (step % 2 == 0)
        {
            ring.WriteData(Bytes(data) + written, n);
        }
        else
        {
            // Ask for more room than is used, as inflate does.
            unsigned char* space = ring.WriteSpace(n + 11);
            std::memcpy(space, Bytes(data) + written, n);
            // Only the n bytes committed count; the 11 spare ones must never turn up in the
            // output.
            ring.CommitWrite(n);
        }
        written += n;
        size_t take = std::min(ring.Held(), step * 5 % 61);
        if (step % 3 == 0)
        {
            std::span<const unsigned char> span;
            ASSERT_TRUE(ring.ReadSpan(take, &span));
            out.append(reinterpret_cast<const char*>(span.data()), span.size());
        }
        else
        {
            std::string piece(take, '\0');
            // Peeking leaves the bytes in the ring, so Discard has to follow. ReadSpan in the
            // other branch does both in one call.
            ring.PeekData(reinterpret_cast<unsigned char*>(piece.data()), take);
            ring.Discard(take);
            out += piece;
        }
        if (step % 9 == 0)
            ring.AlignBuffer();
    }
    std::span<const unsigned char> span;
    // Asking for one byte too many fails and takes nothing, as the next read still gets everything
    // held.
    EXPECT_FALSE(ring.ReadSpan(ring.Held() + 1, &span));
    ASSERT_TRUE(ring.ReadSpan(ring.Held(), &span));
    out.append(reinterpret_cast<const char*>(span.data()), span.size());
    EXPECT_EQ(out, data);
    EXPECT_EQ(ring.Held(), 0u);
}

TEST(BufferPool, HandsOutTheFirstLargeEnoughVector)
{
    BufferPool pool;
    EXPECT_EQ(pool.Count(), BufferPool::kInitialCount);
    // Filled with ones so that it can be recognised when it comes back, which also shows that the
    // pool does not clear vectors.
    ByteVector big(5000, 1);
    pool.GiveBack(std::move(big));
    ByteVector got = pool.GetBuffer(3000);
    EXPECT_EQ(got.size(), 5000u);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(pool.GetBuffer(100).size(), 1024u);
    // Nothing pooled is this large, so a new vector of exactly 6000 bytes is made and the pool
    // keeps its own. Only the request for 100 lowers the count for good, hence the one missing
    // below.
    EXPECT_EQ(pool.GetBuffer(6000).size(), 6000u);
    EXPECT_EQ(pool.Count(), BufferPool::kInitialCount - 1);
}

TEST(BufferPool, ReservePoolsOneVectorAtTheFrontOnlyWhenNoneIsLargeEnough)
{
    BufferPool pool;
    pool.Reserve(512); // the initial vectors are large enough
    EXPECT_EQ(pool.Count(), BufferPool::kInitialCount);
    pool.Reserve(1 << 20);
    // The megabyte vector already covers 4096, so the two calls add one vector together.
    pool.Reserve(4096);
    EXPECT_EQ(pool.Count(), BufferPool::kInitialCount + 1);
    // Even a request for 10 bytes gets the megabyte vector, because it stands at the front and the
    // first fit is taken.
    ByteVector first = pool.GetBuffer(10);
    EXPECT_EQ(first.size(), size_t(1) << 20);
    first[(1 << 20) - 1] = 7; // all of it is usable
    pool.GiveBack(std::move(first));
    pool.Reserve(4096); // given back, it still serves
    EXPECT_EQ(pool.Count(), BufferPool::kInitialCount + 1);
    EXPECT_EQ(pool.GetBuffer(1 << 19).size(), size_t(1) << 20);
}

TEST(ZipIn, ReadDataTakesWholeItemsOnly)
{
    ZipIn zip(2);
    std::string stream = ArchiveWriter::Compress("abc");
    ASSERT_EQ(zip.AddData(stream.data(), 1, stream.size()), stream.size());
    EXPECT_TRUE(zip.Flush());
    char buffer[8] = {};
    // Counts items as fread does. With 3 bytes available no 4-byte item is whole, so the result is
    // 0 and nothing is used up.
    EXPECT_EQ(zip.ReadData(buffer, 4, 1), 0u);
    EXPECT_EQ(zip.GetDataAvailable(), 3u);
    EXPECT_EQ(zip.ReadData(buffer, 1, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(ZipIn, LargeStreamsInflateAcrossBatches)
{
    // The random part makes the input longer than one batch, while the run of z turns a few input
    // bytes into much output.
    const std::string body = Pattern(300000, 3) + std::string(200000, 'z');
    std::string stream = ArchiveWriter::Compress(body);
    ASSERT_GT(stream.size(), ZipIn::kInputSize);
    ZipIn zip(2);
    for (size_t at = 0; at < stream.size(); at += 2048)
    {
        size_t n = std::min<size_t>(2048, stream.size() - at);
        ASSERT_EQ(zip.AddData(stream.data() + at, 1, n), n);
    }
    zip.Flush();
    EXPECT_TRUE(zip.StreamEnded());
    std::string out(body.size(), '\0');
    // Read as a single item of the full size, so the result is 1 only if every byte is available.
    ASSERT_EQ(zip.ReadData(out.data(), body.size(), 1), 1u);
    EXPECT_EQ(out, body);
    EXPECT_EQ(zip.GetDataAvailable(), 0u);
}

TEST(ZipIn, EarlyDamageInALongStreamShowsInAddData)
{
    std::string stream = ArchiveWriter::Compress(Pattern(200000, 5));
    ASSERT_GT(stream.size(), ZipIn::kInputSize + 10);
    // A stored-block length that does not match its complement: inflate fails at once.
    stream[2] = char(0x00);
    // After the two zlib header bytes and a block header of 0 (stored), this gives the length
    // 0x0005. Its complement would be 0xFFFA, but the next two bytes repeat 0x0005.
    stream[3] = char(0x05);
    stream[4] = char(0x00);
    stream[5] = char(0x05);
    stream[6] = char(0x00);
    ZipIn zip(2);
    // The stream is longer than the input batch, so inflating starts during AddData and the damage
    // shows before Flush.
    EXPECT_LT(zip.AddData(stream.data(), 1, stream.size()), stream.size());
    EXPECT_TRUE(zip.Failed());
    EXPECT_FALSE(zip.Flush());
}

TEST(ZipIn, AStreamWithoutItsEndIsNotEnded)
{
    std::string stream = ArchiveWriter::Compress(Pattern(1000, 9));
    std::string cut = stream.substr(0, stream.size() - 2); // part of the checksum is missing
    ZipIn zip(2);
    zip.AddData(cut.data(), 1, cut.size());
    EXPECT_FALSE(zip.Flush());
    EXPECT_FALSE(zip.StreamEnded());

    std::string badSum = stream;
    // Flipping one bit of the final checksum leaves the data itself intact. Unlike the cut stream,
    // which merely has not ended, this one must count as failed.
    badSum.back() ^= 1;
    ZipIn zip2(2);
    zip2.AddData(badSum.data(), 1, badSum.size());
    EXPECT_FALSE(zip2.Flush());
    EXPECT_FALSE(zip2.StreamEnded());
    EXPECT_TRUE(zip2.Failed());
}

TEST(ZipIn, OutputOverTheCapIsRefusedWithoutHoldingIt)
{
    // Ten megabytes of zeros compress to very little, so only a limit on the output can stop them.
    std::string stream = ArchiveWriter::Compress(std::string(10 << 20, '\0'));
    ZipIn zip(2);
    zip.SetMaxOutput(1 << 20);
    size_t taken = 0;
    for (size_t at = 0; at < stream.size(); at += 2048)
    {
        size_t n = std::min<size_t>(2048, stream.size() - at);
        // Keeps feeding after the cap is hit, so the last check also shows that later input adds
        // nothing beyond it.
        taken += zip.AddData(stream.data() + at, 1, n);
    }
    zip.Flush();
    EXPECT_TRUE(zip.TooLarge());
    EXPECT_FALSE(zip.StreamEnded());
    EXPECT_LE(zip.GetDataAvailable(), size_t(1) << 20);
}

} // namespace
