/*
 * Checks what ImageLib::GetImage makes of PNG, JPEG, GIF and TGA files. ImageFixtures writes each
 * file into a temporary folder, Load reads it back, and its pixels are compared with values
 * computed beside the file, red in the low byte. Damaged, unsupported or missing files have to
 * give a null image. Other tests cover the choice of reader by extension, the merging of a
 * separate alpha image, the reuse of freed pixel buffers and the order in which a PixelFinisher
 * receives the pixels.
 */
#include "ImageFixtures.h"

#include "framework/graphics/ImageLib.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace ImageFixtures;
namespace fs = std::filesystem;

namespace
{

// Copies the pixels, so the result outlives the image. The casts come before the multiplication,
// which is then done in size_t.
std::vector<uint32_t> Pixels(const ImageLib::Image& image)
{
    return std::vector<uint32_t>(image.mBits, image.mBits + size_t(image.mWidth) * size_t(image.mHeight));
}

// A file that cannot be opened gives an empty vector, not an error, so two tests compare the
// result with the size on disk before they cut or edit it.
std::vector<uint8_t> ReadFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives a test its own temporary folder and short ways to write a PNG and load an image.
class ImageFileTest : public ::testing::Test
{
  protected:
    // A fresh folder per test run, so parallel runs never share one.
    void SetUp() override
    {
        mTemp = std::make_unique<VaskTest::TempDir>();
        mDir = mTemp->Path();
        // A folder with a dot in its name, for the check that only the file name is searched for
        // an extension.
        fs::create_directories(mDir / "img.dir");
    }
    void TearDown() override
    {
        // The colour is global state which the alpha test changes; putting white back keeps the
        // tests independent of their order.
        ImageLib::gAlphaComposeColor = 0xFFFFFF;
        mTemp.reset();
    }

    // GetImage hands over ownership of a raw pointer, null on failure, so callers test the result
    // before using it. With alpha set it also looks for a separate alpha image.
    std::unique_ptr<ImageLib::Image> Load(const fs::path& path, bool alpha = false)
    {
        return std::unique_ptr<ImageLib::Image>(ImageLib::GetImage(path.string(), alpha));
    }

    // A w x h RGBA PNG with the given pixels.
    void WriteRgbaPng(const fs::path& path, int w, int h, const std::vector<uint32_t>& pixels)
    {
        WritePng(path, RgbaPng(w, h, pixels));
    }
    void WriteGreyPng(const fs::path& path, int w, int h, const std::vector<uint8_t>& grey)
    {
        WritePng(path, Png{w, h, PNG_COLOR_TYPE_GRAY, 8, false, grey, {}, {}});
    }

    std::unique_ptr<VaskTest::TempDir> mTemp;
    fs::path mDir;
};

// Red tells the column and green the row, so a shifted, swapped or missing row shows up. For the
// largest picture here, 9 x 10, nothing wraps: red reaches 163, green 158, and alpha goes down to
// 183.
uint32_t Pattern(int x, int y)
{
    return Rgba(uint32_t(x * 20 + 3), uint32_t(y * 17 + 5), uint32_t((x * y) & 0xFF), uint32_t(255 - x * y));
}

// PNG colour types and depths all come out as 8-bit red, green, blue, alpha.
TEST_F(ImageFileTest, PngKindsDecodeToRgba)
{
    // Neither side is a multiple of 8, so the interlace passes, laid out in 8 x 8 blocks, end in
    // partial blocks.
    const int w = 9;
    const int h = 10;
    struct Case
    {
        const char* name;
        // Returns the picture to write and fills the vector with the pixels it must decode to.
        std::function<Png(std::vector<uint32_t>*)> make;
    };
    const std::vector<Case> cases = {
        {"rgba",
         [&](std::vector<uint32_t>* expected)
         {
             for (int y = 0; y < h; ++y)
                 for (int x = 0; x < w; ++x)
                     expected->push_back(Pattern(x, y));
             return RgbaPng(w, h, *expected);
         }},
        {"palette_trns",
         [&](std::vector<uint32_t>* expected)
         {
             Png png{w,       h, PNG_COLOR_TYPE_PALETTE, 8, false, {}, {10, 20, 30, 40, 50, 60, 70, 80, 90},
                     {0, 128}};
             for (int y = 0; y < h; ++y)
                 for (int x = 0; x < w; ++x)
                 {
                     const int i = (x + y) % 3;
                     png.data.push_back(uint8_t(i));
                     // The transparency list covers two of the three colours; the third is opaque
                     // by PNG's rule.
                     const uint32_t alpha = i == 0 ? 0 : i == 1 ? 128 : 255;
                     expected->push_back(Rgba(png.palette[size_t(i) * 3], png.palette[size_t(i) * 3 + 1],
                                              png.palette[size_t(i) * 3 + 2], alpha));
                 }
             return png;
         }},
        {"grey",
         [&](std::vector<uint32_t>* expected)
         {
             Png png{w, h, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}};
             for (int i = 0; i < w * h; ++i)
             {
                 // At most 89 * 2 = 178, so the level fits a byte.
                 png.data.push_back(uint8_t(i * 2));
                 expected->push_back(Rgba(uint32_t(i * 2), uint32_t(i * 2), uint32_t(i * 2), 255));
             }
             return png;
         }},
        {"grey_2bit",
         [&](std::vector<uint32_t>* expected)
         {
             // Eight pixels wide rather than w, so that a row is exactly two bytes.
             Png png{8, h, PNG_COLOR_TYPE_GRAY, 2, false, {}, {}, {}};
             for (int y = 0; y < h; ++y)
             {
                 // Four 2-bit samples a byte, first in the high bits: levels 0, 1, 2, 3.
                 png.data.push_back(0x1B);
                 // 0xE4 is 11 10 01 00 in binary, the levels 3, 2, 1, 0.
                 png.data.push_back(0xE4);
                 // Two-bit levels are stretched to the full byte by 255 / 3 = 85: 2 becomes 170.
                 for (uint32_t v : {0u, 1u, 2u, 3u, 3u, 2u, 1u, 0u})
                     expected->push_back(Rgba(v * 85, v * 85, v * 85, 255));
             }
             return png;
         }},
        {"rgba_16bit",
         [&](std::vector<uint32_t>* expected)
         {
             Png png{w, h, PNG_COLOR_TYPE_RGBA, 16, false, {}, {}, {}};
             for (int y = 0; y < h; ++y)
                 for (int x = 0; x < w; ++x)
                 {
                     const uint32_t p = Pattern(x, y);
                     expected->push_back(p);
                     for (int k = 0; k < 4; ++k)
                     {
                         // The high byte of a 16-bit sample comes first and carries the value. The
                         // low byte has to vanish without rounding up: 0x037F decodes to 3.
                         png.data.push_back(uint8_t(p >> (8 * k)));
                         png.data.push_back(0x7F);
                     }
                 }
             return png;
         }},
        {"rgb_interlaced",
         [&](std::vector<uint32_t>* expected)
         {
             Png png{w, h, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
             for (int y = 0; y < h; ++y)
                 for (int x = 0; x < w; ++x)
                 {
                     // The file has no alpha channel, so the decoder must supply 255.
                     const uint32_t p = Pattern(x, y) | 0xFF000000u;
                     expected->push_back(p);
                     for (int k = 0; k < 3; ++k)
                         png.data.push_back(uint8_t(p >> (8 * k)));
                 }
             return png;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> expected;
        const Png png = c.make(&expected);
        // The cases share one file name; each write replaces the picture before.
        WritePng(mDir / "image.png", png);
        auto image = Load(mDir / "image.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(png.width, image->mWidth);
        EXPECT_EQ(png.height, image->mHeight);
        EXPECT_EQ(expected, Pixels(*image));
    }
}

TEST_F(ImageFileTest, DamagedPngGivesNull)
{
    WriteRgbaPng(mDir / "good.png", 4, 4, std::vector<uint32_t>(16, Rgba(1, 2, 3, 4)));
    std::vector<uint8_t> bytes = ReadFileBytes(mDir / "good.png");
    ASSERT_EQ(fs::file_size(mDir / "good.png"), bytes.size());
    // Half the file is gone, and with it the closing chunk.
    bytes.resize(bytes.size() / 2);
    WriteBytes(mDir / "cut.png", bytes);
    EXPECT_FALSE(Load(mDir / "cut.png"));
    // The first four bytes of the signature are right and the rest is wrong.
    WriteBytes(mDir / "junk.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_FALSE(Load(mDir / "junk.png"));

    // One pixel byte changed inside stored (uncompressed) pixel data still inflates and filters
    // cleanly: the chunk's CRC refuses the file.
    Png stored = RgbaPng(4, 4, std::vector<uint32_t>(16, Rgba(1, 2, 3, 4)));
    stored.compressionLevel = 0;
    WritePng(mDir / "stored.png", stored);
    // The untouched file has to load, or the refusal of the changed one would prove nothing.
    ASSERT_TRUE(Load(mDir / "stored.png"));
    std::vector<uint8_t> flipped = ReadFileBytes(mDir / "stored.png");
    const uint8_t idat[] = {'I', 'D', 'A', 'T'};
    // Finds the chunk's name, from which the position of a pixel byte can be counted. The offset
    // used below is 13: byte 12 is the first pixel's red and byte 13 its green, which turns from 2
    // into 0x12.
    const auto chunk = std::search(flipped.begin(), flipped.end(), std::begin(idat), std::end(idat));
    ASSERT_NE(chunk, flipped.end());
    // After the name: the zlib header (2 bytes), the stored block's header (5), row 0's filter.
    chunk[4 + 2 + 5 + 1 + 1] ^= 0x10;
    WriteBytes(mDir / "flipped.png", flipped);
    EXPECT_FALSE(Load(mDir / "flipped.png"));
}

// Decoding image after image reuses freed buffers, whichever thread freed them, and every pixel
// of the new image is its own: an interlaced file fills all of a reused buffer.
TEST_F(ImageFileTest, DecodesReuseFreedPixelsWithoutStaleContent)
{
    // Larger than any other picture these tests decode, so it is the buffer the pool keeps.
    WriteRgbaPng(mDir / "big.png", 300, 300, std::vector<uint32_t>(90000, Rgba(255, 255, 255, 255)));
    const int w = 9;
    const int h = 10;
    // Interlaced, so its pixels arrive scattered over several passes instead of row by row.
    Png small{w, h, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
    std::vector<uint32_t> expected;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t p = Pattern(x, y) | 0xFF000000u;
            expected.push_back(p);
            for (int k = 0; k < 3; ++k)
                small.data.push_back(uint8_t(p >> (8 * k)));
        }
    WritePng(mDir / "small.png", small);

    // Only the address is kept. The image is destroyed when the thread's function ends, so after
    // the join the pointer may be compared but not read.
    uint32_t* freed = nullptr;
    std::thread other(
        [&]
        {
            auto big = Load(mDir / "big.png");
            // A fatal failure leaves only this function, not the test. freed then stays null,
            // which the check after the join catches.
            ASSERT_TRUE(big);
            freed = big->mBits;
        });
    other.join();
    ASSERT_NE(freed, nullptr);
    // The same size as the big picture, so its buffer fits exactly, although another thread
    // released it.
    uint32_t* again = ImageLib::AllocatePixels(300, 300, "test", false);
    EXPECT_EQ(freed, again) << "the freed buffer is handed out again";
    // Any pixel the next decode left unwritten would show this marker instead of its expected
    // value.
    std::fill(again, again + 90000, 0xDEADBEEFu);
    ImageLib::ReleasePixels(again);
    // Its 90 pixels fit easily into the released 90000.
    auto image = Load(mDir / "small.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(expected, Pixels(*image));

    // A buffer asked for zeroed is never a reused one.
    image.reset();
    // The unique_ptr gives this buffer back with delete[], not through ReleasePixels. A reused one
    // could still hold the marker from above.
    std::unique_ptr<uint32_t[]> zeroed(ImageLib::AllocatePixels(20, 20, "test", true));
    EXPECT_EQ(std::vector<uint32_t>(400, 0u), std::vector<uint32_t>(zeroed.get(), zeroed.get() + 400));
}

// Compares a decoded JPEG with its source, then damages the file in two ways: one fails while the
// header is read, the other only once decoding has begun.
TEST_F(ImageFileTest, JpegDecodesOpaqueRgb)
{
    const int w = 16;
    const int h = 16;
    std::vector<uint8_t> rgb;
    std::vector<uint32_t> expected;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Flat 8 x 8 blocks survive the compression nearly unchanged.
            const uint8_t r = x < 8 ? 200 : 30;
            const uint8_t g = y < 8 ? 180 : 60;
            const uint8_t b = 90;
            // Four flat blocks result, one for each quarter of the picture, such as 200, 180, 90
            // at the top left.
            rgb.insert(rgb.end(), {r, g, b});
            expected.push_back(Rgba(r, g, b, 255));
        }
    WriteJpeg(mDir / "photo.jpg", w, h, rgb);
    auto image = Load(mDir / "photo.jpg");
    ASSERT_TRUE(image);
    ASSERT_EQ(w, image->mWidth);
    ASSERT_EQ(h, image->mHeight);
    const auto pixels = Pixels(*image);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // Alpha must be exact, as the decoder adds it itself; the colours went through lossy
        // compression and may be off by up to 4.
        EXPECT_EQ(0xFFu, pixels[i] >> 24);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(int((expected[i] >> (8 * k)) & 0xFF), int((pixels[i] >> (8 * k)) & 0xFF), 4) << i;
    }

    // A damaged stream takes the library's error exit.
    WriteBytes(mDir / "bad.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x03, 0x00, 0xFF, 0xD9});
    // The frame header claims a length of 3, which has no room for the picture's size.
    EXPECT_FALSE(Load(mDir / "bad.jpg"));

    // Without its quantisation tables the file fails after the pixel buffer is made (the
    // sanitiser build checks that the buffer is freed).
    const std::vector<uint8_t> bytes = ReadFileBytes(mDir / "photo.jpg");
    ASSERT_EQ(fs::file_size(mDir / "photo.jpg"), bytes.size());
    // The first two bytes are the start marker, which has no length field.
    std::vector<uint8_t> noTables(bytes.begin(), bytes.begin() + 2);
    size_t pos = 2;
    // Walks the segments ahead of the image data: 0xFF, the marker, then a length. The scan marker
    // 0xDA ends the walk, since compressed data without lengths follows it.
    while (pos + 4 <= bytes.size() && bytes[pos] == 0xFF && bytes[pos + 1] != 0xDA)
    {
        // High byte first, and the length counts its own two bytes but not the marker. 0x00 0x43
        // is 67, so the next segment starts 69 bytes on.
        const size_t length = size_t(bytes[pos + 2]) << 8 | bytes[pos + 3];
        // 0xDB marks a quantisation table; these segments are left out and the others copied.
        if (bytes[pos + 1] != 0xDB)
            noTables.insert(noTables.end(), bytes.begin() + long(pos),
                            bytes.begin() + long(pos + 2 + length));
        pos += 2 + length;
    }
    // Proves that tables really were removed. Each of the two takes 69 bytes, 138 together.
    ASSERT_LT(noTables.size() + 100, bytes.size());
    // From the scan marker on the file is copied unchanged.
    noTables.insert(noTables.end(), bytes.begin() + long(pos), bytes.end());
    WriteBytes(mDir / "notables.jpg", noTables);
    EXPECT_FALSE(Load(mDir / "notables.jpg"));
}

// GIF: a 4-entry palette image and variants.
class GifTest : public ImageFileTest
{
  protected:
    // The palette's 24 bytes are eight entries. Indexes move on by two from row to row, so
    // neighbouring rows differ and a wrong row order is noticed.
    static Gif MakeGif(int w, int h)
    {
        Gif gif;
        gif.width = w;
        gif.height = h;
        gif.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                gif.indexes.push_back(uint8_t((x + 2 * y) % 8));
        return gif;
    }
    // The pixels a GIF must decode to. The transparent index and any index beyond the palette
    // become 0, a fully transparent black.
    static std::vector<uint32_t> Expected(const Gif& gif)
    {
        std::vector<uint32_t> out;
        for (uint8_t i : gif.indexes)
        {
            // The entry counts only if its last byte exists: with 12 bytes, index 3 ends at byte
            // 11 and is known, index 4 would end at 14.
            const bool known = size_t(i) * 3 + 2 < gif.palette.size();
            out.push_back(
                int(i) == gif.transparentIndex || !known
                    ? 0
                    : Rgba(gif.palette[i * 3u], gif.palette[i * 3u + 1], gif.palette[i * 3u + 2], 255));
        }
        return out;
    }
};

TEST_F(GifTest, DecodesPlainInterlacedTransparentAndLocalPalettes)
{
    // The tweak changes the picture from MakeGif before it is written and before its expected
    // pixels are worked out.
    struct Case
    {
        const char* name;
        int w, h;
        std::function<void(Gif&)> tweak;
    };
    // Height 19 leaves the interlace passes uneven, and at height 3 the pass that starts at row 4
    // has no rows at all.
    const std::vector<Case> cases = {
        {"plain", 13, 11, [](Gif&) {}},
        {"interlaced", 7, 19, [](Gif& g) { g.interlaced = true; }},
        {"interlaced_height_3", 5, 3, [](Gif& g) { g.interlaced = true; }},
        {"transparent_5", 9, 6, [](Gif& g) { g.transparentIndex = 5; }},
        {"local_palette", 6, 6, [](Gif& g) { g.localPalette = true; }},
        {"wide_codes", 40, 30,
         [](Gif& g)
         {
             // 256 colours need 9-bit codes, so codes straddle the byte borders. The 1200 pixels
             // then take over 1350 bytes, which spreads the data over several blocks.
             g.palette.resize(256 * 3, 77);
             for (size_t i = 0; i < g.indexes.size(); ++i)
                 g.indexes[i] = uint8_t(i * 7);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Gif gif = MakeGif(c.w, c.h);
        c.tweak(gif);
        WriteGif(mDir / "anim.gif", gif);
        auto image = Load(mDir / "anim.gif");
        ASSERT_TRUE(image);
        EXPECT_EQ(c.w, image->mWidth);
        EXPECT_EQ(c.h, image->mHeight);
        EXPECT_EQ(Expected(gif), Pixels(*image));
    }
}

TEST_F(GifTest, TruncatedDataKeepsDecodedRowsAndClearsTheRest)
{
    Gif gif = MakeGif(10, 10);
    // Eight colours are written with 4-bit codes, so 20 bytes hold 40 of them. A clear code
    // precedes every six pixels, which makes 6 clear codes and 34 pixels out of 100.
    gif.truncateDataAt = 20; // 3-bit codes: 53 codes, some of them clear codes
    WriteGif(mDir / "cut.gif", gif);
    auto image = Load(mDir / "cut.gif");
    ASSERT_TRUE(image);
    const auto pixels = Pixels(*image);
    const auto expected = Expected(gif);
    EXPECT_EQ(expected[0], pixels[0]);
    EXPECT_EQ(expected[10], pixels[10]);
    size_t decoded = 0;
    // Expected pixels are opaque and so never 0; the count stops at the first pixel that was not
    // decoded.
    while (decoded < pixels.size() && pixels[decoded] == expected[decoded])
        ++decoded;
    // More than two rows of ten must survive, but not the whole picture.
    EXPECT_GT(decoded, 20u);
    EXPECT_LT(decoded, pixels.size());
    // The rest must be zero and not whatever the buffer held before.
    for (size_t i = decoded; i < pixels.size(); ++i)
        EXPECT_EQ(0u, pixels[i]) << i;
}

// Crafted files: bad code sizes, sizes and indexes are rejected or made transparent.
TEST_F(GifTest, CraftedFilesAreRejectedOrMadeTransparent)
{
    Gif big = MakeGif(4, 4);
    // GIF codes have at most 12 bits, and this would start with 13.
    big.minCodeSize = 12;
    WriteGif(mDir / "code12.gif", big);
    EXPECT_FALSE(Load(mDir / "code12.gif"));

    Gif zero = MakeGif(4, 4);
    zero.width = 0;
    // The indexes go as well, to match a picture without columns.
    zero.indexes.clear();
    WriteGif(mDir / "zero.gif", zero);
    EXPECT_FALSE(Load(mDir / "zero.gif"));

    Gif negative = MakeGif(1, 1);
    // 32769, which is -32767 when read as a signed 16-bit number.
    negative.width = 0x8001;
    WriteGif(mDir / "negative.gif", negative);
    EXPECT_FALSE(Load(mDir / "negative.gif"));

    // 32000 x 32000 is over the pixel cap: refused before any allocation.
    Gif huge = MakeGif(1, 1);
    // The encoder can still write this from a single index: without interlacing it copies the
    // indexes as they are and does not look at the size.
    huge.width = 32000;
    huge.height = 32000;
    WriteGif(mDir / "huge.gif", huge);
    EXPECT_FALSE(Load(mDir / "huge.gif"));

    // Indexes 4..7 with a 4-entry palette, and a file without any colour table.
    Gif outOfRange = MakeGif(8, 2);
    outOfRange.palette.resize(12);
    // Four colours alone would give a size of 2, where index 4 is the clear code. At 3, the
    // indexes up to 7 are ordinary codes.
    outOfRange.minCodeSize = 3;
    WriteGif(mDir / "range.gif", outOfRange);
    auto image = Load(mDir / "range.gif");
    ASSERT_TRUE(image);
    EXPECT_EQ(Expected(outOfRange), Pixels(*image));
    // The fifth pixel has index 4, the first one beyond the palette.
    EXPECT_EQ(0u, Pixels(*image)[4]);

    Gif noTable = MakeGif(3, 3);
    noTable.palette.clear();
    // Without a palette the encoder would choose 2, again too small for indexes up to 7.
    noTable.minCodeSize = 3;
    WriteGif(mDir / "notable.gif", noTable);
    image = Load(mDir / "notable.gif");
    ASSERT_TRUE(image);
    EXPECT_EQ(std::vector<uint32_t>(9, 0u), Pixels(*image));

    // Bad signatures and files without an image descriptor.
    std::vector<uint8_t> bytes = EncodeGif(MakeGif(2, 2));
    WriteBytes(mDir / "ok.gif", bytes);
    // The encoder's plain output loads, so the refusals below come from what those files change.
    ASSERT_TRUE(Load(mDir / "ok.gif"));
    // 88a is not a GIF version; the size after it is valid.
    WriteBytes(mDir / "sig.gif", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0});
    EXPECT_FALSE(Load(mDir / "sig.gif"));
    // A complete header goes straight to the trailer, with no image between them.
    WriteBytes(mDir / "noimage.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'});
    EXPECT_FALSE(Load(mDir / "noimage.gif"));
}

// A code that names itself (the next free code right after a clear, which then becomes its own
// prefix) ends the decoding instead of overrunning the pixel stack.
TEST_F(GifTest, SelfReferencingCodeStopsDecoding)
{
    // Header of a 4 x 1 image, 2-entry palette, minimum code size 2 (clear 4, end 5, first free 6).
    std::vector<uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 1, 0, 0x80, 0, 0, 10, 20,
                                  30,  40,  50,  60,  ',', 0,   0, 0, 0, 4, 0,    1, 0, 0,  2};
    // Codes (3 bits, low end first): clear, 6 (the next free code with nothing before it), 6, 6.
    const int codes[] = {4, 6, 6, 6, 6};
    uint32_t acc = 0;
    int bits = 0;
    std::vector<uint8_t> data;
    for (int c : codes)
    {
        // The same low-bit-first packing as in EncodeGif, done by hand because that encoder never
        // emits such a code.
        acc |= uint32_t(c) << bits;
        bits += 3;
        while (bits >= 8)
        {
            data.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // Five codes are 15 bits: one byte has gone out as 0xB4, and the last 7 bits make 0x6D.
    data.push_back(uint8_t(acc));
    bytes.push_back(uint8_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), {0, ';'});
    WriteBytes(mDir / "self.gif", bytes);
    auto image = Load(mDir / "self.gif");
    // The file is not refused; only the size is checked, not the pixels.
    ASSERT_TRUE(image);
    EXPECT_EQ(4, image->mWidth);
}

TEST_F(ImageFileTest, TgaReadsTopDownBgraWithItsIdField)
{
    // The colours under alpha 0 and 128 must come back unchanged, neither cleared nor multiplied
    // by alpha.
    const std::vector<uint32_t> pixels = {Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 128), Rgba(0, 0, 255, 0),
                                          Rgba(1, 2, 3, 4),     Rgba(10, 20, 30, 40), Rgba(50, 60, 70, 80)};
    WriteBytes(mDir / "plain.tga", EncodeTga(3, 2, pixels));
    auto image = Load(mDir / "plain.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(3, image->mWidth);
    EXPECT_EQ(2, image->mHeight);
    EXPECT_EQ(pixels, Pixels(*image));

    // The 11 characters lie between the 18-byte header and the pixels. A reader that did not skip
    // them would take them for colours.
    WriteBytes(mDir / "id.tga", EncodeTga(3, 2, pixels, 32, 0x28, "an id field"));
    image = Load(mDir / "id.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(pixels, Pixels(*image));
}

TEST_F(ImageFileTest, UnsupportedOrShortTgaFilesGiveNull)
{
    const std::vector<uint32_t> pixels(6, Rgba(1, 2, 3, 4));
    const std::vector<uint8_t> good = EncodeTga(3, 2, pixels);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first three cases change only one header field, while the pixels stay as in the good
    // file. The next two shorten the good file, to 10 of its 18 header bytes and by a single pixel
    // byte.
    const std::vector<Case> cases = {
        {"24 bits", EncodeTga(3, 2, pixels, 24)},
        {"bottom-up", EncodeTga(3, 2, pixels, 32, 0x08)},
        {"run-length", EncodeTga(3, 2, pixels, 32, 0x28, "", 10)},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"pixels cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"id past the end", EncodeTga(0, 0, {}, 32, 0x28, "xyz")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        // Leaves 19 bytes: the header, which announces an id of three, and just one byte of it.
        if (std::string(c.name) == "id past the end")
            bytes.resize(bytes.size() - 2);
        WriteBytes(mDir / "bad.tga", bytes);
        EXPECT_FALSE(Load(mDir / "bad.tga"));
    }
}

// The reader order, the extension rules and the lower-case extension on disk.
TEST_F(ImageFileTest, ReaderFollowsTheExtension)
{
    // Two pixels wide where the GIF is three, so the width tells which file was read.
    WriteRgbaPng(mDir / "ball.png", 2, 1, {Rgba(1, 1, 1, 255), Rgba(2, 2, 2, 255)});
    Gif gif;
    gif.width = 3;
    gif.height = 1;
    gif.palette = {9, 9, 9, 8, 8, 8};
    gif.indexes = {0, 1, 0};
    WriteGif(mDir / "ball.gif", gif);
    // The copies hold the same PNG bytes. The name alone decides: .pnx is read as PNG, while .jp2
    // and .bmp are refused in spite of their content.
    fs::copy_file(mDir / "ball.png", mDir / "copy.pnx");
    fs::copy_file(mDir / "ball.png", mDir / "img.dir" / "leaf.png");
    fs::copy_file(mDir / "ball.png", mDir / "other.jp2");
    fs::copy_file(mDir / "ball.png", mDir / "other.bmp");

    auto image = Load(mDir / "ball");
    ASSERT_TRUE(image);
    EXPECT_EQ(2, image->mWidth); // PNG before GIF
    // The file on disk is ball.png, so on a file system that distinguishes case the extension has
    // to be lowered before opening.
    image = Load(mDir / "ball.PNG");
    ASSERT_TRUE(image);
    EXPECT_EQ(2, image->mWidth);
    image = Load(mDir / "ball.gif");
    ASSERT_TRUE(image);
    EXPECT_EQ(3, image->mWidth);
    EXPECT_TRUE(Load(mDir / "copy.pnx"));
    // The dot of the folder is no extension.
    EXPECT_TRUE(Load(mDir / "img.dir" / "leaf"));
    EXPECT_FALSE(Load(mDir / "other.jp2"));
    EXPECT_FALSE(Load(mDir / "other.bmp"));
    EXPECT_FALSE(Load(mDir / "missing"));
}

TEST_F(ImageFileTest, AlphaImagesMergeIntoTheColourImage)
{
    const std::vector<uint32_t> colour = {Rgba(10, 20, 30, 255), Rgba(40, 50, 60, 255)};
    struct Case
    {
        const char* name;
        const char* alphaFile; // relative to mDir, or null
        int alphaWidth;
        bool colourPresent;
        uint32_t compose;
        std::vector<uint32_t> expected;
    };
    // The grey levels 7 and 99 become the alpha values. An alpha image of another width is
    // ignored, and one without a colour image takes its colour from the compose value. In the last
    // case that value's top byte, 1, is merged into alpha by OR; 7 and 99 are odd and stay as they
    // are, where an addition would give 8 and 100.
    const std::vector<Case> cases = {
        {"no alpha image", nullptr, 2, true, 0xFFFFFF, colour},
        {"underscore in front", "_ball.png", 2, true, 0xFFFFFF, {Rgba(10, 20, 30, 7), Rgba(40, 50, 60, 99)}},
        {"underscore after, any extension",
         "ball_.gif",
         2,
         true,
         0xFFFFFF,
         {Rgba(10, 20, 30, 7), Rgba(40, 50, 60, 99)}},
        {"other size", "_ball.png", 3, true, 0xFFFFFF, colour},
        {"alpha only", "_ball.png", 2, false, 0xFFFFFF, {Rgba(255, 255, 255, 7), Rgba(255, 255, 255, 99)}},
        {"alpha only, composed",
         "_ball.png",
         2,
         false,
         0x01102030,
         {Rgba(0x30, 0x20, 0x10, 7 | 1), Rgba(0x30, 0x20, 0x10, 99 | 1)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empties the folder, or the alpha image of one case would be found by the next.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        if (c.colourPresent)
            WriteRgbaPng(mDir / "ball.png", 2, 1, colour);
        if (c.alphaFile != nullptr)
        {
            const fs::path alphaPath = mDir / c.alphaFile;
            std::vector<uint8_t> grey = {7, 99, 200};
            // Width 2 keeps 7 and 99; width 3 keeps the extra pixel that makes the sizes differ.
            grey.resize(size_t(c.alphaWidth));
            if (alphaPath.extension() == ".gif")
            {
                Gif gif;
                gif.width = c.alphaWidth;
                gif.height = 1;
                gif.palette = {7, 7, 7, 99, 99, 99};
                gif.indexes = {0, 1};
                WriteGif(alphaPath, gif);
            }
            else
                WriteGreyPng(alphaPath, c.alphaWidth, 1, grey);
        }
        // Load passes no compose colour, so GetImage uses this global one.
        ImageLib::gAlphaComposeColor = c.compose;
        auto image = Load(mDir / "ball.png", true);
        ASSERT_TRUE(image);
        EXPECT_EQ(c.expected, Pixels(*image));
    }
    // Without the search the alpha image is ignored, and no image at all gives null.
    WriteRgbaPng(mDir / "ball.png", 2, 1, colour);
    // The last case left _ball.png in the folder, so there is an alpha image to ignore here.
    EXPECT_EQ(colour, Pixels(*Load(mDir / "ball.png", false)));
    EXPECT_FALSE(Load(mDir / "none.png", true));
}

// Records the ranges it is given and marks their pixels, so a test sees each pixel finished once.
class MarkingFinisher : public ImageLib::PixelFinisher
{
  public:
    // The range counts from the start of the whole image. Applying the XOR twice restores a pixel,
    // so one finished twice looks unfinished and fails the comparison, as does one that was
    // missed.
    void Finish(uint32_t* pixels, size_t start, size_t count) override
    {
        ranges.emplace_back(start, count);
        for (size_t i = start; i < start + count; ++i)
            pixels[i] ^= 0x5A5A5A5A;
    }
    std::vector<std::pair<size_t, size_t>> ranges;
};

// A finisher gets every pixel once, in order: a plain PNG file row by row as it decodes, an
// interlaced one, another format or an image with an alpha image merged in all at once.
TEST_F(ImageFileTest, FinisherGetsEveryPixelOnceInOrder)
{
    const int w = 5;
    const int h = 4;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(Pattern(x, y));
    Png interlaced = RgbaPng(w, h, pixels);
    interlaced.interlaced = true;
    WritePng(mDir / "interlaced.png", interlaced);
    WriteRgbaPng(mDir / "plain.png", w, h, pixels);
    WriteBytes(mDir / "plain.tga", EncodeTga(w, h, pixels));
    WriteRgbaPng(mDir / "masked.png", w, h, pixels);
    // The leading underscore makes this the alpha image of masked.png, which the loads below ask
    // for.
    WriteGreyPng(mDir / "_masked.png", w, h, std::vector<uint8_t>(size_t(w * h), 77));
    const size_t n = size_t(w * h);
    std::vector<std::pair<size_t, size_t>> rows;
    // For 5 x 4 these are the ranges starting at 0, 5, 10 and 15, each of 5 pixels.
    for (int y = 0; y < h; ++y)
        rows.emplace_back(size_t(y * w), size_t(w));
    struct Case
    {
        const char* file;
        std::vector<std::pair<size_t, size_t>> ranges;
    };
    // Only the plain PNG is finished row by row; the other three expect a single range of 20
    // pixels.
    const std::vector<Case> cases = {
        {"plain.png", rows}, {"interlaced.png", {{0, n}}}, {"plain.tga", {{0, n}}}, {"masked.png", {{0, n}}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = (mDir / c.file).string();
        // Loaded without a finisher as the reference, so the test does not depend on how each
        // format decodes.
        std::unique_ptr<ImageLib::Image> plain(ImageLib::GetImage(path, true, 0xFFFFFF));
        ASSERT_TRUE(plain);
        MarkingFinisher finisher;
        std::unique_ptr<ImageLib::Image> finished(ImageLib::GetImage(path, true, 0xFFFFFF, &finisher));
        ASSERT_TRUE(finished);
        EXPECT_EQ(c.ranges, finisher.ranges);
        std::vector<uint32_t> expected = Pixels(*plain);
        for (uint32_t& p : expected)
            p ^= 0x5A5A5A5A;
        EXPECT_EQ(expected, Pixels(*finished));
    }
    MarkingFinisher unused;
    // With no image there is nothing to finish, and the finisher must not be called at all.
    EXPECT_FALSE(ImageLib::GetImage((mDir / "none.png").string(), true, 0xFFFFFF, &unused));
    EXPECT_TRUE(unused.ranges.empty());
}

} // namespace
