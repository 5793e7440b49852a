/*
 * Pins the rules of a text table keyed by number: an unknown key yields the caller's fallback,
 * while a stored text, even an empty one, beats it.
 */
#include "framework/core/QuelLoc.h"

#include <gtest/gtest.h>

using Vask::QuelLoc;

TEST(QuelLoc, FallbackFirstDefinitionWinsAndReplace)
{
    QuelLoc loc;
    EXPECT_EQ(loc.GetString(999, L"fallback"), L"fallback");

    EXPECT_TRUE(loc.SetString(5, L"first", false));
    EXPECT_FALSE(loc.SetString(5, L"second", false));
    EXPECT_EQ(loc.GetString(5, L"x"), L"first");

    EXPECT_TRUE(loc.SetString(5, L"second", true));
    EXPECT_EQ(loc.GetString(5, L"x"), L"second");

    EXPECT_TRUE(loc.SetString(6, L"", false));
    EXPECT_EQ(loc.GetString(6, L"fallback"), L"");
}
