/*
 * Tests the reading of texture files and the pixel conversions that go with them. Files are built
 * in memory by the fixtures' encoder, raw or compressed, and read back through a memory stream, so
 * nothing touches the disk. Good files must return their exact pixels and damaged ones must be
 * refused. The conversion tests work on 32-bit pixels with red in the lowest byte and alpha in the
 * highest, and compare the results with plain integer arithmetic.
 */
#include "ImageFixtures.h"

#include "framework/graphics/ImageService.h"
#include "framework/graphics/TexImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

using namespace Vask;
using namespace ImageFixtures;
namespace fs = std::filesystem;

namespace
{

// Fills the buffer with i * 37 + 11 modulo 256, so byte 7 is 270 - 256 = 14. As 37 is odd, the
// values repeat only after 256 bytes, and shifted or swapped data shows up.
std::vector<uint8_t> Ramp(size_t size)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = uint8_t(i * 37 + 11);
    return data;
}

// Reads bytes as a texture file through a memory stream.
bool ReadBytes(const std::vector<uint8_t>& bytes, bool compressed, TexImageFile::Data* data)
{
    // The cast only satisfies fmemopen's signature: a stream opened with "rb" does not write to
    // the buffer.
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (file == nullptr)
        return false;
    // The result is kept so that the stream is closed on failure as well.
    const bool ok = TexImageFile::Read(file, compressed, "memory", data);
    fclose(file);
    return ok;
}

TEST(TexImageFileTest, AllFormatsReadRawAndCompressed)
{
    const int w = 7;
    const int h = 5;
    for (int format = 1; format <= 4; ++format)
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "format " << format << (compressed ? " txz" : " tex"));
            // Format 1 has 4 bytes per pixel and the others 2, so the 7 by 5 image takes 140 or 70
            // bytes.
            const int bpp = format == 1 ? 4 : 2;
            const std::vector<uint8_t> pixels = Ramp(size_t(w * h * bpp));
            TexImageFile::Data data;
            ASSERT_TRUE(ReadBytes(EncodeTex(format, w, h, pixels, compressed), compressed, &data));
            EXPECT_EQ(format, data.mFormat);
            EXPECT_EQ(w, data.mWidth);
            EXPECT_EQ(h, data.mHeight);
            EXPECT_EQ(pixels, data.mPixels);
        }
}

TEST(TexImageFileTest, DamagedFilesFail)
{
    const std::vector<uint8_t> pixels = Ramp(4 * 4 * 4);
    const std::vector<uint8_t> raw = EncodeTex(1, 4, 4, pixels, false);
    const std::vector<uint8_t> packed = EncodeTex(1, 4, 4, pixels, true);
    std::vector<uint8_t> flipped = packed;
    // Starts at byte 10 so that the beginning of the file stays intact and the damage lies further
    // in.
    for (size_t i = 10; i < flipped.size(); i += 3)
        flipped[i] ^= 0x5A;
    std::vector<uint8_t> badChecksum = packed;
    // Changes only the last byte, so all the data before it is still good.
    badChecksum.back() ^= 0xFF;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool compressed;
    };
    // Each case starts from a 4 by 4 image of 64 bytes and breaks one thing. The size cases keep
    // those 64 bytes but claim others: 4 by 5 needs 80, 4 by 3 needs 48, and 65535 by 65535 at 4
    // bytes needs about 17 thousand million, more than 32 bits can hold.
    const std::vector<Case> cases = {
        {"format 5", EncodeTex(5, 4, 4, pixels, false), false},
        {"format 0, compressed", EncodeTex(0, 4, 4, pixels, true), true},
        {"one byte too many",
         [&]
         {
             auto b = raw;
             b.push_back(0);
             return b;
         }(),
         false},
        {"one byte short", std::vector<uint8_t>(raw.begin(), raw.end() - 1), false},
        {"bad magic",
         [&]
         {
             auto b = raw;
             b[0] = 0x76;
             return b;
         }(),
         false},
        {"zero width", EncodeTex(1, 0, 4, {}, false), false},
        {"header only", std::vector<uint8_t>(raw.begin(), raw.begin() + 8), false},
        {"size overflow", EncodeTex(1, 65535, 65535, pixels, true), true},
        {"stream cut", std::vector<uint8_t>(packed.begin(), packed.end() - 9), true},
        {"stream damaged", flipped, true},
        {"bad checksum", badChecksum, true},
        {"stream too short for the size", EncodeTex(1, 4, 5, pixels, true), true},
        {"stream too long for the size", EncodeTex(1, 4, 3, pixels, true), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TexImageFile::Data data;
        EXPECT_FALSE(ReadBytes(c.bytes, c.compressed, &data));
    }
}

TEST(TexImageFileTest, BytesPerPixel)
{
    EXPECT_EQ(4, TexImageFile::GetBytesPerPixel(1));
    EXPECT_EQ(2, TexImageFile::GetBytesPerPixel(2));
    EXPECT_EQ(2, TexImageFile::GetBytesPerPixel(3));
    EXPECT_EQ(2, TexImageFile::GetBytesPerPixel(4));
    // Formats outside 1 to 4 give -1.
    EXPECT_EQ(-1, TexImageFile::GetBytesPerPixel(0));
    EXPECT_EQ(-1, TexImageFile::GetBytesPerPixel(5));
}

TEST(ImagePixelsTest, PremultiplyRoundsDown)
{
    std::vector<uint32_t> pixels = {Rgba(255, 128, 1, 128), Rgba(200, 100, 50, 255), Rgba(255, 255, 255, 0)};
    ImageService::Premultiply(pixels.data(), pixels.size());
    // Green is 128 * 128 / 255 = 64.25, cut to 64, and blue is 1 * 128 / 255 = 0.5, cut to 0.
    // Alpha itself is unchanged.
    EXPECT_EQ(Rgba(128, 64, 0, 128), pixels[0]);
    EXPECT_EQ(Rgba(200, 100, 50, 255), pixels[1]);
    EXPECT_EQ(Rgba(0, 0, 0, 0), pixels[2]);

    // Every colour value under every alpha, in whole blocks and in the odd pixels after them.
    std::vector<uint32_t> all;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            all.push_back(Rgba(c, 255 - c, c / 3, a));
    // Seven more pixels make 65543, which is not a multiple of 2, 4 or 8, so a remainder is left
    // after blocks of those sizes.
    for (uint32_t c = 0; c < 7; ++c)
        all.push_back(Rgba(c * 40, 255, 7, 200 - c));
    std::vector<uint32_t> done = all;
    ImageService::Premultiply(done.data(), done.size());
    int wrong = 0;
    for (size_t i = 0; i < all.size(); ++i)
    {
        const uint32_t p = all[i];
        const uint32_t a = p >> 24;
        const uint32_t want =
            Rgba((p & 0xFF) * a / 255, ((p >> 8) & 0xFF) * a / 255, ((p >> 16) & 0xFF) * a / 255, a);
        // Mismatches are counted, so a fault gives one failure instead of thousands.
        wrong += done[i] != want ? 1 : 0;
    }
    EXPECT_EQ(0, wrong);
}

TEST(ImagePixelsTest, ConvertsToEachTextureFormat)
{
    const std::vector<uint32_t> source = {Rgba(0xF8, 0x84, 0x18, 0x80), Rgba(0x10, 0xFF, 0x00, 0x7F)};
    struct Case
    {
        int format;
        std::vector<uint16_t> words;
    };
    // Worked for the first pixel, F8 84 18 80: format 2 keeps the top 4 bits of each channel,
    // F818. Format 3 packs 5 bits each of red, green and blue and 1 of alpha, 11111 10000 00011 1
    // = FC07. Format 4 has 6 bits of green and no alpha, 11111 100001 00011 = FC23.
    const std::vector<Case> cases = {
        {2, {0xF818, 0x1F07}},
        {3, {0xFC07, 0x17C0}},
        {4, {0xFC23, 0x17E0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        std::vector<uint32_t> pixels = source;
        ASSERT_TRUE(ImageService::ConvertPixels(pixels.data(), pixels.size(), c.format));
        // The conversion works in place: the 16-bit words lie packed at the front of the 32-bit
        // buffer, two to each old pixel.
        const uint16_t* words = reinterpret_cast<const uint16_t*>(pixels.data());
        EXPECT_EQ(c.words, std::vector<uint16_t>(words, words + 2));
    }
    // A long row packs in blocks and then pixel by pixel, each word from its own pixel.
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 37; ++i)
        row.push_back(Rgba(i * 7, 255 - i * 5, i * 3, i * 6));
    std::vector<uint32_t> packed = row;
    ASSERT_TRUE(ImageService::ConvertPixels(packed.data(), packed.size(), 2));
    const uint16_t* words = reinterpret_cast<const uint16_t*>(packed.data());
    for (size_t i = 0; i < row.size(); ++i)
    {
        const uint32_t p = row[i];
        // Moves the top 4 bits of red, green, blue and alpha into the word from high to low.
        const uint16_t want =
            uint16_t(((p & 0xF0) << 8) | ((p >> 4) & 0xF00) | ((p >> 16) & 0xF0) | (p >> 28));
        EXPECT_EQ(want, words[i]) << i;
    }

    // Format 1 is already the layout of the source, so the call succeeds and changes nothing,
    // while an unknown format is refused.
    std::vector<uint32_t> pixels = source;
    EXPECT_TRUE(ImageService::ConvertPixels(pixels.data(), pixels.size(), 1));
    EXPECT_EQ(source, pixels);
    EXPECT_FALSE(ImageService::ConvertPixels(pixels.data(), pixels.size(), 5));
}

} // namespace
