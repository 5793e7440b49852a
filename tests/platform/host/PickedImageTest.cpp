#include "platform/host/PickedImage.h"

#include "platform/host/HostTestSupport.h"
#include "support/TestPhoto.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Vask::PickedImage;

using VaskTest::WriteRgbaPng;

std::vector<uint8_t> Gradient(int width, int height)
{
    return VaskTest::GradientRgba(width, height, 90);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(PickedImageFiles, PngAndJpegLoadWithTheirPixels)
{
    const std::string dir = VaskTest::ScratchDir("picked-image");
    const std::vector<uint8_t> rgba = Gradient(64, 48);
    ASSERT_TRUE(WriteRgbaPng(dir + "/photo.png", 64, 48, rgba));
    PickedImage png;
    std::string error;
    ASSERT_TRUE(PickedImage::Load(dir + "/photo.png", png, &error)) << error;
    EXPECT_EQ(png.width, 64);
    EXPECT_EQ(png.height, 48);
    EXPECT_EQ(png.orientation, 0);
    EXPECT_EQ(png.rgba, rgba);

    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(PickedImage::EncodeJpeg(rgba.data(), 64, 48, 100, jpeg, &error)) << error;
    WriteBytes(dir + "/photo.jpg", jpeg);
    PickedImage decoded;
    ASSERT_TRUE(PickedImage::Load(dir + "/photo.jpg", decoded, &error)) << error;
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 48);
    for (size_t i : {size_t(0), size_t(24 * 64 + 32) * 4, size_t(47 * 64 + 63) * 4})
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(int(decoded.rgba[i + c]), int(rgba[i + c]), 6) << "pixel byte " << i + c;
}

TEST(PickedImageFiles, BadFilesAreRefusedAndLeaveTheImage)
{
    const std::string dir = VaskTest::ScratchDir("picked-image-bad");
    const std::vector<uint8_t> rgba = Gradient(16, 16);
    ASSERT_TRUE(WriteRgbaPng(dir + "/good.png", 16, 16, rgba));
    std::ifstream in(dir + "/good.png", std::ios::binary);
    std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(PickedImage::EncodeJpeg(rgba.data(), 16, 16, 90, jpeg));

    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"cut-png", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"cut-jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
    };
    for (const auto& c : cases)
    {
        const std::string path = dir + "/" + c.name;
        WriteBytes(path, c.bytes);
        PickedImage image;
        image.width = 7;
        std::string error;
        EXPECT_FALSE(PickedImage::Load(path, image, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(image.width, 7) << c.name << ": a failed load leaves the image";
    }
    PickedImage image;
    std::string error;
    EXPECT_FALSE(PickedImage::Load(dir + "/missing.png", image, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

} // namespace
