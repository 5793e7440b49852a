/*
 * Emitters are drawn with the bundle's picture and the saved image is read back, so the tests
 * judge pixels rather than calls. The fixture installs the image cache emitters load from, and
 * Spray runs an emitter until it holds a known number of particles on one point. One test then
 * probes Draw, which scales board units to pixels; the other probes DrawEmitter's outline and
 * counts, which are not scaled.
 */
#include "BundleDrawTest.h"
#include "framework/graphics/Graphics.h"
#include "game/Field/Emitter.h"
#include "game/ui/ImageMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vask;

namespace
{

// Emitters drawn by the real renderer with the bundle's particle picture, headless at 480 x 320
// (board units times 320 / 600).
class EmitterDraw : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread"}); // FONT_PLAIN for the particle counts
        if (IsSkipped() || HasFatalFailure())
            return;
        PhysObj::mImageCache = &mCache;
        srandom(2);
    }
    // The static pointer outlives the fixture, while mCache dies with it.
    void TearDown() override { PhysObj::mImageCache = nullptr; }

    // An emitter at (x, y) whose particles start at its centre and stay there, one per update.
    static void Spray(Emitter& e, float x, float y, int particles)
    {
        e.SetPos(x, y);
        e.mOutlineColor = 0;
        e.mFastForward = e.mFastForwardLeft = 0;
        e.mRandomStart = false;
        // One particle per update, each living 5 seconds or 500 updates: none dies during the run,
        // so the live count equals the number of updates.
        e.mRateCurve.SetConstant(1);
        e.mDuration = 5;
        e.mAlphaInto = 0;
        e.mAlphaFadeAt = 5;
        e.mAlphaCurve.SetConstant(0.3); // dim enough that two add up below white
        for (int i = 0; i < particles; ++i)
            e.Update();
        ASSERT_EQ(e.GetLiveCount(), particles);
    }

    static int Sum(const std::array<int, 3>& p) { return p[0] + p[1] + p[2]; }

    ImageMgr mCache;
};

TEST_F(EmitterDraw, AdditiveParticlesAtTheirScaledPositions)
{
    Emitter one, two;
    Spray(one, 150, 300, 1); // pixel (80, 160)
    Spray(two, 450, 300, 2); // pixel (240, 160)
    ASSERT_NE(one.mImage, nullptr) << "the bundle's feverglowstar";

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    one.Draw(&g);
    two.Draw(&g);
    EXPECT_EQ(g.GetDrawMode(), 0) << "the emitter puts the draw mode back";
    Pixels px = SaveAndRead("emitter_particles.png");

    const int single = Sum(px.At(80, 160)), doubled = Sum(px.At(240, 160));
    EXPECT_GT(single, 100) << "a particle at its scaled position";
    EXPECT_GT(doubled, single + single / 2) << "two particles on one spot add up";
    // Halfway between the two spots, above the first, and right of and below the second: the
    // ground must still be black there.
    for (auto [x, y] : {std::pair{160, 160}, std::pair{80, 40}, std::pair{400, 280}, std::pair{300, 160}})
        EXPECT_LT(Sum(px.At(x, y)), 30) << x << ", " << y;
}

TEST_F(EmitterDraw, AnOutlineColourShowsTheAreaAndTheCounts)
{
    Emitter shown, hidden;
    Spray(shown, 100, 100, 2);
    shown.mOutlineColor = 0xFF0000;
    shown.SetSize(60, 40); // edit drawings are at board units unscaled: (70, 80) to (130, 120)
    Spray(hidden, 100, 250, 1);
    hidden.SetSize(60, 40);

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    shown.DrawEmitter(&g, 0, int(shown.mOutlineColor));
    hidden.DrawEmitter(&g, 0, int(hidden.mOutlineColor));
    Pixels px = SaveAndRead("emitter_outline.png");

    for (auto [x, y] : {std::pair{70, 100}, std::pair{72, 100}, std::pair{100, 80}, std::pair{129, 100}})
    {
        const auto p = px.At(x, y);
        EXPECT_GT(p[0], 200) << x << ", " << y;
        EXPECT_LT(p[1] + p[2], 40) << x << ", " << y;
    }
    // Pure red sums to 255 at most, so a pixel above 300 belongs to the lettering and not to the
    // outline.
    int text = 0;
    for (int y = 80; y < 125; ++y)
        for (int x = 140; x < 260; ++x)
            text += Sum(px.At(x, y)) > 300;
    EXPECT_GT(text, 20) << "the particle counts beside the area";
    // The hidden area would span (70, 230) to (130, 270), with its counts to the right. The
    // assertion stops at the first bright pixel rather than reporting up to 10000 of them.
    for (int y = 215; y < 265; ++y)
        for (int x = 60; x < 260; ++x)
            ASSERT_LT(Sum(px.At(x, y)), 30) << "outline colour 0 hides it: " << x << ", " << y;
}

} // namespace
