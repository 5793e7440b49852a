/*
 * Pins the angle, timing and path helpers of TarnCommon by value. RotateXY and RemovePathDots
 * change their arguments in place, so their tests look at the arguments afterwards. The cases sit
 * largely on the edges, where clamping, wrapping and rounding decide the answer.
 */
#include "TarnLib/TarnCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vask
{
namespace
{

TEST(TarnCommonTest, RotatesAnticlockwiseOnTheScreen)
{
    const float pi = 3.14159265f;
    float x = 1, y = 0;
    RotateXY(x, y, 0, 0, pi / 2);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, -1, 1e-6);

    x = 1, y = 0;
    RotateXY(x, y, 0, 0, pi);
    EXPECT_NEAR(x, -1, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);

    x = 12, y = 5; // about another centre
    // The offset from the centre is (2, 0); a quarter turn makes it (0, -2), hence (10, 3).
    RotateXY(x, y, 10, 5, pi / 2);
    EXPECT_NEAR(x, 10, 1e-5);
    EXPECT_NEAR(y, 3, 1e-5);
}

TEST(TarnCommonTest, CanonicalAngles)
{
    // Whole negative turns give 360, while 360 itself gives 0. 360 - 1e-6 has no float of its own
    // and rounds to 360.
    const std::pair<float, float> degrees[] = {
        {725, 5}, {-10, 350}, {360, 0}, {-360, 360}, {-720, 360}, {359.5f, 359.5f}, {0, 0}, {-1e-6f, 360},
    };
    for (const auto& [in, out] : degrees)
        EXPECT_EQ(GetCanonicalAngleDeg(in), out) << in;
    EXPECT_TRUE(std::isnan(GetCanonicalAngleDeg(std::numeric_limits<float>::quiet_NaN())));

    EXPECT_EQ(GetCanonicalAngleRad(-6.2831855f), 6.2831855f);
    EXPECT_EQ(GetCanonicalAngleRad(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(GetCanonicalAngleRad(-1.0f), 6.2831855f - 1.0f);
}

TEST(TarnCommonTest, PulsesAndInterpolations)
{
    EXPECT_EQ(PulseVal(0, 10), 0.0f);
    EXPECT_EQ(PulseVal(10, 10), 1.0f);
    EXPECT_EQ(PulseVal(15, 10), 0.5f);
    EXPECT_EQ(PulseVal(20, 10), 0.0f);
    EXPECT_EQ(PulseVal(-5, 10), -0.5f);

    // The third argument delays the pulse: 35 is 5 past the start at 30, and 5 / 10 gives 0.5.
    for (int t = 0; t < 30; ++t)
        EXPECT_EQ(PulseVal(t, 10, 30), 0.0f) << t;
    EXPECT_EQ(PulseVal(35, 10, 30), 0.5f);
    EXPECT_EQ(PulseVal(40, 10, 30), 1.0f);
    EXPECT_EQ(PulseVal(50, 10, 30), 0.0f);

    EXPECT_EQ(InterpValF(5, 10, 2, 4), 3.0f);
    EXPECT_EQ(InterpValF(10, 10, 2, 4.1f), 4.1f);
    EXPECT_EQ(InterpValF(99, 10, 2, 4.1f), 4.1f);
    // Nothing clamps before the start: 2 + (4 - 2) * -10 / 10 = 0.
    EXPECT_EQ(InterpValF(-10, 10, 2, 4), 0.0f);

    EXPECT_EQ(InterpValF(5, 10, 20, 0, 1, 3), 0.5f);
    EXPECT_EQ(InterpValF(10, 10, 20, 0, 1, 3), 1.0f);
    EXPECT_EQ(InterpValF(20, 10, 20, 0, 1, 3), 2.0f);
    EXPECT_EQ(InterpValF(30, 10, 20, 0, 1, 3.3f), 3.3f);
    EXPECT_EQ(InterpValF(45, 10, 20, 0, 1, 3.3f), 3.3f);

    EXPECT_EQ(LinearCombineF(0.25f, 8, 4), 5.0f);
    EXPECT_EQ(LinearCombineF(1, 8, 4), 8.0f);
}

TEST(TarnCommonTest, RemovesPathDots)
{
    struct Case
    {
        const char* in;
        const char* out;
        bool result;
    };
    // Folding needs a slash before the folder: "x/y/../../z" becomes "x/../z", then stops with
    // false and keeps that first step.
    const Case cases[] = {
        {"a/b/../c", "a/c", true},
        {"data/x/y/../../z", "data/z", true},
        {"/a/../b", "/b", true},
        {"a/../b", "a/../b", false},
        {"x/y/../../z", "x/../z", false},
        {"../a", "../a", true},
        {"a/b/..", "a/b/..", true},
        {"a/./b", "a/./b", true},
        {"levels/sub/../", "levels/", true},
        {"", "", true},
    };
    for (const Case& c : cases)
    {
        std::string path = c.in;
        EXPECT_EQ(RemovePathDots(path), c.result) << c.in;
        EXPECT_EQ(path, c.out) << c.in;
    }
}

} // namespace
} // namespace Vask
