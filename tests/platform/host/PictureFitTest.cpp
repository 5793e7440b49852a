#include "platform/host/PictureFit.h"

#include <gtest/gtest.h>

namespace
{

struct FitCase
{
    int areaWidth, areaHeight, pictureWidth, pictureHeight;
    int x, y, width, height;
};

TEST(PictureFit, KeepsTheAspectWithBandsOnTheSidesItDoesNotFill)
{
    const FitCase cases[] = {
        {960, 640, 960, 640, 0, 0, 960, 640},     // the same shape: no bands
        {480, 320, 960, 640, 0, 0, 480, 320},     // smaller, same shape
        {1200, 640, 960, 640, 120, 0, 960, 640},  // wider: bands left and right
        {960, 800, 960, 640, 0, 80, 960, 640},    // taller: bands above and below
        {1280, 800, 960, 640, 40, 0, 1200, 800},  // a full screen of another shape
        {1281, 800, 1136, 640, 0, 39, 1281, 722}, // rounded to whole pixels
        {0, 640, 960, 640, 0, 0, 0, 640},         // nothing to fill: left as it is
    };
    for (const FitCase& c : cases)
    {
        const Vask::PictureFit fit =
            Vask::PictureFit::In(c.areaWidth, c.areaHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(fit.x, c.x) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.y, c.y) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.width, c.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.height, c.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

} // namespace
