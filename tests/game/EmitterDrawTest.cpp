#include "BundleDrawTest.h"
#include "framework/graphics/Graphics.h"
#include "game/Emitter.h"
#include "game/ImageMgr.h"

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
        OpenBundle({});
        if (IsSkipped() || HasFatalFailure())
            return;
        PhysObj::mImageCache = &mCache;
        srandom(2);
    }
    void TearDown() override { PhysObj::mImageCache = nullptr; }

    // An emitter at (x, y) whose particles start at its centre and stay there, one per update.
    static void Spray(Emitter& e, float x, float y, int particles)
    {
        e.SetPos(x, y);
        e.mOutlineColor = 0;
        e.mFastForward = e.mFastForwardLeft = 0;
        e.mRandomStart = false;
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
    for (auto [x, y] : {std::pair{160, 160}, std::pair{80, 40}, std::pair{400, 280}, std::pair{300, 160}})
        EXPECT_LT(Sum(px.At(x, y)), 30) << x << ", " << y;
}

} // namespace
