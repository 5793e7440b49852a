#include "ImageFileTest.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageService.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::Near;
namespace fs = std::filesystem;
namespace fx = ImageFixtures;

namespace
{

class ImageServiceTest : public VaskTest::ImageFileTest
{
  protected:
    // Pixel (x, y) of image, read back through an 8888 copy.
    VaskTest::Rgba ReadPixel(Image* image, int x, int y)
    {
        std::unique_ptr<DDImage> copy(
            mService.CopyImage(image, TRect<int>(0, 0, image->mWidth, image->mHeight)));
        EXPECT_TRUE(copy);
        if (!copy)
            return {};
        FlushGraphics();
        OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, copy->mFrameBuffer);
        const VaskTest::Rgba pixel = ProbeBound(x, y);
        LastDrawTarget = ~0u; // bound behind the renderer's back
        return pixel;
    }
};

// Decoded images are premultiplied and converted to the format asked for.
TEST_F(ImageServiceTest, DecodedImagesArePremultipliedAndConverted)
{
    WritePng(mDir / "glow.png", 4, 4, fx::Rgba(255, 0, 0, 128));
    struct Case
    {
        int format;
        VaskTest::Rgba expected;
        int tolerance;
    };
    // 4444 keeps 4 bits, 5551 one alpha bit, 565 no alpha (opaque, premultiplied colour kept).
    const std::vector<Case> cases = {
        {0, {128, 0, 0, 128}, 1}, {1, {128, 0, 0, 128}, 1}, {2, {136, 0, 0, 136}, 2},
        {3, {132, 0, 0, 255}, 2}, {4, {132, 0, 0, 255}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        std::unique_ptr<DDImage> image(
            mService.LoadImage((mDir / "glow.png").string(), PixelFormat(c.format)));
        ASSERT_TRUE(image);
        EXPECT_EQ(4, image->mWidth);
        EXPECT_EQ(c.format == 0 ? 1 : c.format, image->mPixelFormat);
        EXPECT_TRUE(Near(ReadPixel(image.get(), 1, 2), c.expected, c.tolerance));
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mService.LoadImage((mDir / "glow.png").string(), PixelFormat(5)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "VaskAppBase::GetImage - unsupported pixel format for " + (mDir / "glow.png").string() + "\n");
    EXPECT_FALSE(mService.LoadImage((mDir / "none.png").string(), PixelFormat(0)));
}

// Texture files come first and go to the texture as stored.
TEST_F(ImageServiceTest, TextureFilesBeforeImageFiles)
{
    const std::vector<uint8_t> texPixels(3 * 2 * 4, 0x40); // 3 x 2, RGBA 8888
    const std::vector<uint8_t> txzPixels(5 * 2 * 2, 0x00); // 5 x 2, RGB 565 black
    fx::WriteBytes(mDir / "pic.tex", fx::EncodeTex(1, 3, 2, texPixels, false));
    fx::WriteBytes(mDir / "pic.txz", fx::EncodeTex(4, 5, 2, txzPixels, true));
    WritePng(mDir / "pic.png", 7, 1, fx::Rgba(1, 2, 3, 255));
    fx::WriteBytes(mDir / "caps.TEX", fx::EncodeTex(1, 3, 2, texPixels, false));
    fx::WriteBytes(mDir / "caps.TXZ", fx::EncodeTex(4, 5, 2, txzPixels, true));

    struct Case
    {
        const char* path;
        int width; // 0: no image
        int format;
    };
    const std::vector<Case> cases = {
        {"pic", 5, 4},      // .txz first
        {"pic.tex", 3, 1},  // raw texture file, as stored
        {"pic.png", 7, 1},  // never a texture file
        {"caps.TEX", 3, 1}, // ".tex" ignores case
        {"caps.TXZ", 0, 0}, // ".txz" does not, and no image reader has it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::unique_ptr<DDImage> image(mService.LoadImage((mDir / c.path).string(), PixelFormat(0)));
        if (c.width == 0)
        {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(c.width, image->mWidth);
        EXPECT_EQ(c.format, image->mPixelFormat);
    }
    std::unique_ptr<DDImage> tex(mService.LoadImage((mDir / "pic.tex").string(), PixelFormat(0)));
    // Not premultiplied: the stored bytes reach the texture unchanged.
    EXPECT_TRUE(Near(ReadPixel(tex.get(), 0, 0), {0x40, 0x40, 0x40, 0x40}));

    // A damaged texture file gives no image; the loader goes on to the image files.
    fx::WriteBytes(mDir / "pic.txz", {0x75, 0x0A, 5, 0, 2, 0, 4, 0, 0x78, 0x9C, 1, 2, 3});
    std::unique_ptr<DDImage> fallback(mService.LoadImage((mDir / "pic").string(), PixelFormat(0)));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(3, fallback->mWidth);
}

// Rows premultiplied and converted as they decode give the bytes the whole image converted
// at once gives, for every format, across rows that do not fill whole blocks of pixels.
TEST_F(ImageServiceTest, DecodedTexturesMatchWholeImageConversion)
{
    const int w = 37;
    const int h = 9;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(fx::Rgba(uint32_t(x * 7 + y), uint32_t(y * 29), uint32_t(x * y * 3 & 0xFF),
                                      uint32_t((x * 13 + y * 31) & 0xFF)));
    fx::WritePng(mDir / "plain.png", fx::RgbaPng(w, h, pixels));
    fx::Png interlaced = fx::RgbaPng(w, h, pixels);
    interlaced.interlaced = true;
    fx::WritePng(mDir / "interlaced.png", interlaced);
    const size_t count = size_t(w * h);
    for (const char* file : {"plain.png", "interlaced.png"})
        for (int format = 0; format <= 4; ++format)
        {
            SCOPED_TRACE(std::string(file) + " format " + std::to_string(format));
            const std::string path = (mDir / file).string();
            std::vector<uint32_t> expected = pixels;
            ImageService::Premultiply(expected.data(), count);
            ASSERT_TRUE(ImageService::ConvertPixels(expected.data(), count, format == 0 ? 1 : format));
            std::unique_ptr<ImageLib::Image> decoded(
                ImageService::DecodeTexture(path, 0xFFFFFF, PixelFormat(format)));
            ASSERT_TRUE(decoded);
            const size_t bytes = count * (format <= 1 ? 4 : 2);
            EXPECT_EQ(0, std::memcmp(expected.data(), decoded->mBits, bytes));
        }
    EXPECT_FALSE(ImageService::DecodeTexture((mDir / "plain.png").string(), 0xFFFFFF, PixelFormat(5)));
    EXPECT_FALSE(ImageService::DecodeTexture((mDir / "none.png").string(), 0xFFFFFF, PixelFormat(0)));
}

// Every value of every channel packs to its top four bits in place (red highest, alpha lowest),
// for ranges starting anywhere and of any length, the rest of the buffer left alone.
TEST(ImageServicePacking, FourBitsAChannelInPlace)
{
    std::vector<uint32_t> pixels;
    for (uint32_t v = 0; v < 256; ++v)
        pixels.push_back(v | ((v * 7 + 3) & 0xFF) << 8 | ((v * 13 + 5) & 0xFF) << 16 | ((255 - v) << 24));
    const auto expected = [](uint32_t p)
    {
        const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
        return uint16_t((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | a >> 4);
    };
    for (const size_t start : {size_t(0), size_t(3), size_t(40)})
        for (const size_t count :
             {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9), size_t(23), size_t(216)})
        {
            SCOPED_TRACE("start " + std::to_string(start) + " count " + std::to_string(count));
            std::vector<uint32_t> buffer = pixels;
            ASSERT_TRUE(ImageService::ConvertPixels(buffer.data(), start, count, PixelFormat_RGBA4444));
            std::vector<uint16_t> words(count);
            if (count > 0)
                std::memcpy(words.data(), reinterpret_cast<const uint8_t*>(buffer.data()) + 2 * start,
                            2 * count);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(words[i], expected(pixels[start + i])) << "pixel " << start + i;
            // Pixels whose bytes lie wholly outside the words written are as they were.
            for (size_t i = 0; i < pixels.size(); ++i)
                if (4 * i + 4 <= 2 * start || 4 * i >= 2 * (start + count))
                {
                    ASSERT_EQ(buffer[i], pixels[i]) << "pixel " << i;
                }
        }
}

TEST_F(ImageServiceTest, CopyImageOfTheApplication)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.insert(pixels.end(), {uint8_t(x * 4), uint8_t(y * 4), 77, 255});
    DDImage source(PixelFormat_RGBA8888, 64, 64, pixels.data());
    std::unique_ptr<DDImage> copy(mService.CopyImage(&source, TRect<int>(10, 20, 30, 40)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(30, copy->mWidth);
    EXPECT_EQ(40, copy->mHeight);
    EXPECT_TRUE(Near(ReadPixel(copy.get(), 0, 0), {40, 80, 77, 255}));
}

} // namespace
