#include "framework/app/AppProperties.h"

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

    for (const char* word : {"word", "", "12a", "1x2", "-"})
    {
        p.SetString(word, L"text");
        EXPECT_EQ(p.mLoc.GetString(0, L"none"), L"none") << word;
    }
}
