/*
 * Checks AppProperties on its own: typed values with defaults, string keys that are numbers, and
 * colour conversion. A string set under a numeric key goes into two tables, and these differ on a
 * second write: the property is replaced while the localised entry keeps its first text.
 */
#include "framework/resources/AppProperties.h"

#include <gtest/gtest.h>

using Vask::AppProperties;

TEST(AppProperties, GettersDefaultAndSettersReplace)
{
    AppProperties p;
    EXPECT_EQ(p.GetInteger("k", 7), 7);
    p.SetInteger("k", 3);
    EXPECT_EQ(p.GetInteger("k", 7), 3);
    p.SetInteger("k", 4);
    EXPECT_EQ(p.GetInteger("k", 7), 4);
    EXPECT_TRUE(p.GetBoolean("b", true));
    p.SetBoolean("b", false);
    EXPECT_FALSE(p.GetBoolean("b", true));
    EXPECT_EQ(p.GetString("none"), L"");
    EXPECT_EQ(p.GetString("none", L"d"), L"d");
    p.SetDouble("d", 1.5);
    EXPECT_EQ(p.mDoubleProperties.at("d"), 1.5);
}

TEST(AppProperties, NumericKeysFeedTheLocalisedTable)
{
    AppProperties p;
    p.SetString("1234", L"first");
    p.SetString("1234", L"second");
    EXPECT_EQ(p.GetString("1234"), L"second");
    EXPECT_EQ(p.mLoc.GetString(1234, L"fb"), L"first");

    p.SetString("0x10", L"hex");
    EXPECT_EQ(p.mLoc.GetString(16, L"fb"), L"hex");

    p.SetString("-5", L"neg");
    EXPECT_EQ(p.mLoc.GetString(-5, L"fb"), L"neg");

    // None of these may count as a number; a word misread as 0 would show up under key 0. The lone
    // minus below fills that key, so it has to come after this loop.
    for (const char* word : {"word", "", "12a", "1x2", "-0x10", " 1"})
    {
        p.SetString(word, L"text");
        EXPECT_EQ(p.mLoc.GetString(0, L"none"), L"none") << word;
    }

    // A lone minus sign reads as the number 0.
    p.SetString("-", L"zero");
    EXPECT_EQ(p.mLoc.GetString(0, L"none"), L"zero");
}

TEST(AppProperties, HSLToRGB)
{
    struct Case
    {
        int h, s, l;
        int r, g, b;
    };
    const Case cases[] = {
        {0, 255, 127, 254, 0, 0},
        {0, 255, 128, 255, 1, 1},
        {85, 255, 127, 0, 254, 0},
        {128, 128, 128, 64, 192, 192},
        {0, 0, 0, 0, 0, 0},
        {200, 255, 255, 255, 255, 255},
        // Sector 1 just past its start: the red falls from 254 by 6 x 254 / 255.
        {43, 255, 127, 248, 254, 0},
    };
    for (const Case& c : cases)
    {
        // Alpha is fixed at FF above red, green and blue: (254, 0, 0) packs to 0xFFFE0000.
        int expected = int(0xFF000000u | unsigned(c.r) << 16 | unsigned(c.g) << 8 | unsigned(c.b));
        EXPECT_EQ(AppProperties::HSLToRGB(c.h, c.s, c.l), expected) << c.h << "," << c.s << "," << c.l;
    }
    // Without saturation the hue must not matter: 16 hues from 0 to 255 give the same grey.
    for (int hue = 0; hue < 256; hue += 17)
        EXPECT_EQ(AppProperties::HSLToRGB(hue, 0, 128), int(0xFF808080)) << hue;
}
