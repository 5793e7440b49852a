/*
 * Checks how Color turns packed ARGB integers and separate components into one another, and how
 * two colours compare.
 */
#include "framework/core/Color.h"

#include <gtest/gtest.h>

using Vask::Color;

namespace
{

void ExpectColor(const Color& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.mRed, r);
    EXPECT_EQ(c.mGreen, g);
    EXPECT_EQ(c.mBlue, b);
    EXPECT_EQ(c.mAlpha, a);
}

} // namespace

TEST(Color, ConstructorsAndPackedForm)
{
    ExpectColor(Color(), 0, 0, 0, 255);
    ExpectColor(Color(1, 2, 3), 1, 2, 3, 255);
    ExpectColor(Color(1, 2, 3, 4), 1, 2, 3, 4);
    // A packed value with a zero top byte counts as opaque, so alpha 0 cannot be given this way;
    // the form with a separate alpha is needed for it.
    ExpectColor(Color(0xFF8800), 255, 136, 0, 255);
    ExpectColor(Color(0x00FF8800), 255, 136, 0, 255);
    ExpectColor(Color(int(0x80FF8800)), 255, 136, 0, 128);
    ExpectColor(Color(int(0xFFFF8800)), 255, 136, 0, 255);
    ExpectColor(Color(0xFF8800, 0), 255, 136, 0, 0);
    // The separate alpha replaces the top byte: 0x7F is ignored and 9 is kept.
    ExpectColor(Color(int(0x7F102030), 9), 0x10, 0x20, 0x30, 9);
    const int rgb[3] = {7, 8, 9};
    ExpectColor(Color(rgb), 7, 8, 9, 255);
    ExpectColor(Color::Black, 0, 0, 0, 255);
    ExpectColor(Color::White, 255, 255, 255, 255);

    EXPECT_EQ(Color(255, 136, 0).ToInt(), int(0xFFFF8800));
    // Alpha 255 sets the sign bit, so the packed form of an opaque colour is negative.
    EXPECT_LT(Color(255, 136, 0).ToInt(), 0);
    EXPECT_EQ(Color().ToInt(), int(0xFF000000));
    EXPECT_EQ(Color(0x12345678).ToInt(), 0x12345678);
    // No masking: an out-of-range component spills into its neighbour.
    EXPECT_EQ(Color(0, 0, 256, 0).ToInt(), 0x100);
}

TEST(Color, Inequality)
{
    Color base(1, 2, 3, 4);
    EXPECT_FALSE(base != Color(1, 2, 3, 4));
    EXPECT_TRUE(base == Color(1, 2, 3, 4));
    // One component differs at a time, so leaving any of the four out of the comparison fails a
    // line.
    EXPECT_TRUE(base != Color(9, 2, 3, 4));
    EXPECT_TRUE(base != Color(1, 9, 3, 4));
    EXPECT_TRUE(base != Color(1, 2, 9, 4));
    EXPECT_TRUE(base != Color(1, 2, 3, 9));
}
