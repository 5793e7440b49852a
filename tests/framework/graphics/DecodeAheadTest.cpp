/*
 * Checks that images announced in advance are handed over ready decoded, with the same bytes a
 * direct decode gives. Ask queues a path with its compose colour and pixel format, Take hands the
 * result over once if all of these match, and Pending counts what is still held. The first test
 * drives its own DecodeAhead; the second goes through the image cache, which uses the shared
 * instance, so that instance is emptied before and after use.
 */
#include "ImageFileTest.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DecodeAhead.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;
namespace fx = ImageFixtures;

namespace
{

// Writes four small PNG files for each test and offers two helpers that turn an image into
// comparable bytes, one from a direct decode and one from an image already taken.
class DecodeAheadTest : public VaskTest::ImageFileTest
{
  protected:
    void SetUp() override
    {
        ImageFileTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before files are written.
        if (HasFatalFailure())
            return;
        for (int i = 0; i < 4; ++i)
        {
            // The colours depend on the file index, so results handed out for the wrong path
            // differ. Alpha varies too, as (p * 11) & 0xFF: pixel 23 gets 253 and pixel 24 wraps
            // to 8, which gives premultiplying something to change.
            std::vector<uint32_t> pixels;
            for (int p = 0; p < 23 * 7; ++p)
                pixels.push_back(
                    fx::Rgba(uint32_t(p * 3 + i), uint32_t(p), uint32_t(40 * i), uint32_t(p * 11 & 0xFF)));
            fx::WritePng(mDir / ("p" + std::to_string(i) + ".png"), fx::RgbaPng(23, 7, pixels));
        }
    }
    void TearDown() override
    {
        // The shared instance outlives the test, so decodes left in it would be counted by the
        // next one.
        DecodeAhead::Shared().Forget();
        ImageLib::gAlphaComposeColor = 0xFFFFFF;
        ImageFileTest::TearDown();
    }

    // The bytes DecodeTexture gives, the ones a decode ahead must give.
    std::vector<uint8_t> Expected(const std::string& path, int format)
    {
        std::unique_ptr<ImageLib::Image> image(
            ImageService::DecodeTexture(path, 0xFFFFFF, PixelFormat(format)));
        // A failed decode gives an empty vector, which cannot equal the bytes of a real image.
        if (!image)
            return {};
        const auto* bytes = reinterpret_cast<const uint8_t*>(image->mBits);
        // Formats 0 and 1 take 4 bytes a pixel and the others 2, so a 23 by 7 image gives 644 or
        // 322 bytes.
        return std::vector<uint8_t>(bytes,
                                    bytes + size_t(image->mWidth * image->mHeight) * (format <= 1 ? 4 : 2));
    }
    static std::vector<uint8_t> Bytes(const ImageLib::Image& image, int format)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.mBits);
        return std::vector<uint8_t>(bytes,
                                    bytes + size_t(image.mWidth * image.mHeight) * (format <= 1 ? 4 : 2));
    }
};

// What was asked for comes back decoded, premultiplied and converted, once; a load that asks
// otherwise, or was never announced, decodes the file itself.
TEST_F(DecodeAheadTest, TakesWhatWasAskedForOnce)
{
    DecodeAhead ahead(2);
    // The files use formats 1, 2, 3 and 0 in turn, so four conversions are covered.
    for (int i = 0; i < 4; ++i)
        ahead.Ask(Path("p" + std::to_string(i) + ".png"), 0xFFFFFF, PixelFormat(i == 3 ? 0 : i + 1));
    ahead.Ask(Path("missing.png"), 0xFFFFFF, PixelFormat_RGBA8888);
    ahead.Ask(Path("p0.png"), 0xFFFFFF, PixelFormat(5));    // already asked: left as it is
    ahead.Ask(Path("other.png"), 0xFFFFFF, PixelFormat(5)); // no such format: not asked
    // Four images and the missing file make 5. The repeated p0.png and the unknown format add
    // nothing, while a file that cannot be read still counts until it is taken.
    EXPECT_EQ(5u, ahead.Pending());
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const int format = i == 3 ? 0 : i + 1;
        const std::string path = Path("p" + std::to_string(i) + ".png");
        std::unique_ptr<ImageLib::Image> image;
        ASSERT_TRUE(ahead.Take(path, 0xFFFFFF, PixelFormat(format), &image));
        ASSERT_TRUE(image);
        EXPECT_EQ(Expected(path, format), Bytes(*image, format));
        EXPECT_FALSE(ahead.Take(path, 0xFFFFFF, PixelFormat(format), &image)) << "taken once";
    }
    std::unique_ptr<ImageLib::Image> image;
    // True with a null image means the decode was tried and failed, which differs from false,
    // where the caller has to decode the file itself.
    EXPECT_TRUE(ahead.Take(Path("missing.png"), 0xFFFFFF, PixelFormat_RGBA8888, &image));
    EXPECT_FALSE(image) << "a file that does not decode is answered as such";
    EXPECT_FALSE(ahead.Take(Path("other.png"), 0xFFFFFF, PixelFormat(5), &image));
    EXPECT_EQ(0u, ahead.Pending());

    struct Case
    {
        const char* name;
        uint32_t compose;
        int format;
        bool forget;
    };
    // Each row spoils the match in one way: another colour, another format, or a Forget between
    // asking and taking.
    const std::vector<Case> refused = {
        {"other compose colour", 0x000000, 1, false},
        {"other format", 0xFFFFFF, 2, false},
        {"forgotten", 0xFFFFFF, 1, true},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        // Asking for p1.png again works because its earlier decode was already taken.
        ahead.Ask(Path("p1.png"), 0xFFFFFF, PixelFormat_RGBA8888);
        if (c.forget)
            ahead.Forget();
        EXPECT_FALSE(ahead.Take(Path("p1.png"), c.compose, PixelFormat(c.format), &image));
        // An empty queue here also means the next row starts clean.
        EXPECT_EQ(0u, ahead.Pending()) << "a refused decode is dropped";
    }
}

// The image cache asks ahead only for files it does not hold, and its load takes the decode.
TEST_F(DecodeAheadTest, CacheLoadsTakeTheDecodesAhead)
{
    DecodeAhead& ahead = DecodeAhead::Shared();
    ahead.Forget();
    const std::string path = Path("p2.png");
    // The path, format and colour announced here have to agree with those of the load below, or
    // Take would refuse and the load would decode the file itself.
    mCache.LoadComing(path, PixelFormat_RGBA4444, "", 0xFFFFFF);
    EXPECT_EQ(1u, ahead.Pending());
    SharedImageRef ref = mCache.GetSharedImage(path, PixelFormat_RGBA4444, "", nullptr);
    ASSERT_TRUE(static_cast<Image*>(ref) != nullptr);
    EXPECT_EQ(PixelFormat_RGBA4444, static_cast<Image*>(ref)->mPixelFormat);
    EXPECT_EQ(0u, ahead.Pending()) << "the load took the decode";
    // ref is still in scope, so the image is held while the cache is asked about it again.
    mCache.LoadComing(path, PixelFormat_RGBA4444, "", 0xFFFFFF);
    EXPECT_EQ(0u, ahead.Pending()) << "a file in the cache is not decoded again";
    // The cache queues nothing for this name, whereas Ask called directly accepts even a file that
    // does not exist.
    mCache.LoadComing("!empty", PixelFormat_RGBA4444, "", 0xFFFFFF);
    EXPECT_EQ(0u, ahead.Pending());
}

} // namespace
