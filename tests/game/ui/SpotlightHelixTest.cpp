// The progress screen's spotlight and helix: the spotlight's states, seek and fade, the helix's
// particles and trails, and one headless frame of the spotlight with the bundle's art.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/BundleDrawTest.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/HelixEffect.h"
#include "game/ui/SpotlightEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vask;

namespace
{

class Spotlight : public ::testing::Test
{
  protected:
    void SetUp() override { ResetLayoutConstantsForTesting(); }
};

// Runs updates until the state changes; answers how many ran (limit when it never does).
int UpdatesUntilStateChanges(SpotlightEffect& s, int limit = 2000)
{
    const SpotlightEffect::EState state = s.mState;
    for (int n = 1; n <= limit; ++n)
    {
        s.Update();
        if (s.mState != state)
            return n;
    }
    return limit;
}

TEST_F(Spotlight, StartWandersSlowsSeeksAndPauses)
{
    for (unsigned seed : {1u, 7u, 99u})
    {
        SCOPED_TRACE(seed);
        srandom(seed);
        SpotlightEffect s;
        EXPECT_EQ(s.mState, SpotlightEffect::STATE_OFF);
        // A target far off the wander path: the wander ends at its minimum.
        s.Start(VaskVector2(240, -100), 0.5f);
        ASSERT_EQ(s.mState, SpotlightEffect::STATE_WANDERING);
        EXPECT_GE(s.mMinWander, 170);
        EXPECT_LE(s.mMinWander, 194);
        const int minWander = s.mMinWander;
        EXPECT_EQ(UpdatesUntilStateChanges(s), minWander + 1);
        ASSERT_EQ(s.mState, SpotlightEffect::STATE_SLOWING);
        EXPECT_EQ(UpdatesUntilStateChanges(s), 31);
        ASSERT_EQ(s.mState, SpotlightEffect::STATE_SEEKING);
        EXPECT_DOUBLE_EQ(s.GetSpotlightSeekPct(), 0.01);
        EXPECT_EQ(UpdatesUntilStateChanges(s), 100);
        EXPECT_TRUE(s.IsPaused());
        EXPECT_EQ(s.GetSpotlightSeekPct(), 0);
        // The glide is short of 500 pixels here, so it ends on the target, at the target scale.
        EXPECT_NEAR(s.mPos.x, 240, 0.01);
        EXPECT_NEAR(s.mPos.y, -100, 0.01);
        EXPECT_FLOAT_EQ(s.mScale, 0.5f);
        for (int i = 0; i < 50; ++i)
            s.Update();
        EXPECT_TRUE(s.IsPaused()) << "a paused hole stays";
    }
}

TEST_F(Spotlight, WanderLastsUntilTheHoleIsFarFromTheTarget)
{
    srandom(3);
    SpotlightEffect s;
    // The target right on the wander path's middle: the wander goes on past its minimum until
    // the hole is more than 200 pixels away.
    s.Start(VaskVector2(float(SCREEN_WIDTH / 2), float(SCREEN_HEIGHT / 2 + PROGRESS_SPOTLIGHT_OFFSET_Y)), 0);
    const int updates = UpdatesUntilStateChanges(s);
    EXPECT_GE(updates, s.mMinWander == 0 ? 170 : s.mMinWander);
    EXPECT_GT((s.mTarget - s.mPos).Magnitude(), 200);
}

TEST_F(Spotlight, LongSeekStopsShortOfItsTarget)
{
    SpotlightEffect s;
    s.mPos = VaskVector2(0, 0);
    s.Seek(VaskVector2(1000, 0), 0);
    for (int i = 0; i < 100; ++i)
        s.Update();
    EXPECT_EQ(s.mState, SpotlightEffect::STATE_SEEKING);
    EXPECT_DOUBLE_EQ(s.GetSpotlightSeekPct(), 1.0);
    s.Update();
    ASSERT_TRUE(s.IsPaused());
    EXPECT_NEAR(s.mPos.x, 1000 * s.mSeekCurve.GetOutVal(500.0 / 1000), 0.01);
    EXPECT_LT(s.mPos.x, 1000);
    EXPECT_EQ(s.mScale, 0) << "the same start and target scale leave the scale alone";

    // A seek of no distance is there at once.
    s.Seek(s.mPos, 0);
    s.Update();
    EXPECT_FALSE(std::isnan(s.mPos.x));
}

// On the doubled layout a seek covers twice the distance, so the hole reaches a target 900
// pixels away that it would fall short of on the base layout.
TEST_F(Spotlight, SeekReachScalesWithTheLayout)
{
    for (int factor : {1, 2})
    {
        ResetLayoutConstantsForTesting();
        scaleLayoutConstants(factor);
        SpotlightEffect s;
        s.mPos = VaskVector2(0, 0);
        s.Seek(VaskVector2(900, 0), 0);
        for (int i = 0; i < 101 && !s.IsPaused(); ++i)
            s.Update();
        ASSERT_TRUE(s.IsPaused());
        if (factor == 1)
            EXPECT_LT(s.mPos.x, 899) << "short of the target";
        else
            EXPECT_FLOAT_EQ(s.mPos.x, 900) << "on the target";
    }
    ResetLayoutConstantsForTesting();
}

TEST_F(Spotlight, DarknessFadesInAndOutAndStateOffDrawsNothing)
{
    SpotlightEffect s;
    EXPECT_EQ(s.GetAlpha(), -1);
    s.Start(VaskVector2(240, -300), 0);
    EXPECT_EQ(s.GetAlpha(), 0);
    for (int i = 0; i < 60; ++i)
        s.Update();
    EXPECT_EQ(s.GetAlpha(), int(s.mFadeCurve.GetOutVal(0.6) * 255)) << "the fade curve's end";
    EXPECT_GT(s.GetAlpha(), 150);
    s.Finish();
    int last = 256;
    for (int i = 0; i < 50; ++i)
    {
        const int alpha = s.GetAlpha();
        EXPECT_GE(alpha, 0) << i;
        EXPECT_LE(alpha, last) << i;
        last = alpha;
        s.Update();
    }
    EXPECT_EQ(s.GetAlpha(), -1) << "gone after 50 updates";
}

// Started again while it shines (a trophy reveal after a portrait's), the spotlight starts afresh
// from the screen's centre but the room stays dark: no frame of full light before a new fade-in.
// Started after it has gone out, the darkness fades in from nothing again.
TEST_F(Spotlight, RestartWhileShiningKeepsTheDarkness)
{
    SpotlightEffect s;
    s.Start(VaskVector2(240, -300), 0);
    for (int i = 0; i < 60; ++i)
        s.Update();
    const int dark = s.GetAlpha();
    ASSERT_GT(dark, 150);
    s.Start(VaskVector2(100, 100), 0.5f);
    EXPECT_EQ(s.mState, SpotlightEffect::STATE_WANDERING);
    EXPECT_EQ(s.mPos.x, float(SCREEN_WIDTH / 2)) << "afresh from the centre";
    EXPECT_EQ(s.GetAlpha(), dark);
    s.Finish();
    while (s.GetAlpha() >= 0)
        s.Update();
    s.Start(VaskVector2(100, 100), 0.5f);
    EXPECT_EQ(s.GetAlpha(), 0) << "out, then started: fades in again";
}

TEST_F(Spotlight, LargeFlagAndScaleGrowTheHole)
{
    SpotlightEffect s;
    int w = 0, h = 0;
    s.GetHoleSize(96, 64, false, &w, &h);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 64);
    s.GetHoleSize(96, 64, true, &w, &h);
    EXPECT_EQ(w, 144);
    EXPECT_EQ(h, 96);
    s.mScale = 0.5f;
    s.GetHoleSize(96, 64, true, &w, &h);
    EXPECT_EQ(w, 216);
    EXPECT_EQ(h, 144);
}

TEST(Helix, ParticlesComeOnlyWhileSpawningAndLeaveAfterTheirLife)
{
    srandom(5);
    HelixEffect helix;
    for (int i = 0; i < 200; ++i)
        helix.Update(false);
    EXPECT_TRUE(helix.mParticles.empty());

    int lastSpawn = -1;
    std::vector<int> gaps;
    for (int updates = 0; updates < 600; ++updates)
    {
        helix.Update(true);
        // A particle added in this update has aged once already.
        if (!helix.mParticles.empty() && helix.mParticles.back().mAge == 1)
        {
            if (lastSpawn >= 0)
                gaps.push_back(updates - lastSpawn);
            lastSpawn = updates;
        }
        for (const HelixEffect::ParticleInfo& p : helix.mParticles)
        {
            EXPECT_GE(p.mLife, 100);
            EXPECT_LE(p.mLife, 149);
            EXPECT_GE(p.mOffset, 0);
            EXPECT_LE(p.mOffset, 99);
            EXPECT_EQ(p.mPeriod, 100);
            EXPECT_LE(p.mAge, p.mLife);
        }
    }
    ASSERT_FALSE(gaps.empty());
    for (int gap : gaps)
    {
        EXPECT_GE(gap, 5);
        EXPECT_LE(gap, 14);
    }

    // A particle that has reached its life is removed on the next update.
    HelixEffect one;
    one.mSpawnCountdown = 1000;
    one.mParticles.push_back({148, 149, 0, 100, false});
    one.Update(false);
    ASSERT_EQ(one.mParticles.size(), 1u);
    EXPECT_EQ(one.mParticles[0].mAge, 149);
    one.Update(false);
    EXPECT_TRUE(one.mParticles.empty());
}

TEST(Helix, TrailsFollowOnePassAndStopAfterFiftyFiveSteps)
{
    size_t longest = 0;
    for (int offset = 0; offset < 100; offset += 3)
        for (int age = 0; age < 150; age += 7)
            for (bool strand : {false, true})
            {
                const HelixEffect::ParticleInfo p{age, 149, offset, 100, strand};
                const auto back = HelixEffect::Trail(p, false, 12, 12, 320);
                const auto front = HelixEffect::Trail(p, true, 12, 12, 320);
                EXPECT_TRUE(back.empty() || front.empty()) << "the first step belongs to one pass";
                longest = std::max({longest, back.size(), front.size()});
                EXPECT_LE(back.size(), size_t(HelixEffect::kMaxTrailSteps));
                EXPECT_LE(front.size(), size_t(HelixEffect::kMaxTrailSteps));
            }
    EXPECT_GT(longest, 1u);

    // A new particle at the bottom of its climb: x 455 + 80 sin(pi t), y 420 - 10 cos(pi t) with
    // t = 1 - offset / 66, scaled from the 600-unit frame to 320 lines.
    const HelixEffect::ParticleInfo p{0, 120, 33, 100, false};
    const float t = 1 - 33 / 66.0f;
    const bool front = int((t + 100) * 2) % 4 == 1 || int((t + 100) * 2) % 4 == 2;
    const auto steps = HelixEffect::Trail(p, front, 100, 100, 320);
    ASSERT_EQ(steps.size(), 1u) << "age 0 ends the trail after one step";
    const float x = 455 + 80 * std::sin(3.1415927f * t);
    const float y = 420 - 10 * std::cos(3.1415927f * t);
    EXPECT_EQ(steps[0].mW, 22);
    EXPECT_EQ(steps[0].mX, int(x * 320 / 600 - 11.0f));
    EXPECT_EQ(steps[0].mY, int(y * 320 / 600 - 11.0f));
    EXPECT_EQ(steps[0].mAlpha, 200);
}

// The spotlight paused over a point of the screen with the bundle's art: black around the hole,
// the background inside it.
class SpotlightFrame : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        OpenBundle({"TrophyRoomDusklen"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(IMAGE_TR_DUSKLEN_SPOTLIGHT, nullptr);
    }
};

TEST_F(SpotlightFrame, HoleShowsTheBackgroundAndTheRestIsDimmed)
{
    SpotlightEffect s;
    s.Start(VaskVector2(300, 120), 0);
    s.mPos = VaskVector2(300, 120);
    s.setState(SpotlightEffect::STATE_PAUSED);
    s.mFadeUpdates = 100;
    Graphics g;
    g.SetColor(Color(200, 180, 60));
    g.FillRect(0, 0, kWidth, kHeight);
    s.Draw(&g, false);
    const Pixels px = SaveAndRead("spotlight_frame.png");
    // The darkness at rest is the fade curve's end value, capped: the room stays readable.
    const int background = 200 + 180 + 60;
    const auto inside = px.At(300, 120);
    EXPECT_GT(inside[0] + inside[1] + inside[2], background * 9 / 10) << "background in the hole";
    for (auto [x, y] : {std::pair{20, 20}, {460, 300}, {300, 20}, {300, 300}, {200, 120}, {400, 120}})
    {
        const auto p = px.At(x, y);
        EXPECT_LT(p[0] + p[1] + p[2], background * 7 / 10) << x << "," << y;
        EXPECT_GT(p[0] + p[1] + p[2], background * 5 / 10) << x << "," << y;
    }
}

} // namespace
