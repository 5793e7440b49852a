#include "framework/graphics/VisibleRects.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vask;

namespace
{

// How many of the rectangles hold (x, y).
int Holders(const std::vector<TRect<int>>& rects, int x, int y)
{
    int n = 0;
    for (const TRect<int>& r : rects)
        n += r.Contains(x, y) ? 1 : 0;
    return n;
}

} // namespace

TEST(VisibleRects, AFrameWithAClearMiddleKeepsTheFrameOnlyEachPixelOnce)
{
    // A 3-pixel frame with a gap in its right side, one lone dot in the clear middle, sizes that
    // are no multiple of the tile.
    const int w = 61, h = 45, tile = 8, margin = 2;
    std::vector<uint8_t> alpha(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < 3 || x >= w - 3 || y < 3 || y >= h - 3) && !(x >= w - 3 && y >= 20 && y < 30))
                alpha[size_t(y * w + x)] = 40;
    alpha[size_t(22 * w + 30)] = 1;

    const std::vector<TRect<int>> rects = VisibleRects(alpha, w, h, tile, margin);
    int area = 0;
    for (const TRect<int>& r : rects)
    {
        EXPECT_GE(r.mX, 0);
        EXPECT_GE(r.mY, 0);
        EXPECT_LE(r.mX + r.mWidth, w);
        EXPECT_LE(r.mY + r.mHeight, h);
        area += r.mWidth * r.mHeight;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            bool near = false;
            for (int dy = -margin; dy <= margin; ++dy)
                for (int dx = -margin; dx <= margin; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    near =
                        near || (nx >= 0 && ny >= 0 && nx < w && ny < h && alpha[size_t(ny * w + nx)] != 0);
                }
            const int held = Holders(rects, x, y);
            EXPECT_LE(held, 1) << x << "," << y;
            if (near)
            {
                EXPECT_EQ(held, 1) << x << "," << y;
            }
        }
    // The clear squares away from the frame and the dot are left out.
    EXPECT_EQ(Holders(rects, 15, 15), 0);
    EXPECT_EQ(Holders(rects, 40, 35), 0);
    EXPECT_LT(area, w * h * 3 / 4);
}

TEST(VisibleRects, ALoneDotAndItsMarginSpanTheSquaresTheyTouch)
{
    // The dot at (9, 4) with a margin of 1 reaches rows 3..5: squares (2, 0) and (2, 1) of 4.
    std::vector<uint8_t> alpha(20 * 10, 0);
    alpha[4 * 20 + 9] = 255;
    const std::vector<TRect<int>> rects = VisibleRects(alpha, 20, 10, 4, 1);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].mX, 8);
    EXPECT_EQ(rects[0].mY, 0);
    EXPECT_EQ(rects[0].mWidth, 4);
    EXPECT_EQ(rects[0].mHeight, 8);
}

TEST(VisibleRects, NothingForAClearOrShortMap)
{
    EXPECT_TRUE(VisibleRects(std::vector<uint8_t>(100, 0), 10, 10, 4, 2).empty());
    EXPECT_TRUE(VisibleRects(std::vector<uint8_t>(99, 255), 10, 10, 4, 2).empty());
    EXPECT_TRUE(VisibleRects({}, 0, 0, 4, 2).empty());
}
