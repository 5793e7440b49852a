#include "framework/widgets/KeyInterpolator.h"
#include "framework/widgets/EaseFunction.h"

#include <gtest/gtest.h>

using namespace Vask;

TEST(Ease, PresetsAndTheSpeedProfile)
{
    EXPECT_FLOAT_EQ(EaseIn(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseOut(0.5f), 0.75f);
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
    {
        EXPECT_FLOAT_EQ(EaseNone(t), t) << t;
        EXPECT_FLOAT_EQ(EaseIn(t), t * t) << t;
        EXPECT_FLOAT_EQ(EaseOut(t), 2 * t - t * t) << t;
    }
    // Every profile covers exactly the whole distance.
    const EaseFunction profiles[] = {EaseInOut, EaseFunction(0, 0, 0.5f, 0.5f),
                                     EaseFunction(0.3f, 2, 0.2f, 0.7f), EaseFunction(1, 0, 0.25f, 1)};
    for (const EaseFunction& f : profiles)
    {
        EXPECT_FLOAT_EQ(f(0.0f), 0.0f);
        EXPECT_NEAR(f(1.0f), 1.0f, 1e-6f);
        EXPECT_LE(f(0.3f), f(0.6f));
    }
    // The symmetric S-curve is half way at half time and not clamped outside 0..1.
    EXPECT_FLOAT_EQ(EaseInOut(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseNone(1.5f), 1.5f);
}

TEST(KeyFrames, EasedPairAndJumps)
{
    KeyInterpolator<float> angle;
    EXPECT_EQ(angle.LastTick(), 0);
    angle.SetKey(0, 0.0f, true, true);
    angle.SetKey(300, 90.0f, true, true);
    EXPECT_EQ(angle.LastTick(), 300);
    const struct
    {
        float time, value;
    } samples[] = {{150, 45.0f},          {0, 0.0f},    {-20, 0.0f},
                   {300, 90.0f},          {450, 90.0f}, {75, 90.0f * 0.125f},
                   {225, 90.0f * 0.875f}, {150, 45.0f}};
    for (const auto& s : samples) // in this order: the current key moves both ways
        EXPECT_NEAR(angle(s.time), s.value, 1e-4f) << s.time;

    // A key that does not interpolate holds the previous value until its tick, then jumps.
    KeyInterpolator<float> steps;
    steps.SetKey(0, 1.0f, false, true);
    steps.SetKey(100, 5.0f, false, false);
    steps.SetKey(200, 9.0f, false, true);
    EXPECT_FLOAT_EQ(steps(99.9f), 1.0f);
    EXPECT_FLOAT_EQ(steps(100.0f), 5.0f);
    EXPECT_FLOAT_EQ(steps(150.0f), 7.0f) << "linear without eased keys";
    EXPECT_FLOAT_EQ(steps(50.0f), 1.0f);

    // Replacing a key at a tick changes its value and flags.
    steps.SetKey(100, 3.0f, false, true);
    EXPECT_FLOAT_EQ(steps(50.0f), 2.0f);
    EXPECT_EQ(steps.mKeys.size(), 3u);

    KeyInterpolator<float> none;
    EXPECT_EQ(none(10.0f), 0.0f) << "no keys: a default value";
}
