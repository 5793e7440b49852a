#include "platform/host/ScreenOrientation.h"

#include <gtest/gtest.h>

using Vask::ScreenOrientation;

// A 480x320-point landscape screen on a 320x480 portrait view. With logical pixels of two points
// (a 960x640 game), view point (100, 50) is logical (100, 440) in orientation 3 and (860, 200) in
// orientation 4: seen points (50, 220) and (430, 100).
TEST(ScreenOrientation, ViewPointsTurnIntoTheSeenScreenAndBack)
{
    const struct
    {
        int orientation;
        float px, py;
        float x, y;
    } cases[] = {
        {3, 100, 50, 50, 220},
        {4, 100, 50, 430, 100},
        {1, 100, 50, 100, 50},
        {2, 100, 50, 220, 430},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        float x = 0;
        float y = 0;
        ASSERT_TRUE(ScreenOrientation::PortraitToSeen(c.orientation, c.px, c.py, 320, 480, x, y));
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        float px = 0;
        float py = 0;
        ASSERT_TRUE(ScreenOrientation::SeenToPortrait(c.orientation, x, y, 320, 480, px, py));
        EXPECT_FLOAT_EQ(px, c.px);
        EXPECT_FLOAT_EQ(py, c.py);
    }
}

TEST(ScreenOrientation, SizesAndPixelsFollowTheOrientation)
{
    int w = 0;
    int h = 0;
    ASSERT_TRUE(ScreenOrientation::SeenSize(3, 320, 480, w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
    ASSERT_TRUE(ScreenOrientation::SeenSize(2, 320, 480, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);

    // Corner pixels of the seen screen map onto corner pixels of the portrait image.
    int px = -1;
    int py = -1;
    ASSERT_TRUE(ScreenOrientation::SeenPixelToPortrait(3, 0, 0, 320, 480, px, py));
    EXPECT_EQ(px, 319);
    EXPECT_EQ(py, 0);
    ASSERT_TRUE(ScreenOrientation::SeenPixelToPortrait(4, 0, 0, 320, 480, px, py));
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 479);
    ASSERT_TRUE(ScreenOrientation::SeenPixelToPortrait(4, 479, 319, 320, 480, px, py));
    EXPECT_EQ(px, 319);
    EXPECT_EQ(py, 0);
}

TEST(ScreenOrientation, OrientationsOutsideOneToFourAreRefused)
{
    float x = 7;
    float y = 7;
    int w = 7;
    int h = 7;
    for (int orientation : {0, 5, -1})
    {
        EXPECT_FALSE(ScreenOrientation::SeenToPortrait(orientation, 1, 1, 320, 480, x, y));
        EXPECT_FALSE(ScreenOrientation::PortraitToSeen(orientation, 1, 1, 320, 480, x, y));
        EXPECT_FALSE(ScreenOrientation::SeenSize(orientation, 320, 480, w, h));
    }
    EXPECT_EQ(x, 7);
    EXPECT_EQ(w, 7);
}
