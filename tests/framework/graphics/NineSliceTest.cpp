#include "framework/graphics/NineSlice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;

namespace
{

std::vector<int> Rect(const TRect<int>& r)
{
    return {r.mX, r.mY, r.mWidth, r.mHeight};
}

} // namespace

TEST(NineSlice, CellsInDrawingOrder)
{
    // A 30x30 source at (40, 60) of an atlas: cells of 10, corners kept, the rest stretched.
    const TRect<int> dest(5, 7, 100, 50);
    const TRect<int> src(40, 60, 30, 30);
    const auto cells = NineSliceCells(src, dest, NineSliceThirds(src));
    const struct
    {
        std::vector<int> src, dest;
        bool stretched;
    } expected[] = {
        {{40, 60, 10, 10}, {5, 7, 10, 10}, false},  {{60, 60, 10, 10}, {95, 7, 10, 10}, false},
        {{40, 80, 10, 10}, {5, 47, 10, 10}, false}, {{60, 80, 10, 10}, {95, 47, 10, 10}, false},
        {{40, 70, 10, 10}, {5, 17, 10, 30}, true},  {{60, 70, 10, 10}, {95, 17, 10, 30}, true},
        {{50, 60, 10, 10}, {15, 7, 80, 10}, true},  {{50, 80, 10, 10}, {15, 47, 80, 10}, true},
        {{50, 70, 10, 10}, {15, 17, 80, 30}, true},
    };
    for (size_t i = 0; i < cells.size(); ++i)
    {
        EXPECT_EQ(Rect(cells[i].mSrc), expected[i].src) << i;
        EXPECT_EQ(Rect(cells[i].mDest), expected[i].dest) << i;
        EXPECT_EQ(cells[i].mStretched, expected[i].stretched) << i;
    }
    // A 31-wide source: corner cells of 10, a middle column of 11.
    const TRect<int> wideSrc(0, 0, 31, 30);
    const auto wide = NineSliceCells(wideSrc, dest, NineSliceThirds(wideSrc));
    EXPECT_EQ(Rect(wide[1].mSrc), (std::vector<int>{21, 0, 10, 10}));
    EXPECT_EQ(Rect(wide[6].mSrc), (std::vector<int>{10, 0, 11, 10}));
    // Uneven insets, as a button face cut under its gloss: rows of 16 and 12, a middle row of 2.
    const auto uneven = NineSliceCells(src, dest, {10, 16, 10, 12});
    EXPECT_EQ(Rect(uneven[3].mSrc), (std::vector<int>{60, 78, 10, 12}));
    EXPECT_EQ(Rect(uneven[3].mDest), (std::vector<int>{95, 45, 10, 12}));
    EXPECT_EQ(Rect(uneven[8].mSrc), (std::vector<int>{50, 76, 10, 2}));
    EXPECT_EQ(Rect(uneven[8].mDest), (std::vector<int>{15, 23, 80, 22}));
}
