/*
 * Encodes a generated RGBA gradient to JPEG in memory and checks the markers, the effect of the
 * quality and the refusal of empty input.
 */
#include "platform/host/PickedImage.h"

#include "support/TestPhoto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::PickedImage;

TEST(PickedImageJpeg, EncodesAWholeJpegStream)
{
    const std::vector<uint8_t> rgba = VaskTest::GradientRgba(64, 48);
    std::vector<uint8_t> high;
    std::vector<uint8_t> low;
    std::string error;
    ASSERT_TRUE(PickedImage::EncodeJpeg(rgba.data(), 64, 48, 100, high, &error)) << error;
    ASSERT_TRUE(PickedImage::EncodeJpeg(rgba.data(), 64, 48, 10, low, &error)) << error;
    // The size check comes first because the reads at size() - 2 and size() - 1 would run out of
    // range on an empty vector. FF D8 opens a JPEG stream and FF D9 closes it.
    ASSERT_GT(high.size(), 4u);
    EXPECT_EQ(high[0], 0xFF);
    EXPECT_EQ(high[1], 0xD8);
    EXPECT_EQ(high[high.size() - 2], 0xFF);
    EXPECT_EQ(high[high.size() - 1], 0xD9);
    EXPECT_GT(high.size(), low.size()) << "the quality reaches the encoder";
}

TEST(PickedImageJpeg, NothingToEncodeIsAnError)
{
    const std::vector<uint8_t> rgba = VaskTest::GradientRgba(4, 4);
    std::vector<uint8_t> out = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(PickedImage::EncodeJpeg(nullptr, 4, 4, 100, out, &error));
    EXPECT_FALSE(error.empty());
    // These two calls pass no error string, so a failure must also work without one.
    EXPECT_FALSE(PickedImage::EncodeJpeg(rgba.data(), 0, 4, 100, out));
    EXPECT_FALSE(PickedImage::EncodeJpeg(rgba.data(), 4, -1, 100, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << "a failed encoding leaves the output";
}

} // namespace
