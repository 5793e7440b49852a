/*
 * Checks a particle burst that fills a rectangle or an ellipse, and an image drawn as strips
 * shifted by a sine wave. The burst tests set public fields, step the burst with Update() and then
 * read its particle list and spawn total directly, so no graphics are needed. The strips are
 * tested twice: first as bare triangle coordinates, then through the real renderer, with the
 * pixels read back from a saved picture. In the drawn tests a count of lit pixels guards against
 * comparing two black pictures.
 */
#include "game/ui/AreaParticleEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/VaskTransform2D.h"
#include "game/BundleDrawTest.h"
#include "game/Field/Emitter.h"
#include "game/ui/ImageMgr.h"
#include "game/ui/MiscEffectUtil.h"
#include "game/ui/ParticleData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Vask;

namespace
{

// A burst over a 200 x 100 area centred at (300, 200), with one image id.
void SetUpBurst(AreaParticleEffect& burst, int duration)
{
    // Reset comes before the values, so they hold when a test sets up the same burst again. The
    // area then covers x 200..400 and y 150..250, the edges the tests below check against.
    burst.Reset();
    burst.mCenter = VaskVector2(300, 200);
    burst.mWidth = 200;
    burst.mHeight = 100;
    burst.mDuration = duration;
    burst.AddParticleImageId(0);
}

TEST(AreaParticleEffect, AnEllipseSpawnsHalfAgainAsManyAsARectangle)
{
    // A fixed seed makes random() give the same sequence on every run, so a failure can be
    // repeated.
    srandom(5);
    AreaParticleEffect rect, ellipse;
    SetUpBurst(rect, 100);
    SetUpBurst(ellipse, 100);
    ellipse.mCircular = true;
    for (int i = 0; i < 40; ++i) // a particle lives 40 updates
    {
        rect.Update();
        ellipse.Update();
    }
    // The ratio below would also hold for two totals of 0, so the burst must first have spawned
    // something.
    ASSERT_GT(rect.mSpawnAccum, 5.0);
    EXPECT_NEAR(ellipse.mSpawnAccum, rect.mSpawnAccum * 1.5, 1e-9);
    // The total keeps its fraction and only whole particles exist: a total of 7.6 goes with 7
    // particles. The sizes match only while no particle has been removed, which is why the loop
    // stops at 40 updates.
    EXPECT_EQ(int(rect.mParticles.size()), int(rect.mSpawnAccum)) << "none has died yet";
    EXPECT_EQ(int(ellipse.mParticles.size()), int(ellipse.mSpawnAccum));
    for (const ParticleData* p : ellipse.mParticles)
    {
        // Inside the ellipse with radii 100 and 50 (the distance curve reaches the edge at most).
        const double dx = (p->mX - 300) / 100.0, dy = (p->mY - 200) / 50.0;
        // Dividing by the radii turns the ellipse into a unit circle. The small excess over 1
        // allows for rounding of the float positions.
        EXPECT_LE(dx * dx + dy * dy, 1.0001);
    }
}

TEST(AreaParticleEffect, EdgeBandsHoldEveryParticle)
{
    srandom(9);
    AreaParticleEffect burst;
    SetUpBurst(burst, 200);
    // Bands 6 wide run along x 200..206 and 394..400, and bands 4 high along y 150..154 and
    // 246..250. A particle in the middle of the area is in none of them.
    burst.mEdgeX = 6;
    burst.mEdgeY = 4;
    for (int i = 0; i < 40; ++i)
        burst.Update();
    // The share worked out below means little for a handful of particles, so more than 30 are
    // required first.
    ASSERT_GT(burst.mParticles.size(), 30u);
    int sides = 0;
    for (const ParticleData* p : burst.mParticles)
    {
        // The 0.01 lets a particle on the left or top edge round to just outside it.
        const bool left = p->mX > 200 - 0.01f && p->mX<206, right = p->mX> 394 && p->mX <= 400;
        const bool top = p->mY > 150 - 0.01f && p->mY<154, bottom = p->mY> 246 && p->mY <= 250;
        EXPECT_TRUE(left || right || top || bottom) << p->mX << ", " << p->mY;
        // A particle in a corner lies in two bands at once and counts as a side here.
        sides += left || right;
    }
    const double share = double(sides) / double(burst.mParticles.size());
    // The limits are wide because the choice of band is random. They still catch a burst that puts
    // nearly everything on one pair of edges.
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.7);

    // Bands of width 0 put the particles on the edges themselves.
    SetUpBurst(burst, 200);
    // The positions can be compared exactly below, because 200, 400, 150 and 250 are whole numbers
    // that a float holds without rounding.
    burst.mEdgeX = burst.mEdgeY = 0;
    for (int i = 0; i < 50; ++i)
        burst.Update();
    ASSERT_FALSE(burst.mParticles.empty());
    for (const ParticleData* p : burst.mParticles)
        EXPECT_TRUE(p->mX == 200 || p->mX == 400 || p->mY == 150 || p->mY == 250) << p->mX << ", " << p->mY;
}

TEST(AreaParticleEffect, TheBurstEndsWhenItsTimeIsOverAndItsParticlesAreGone)
{
    srandom(1);
    AreaParticleEffect burst;
    SetUpBurst(burst, 40);
    burst.mVelXRange = 1000;
    int steps = 0;
    bool hadParticles = false;
    // Update returns true as long as run time or particles are left, so the loop ends by itself.
    // The limit of 1000 steps turns an endless burst into a failure instead of a hanging test.
    while (burst.Update())
    {
        hadParticles = hadParticles || !burst.mParticles.empty();
        ASSERT_LT(++steps, 1000);
    }
    EXPECT_TRUE(hadParticles);
    EXPECT_TRUE(burst.mParticles.empty());
    EXPECT_GT(steps, 40) << "particles outlive the run time";

    // Without image ids or without run time nothing spawns and nothing divides.
    SetUpBurst(burst, 40);
    burst.ClearParticleImageIds();
    // With no particles to wait for, the run time alone decides: 40 updates return true and the
    // 41st returns false.
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(burst.Update());
    EXPECT_FALSE(burst.Update());
    // A run time of 0 is over at the first update, which must cope with it as a divisor.
    SetUpBurst(burst, 0);
    EXPECT_FALSE(burst.Update());
    EXPECT_TRUE(burst.mParticles.empty());
    SetUpBurst(burst, 40);
    burst.mWidth = burst.mHeight = 0;
    // A rate per area is combined with an area of 0. The five updates only have to run through.
    burst.mRatePerArea = 1;
    for (int i = 0; i < 5; ++i)
        burst.Update();
}

TEST(DreamImage, StripsCoverTheImageAndShiftBySine)
{
    constexpr int kStrips = 20;
    TriVertex triangles[2 * kStrips][3];
    // Amp 0: the image undistorted, as n strips of two triangles each.
    ASSERT_EQ(
        MiscEffectUtil::DreamStripTriangles(triangles, 0, kStrips, kStrips, 64, 41, 10, 5, 2, 0, 0.7, 2.5f),
        2 * kStrips);
    for (int i = 0; i < kStrips; ++i)
    {
        // Triangle a holds the strip's top edge in its first two corners, and b reaches its bottom
        // edge. Strip 3 runs from y 11 to 13. The texture rows are divided by the image height of
        // 41, although 20 strips of 2 cover only 40 rows, so the last strip ends at 40/41 and not
        // at 1.
        const TriVertex* a = triangles[2 * i];
        const TriVertex* b = triangles[2 * i + 1];
        EXPECT_EQ(a[0].x, 10.0f);
        EXPECT_EQ(a[1].x, 74.0f);
        EXPECT_EQ(a[0].y, float(5 + 2 * i));
        EXPECT_EQ(b[1].y, float(7 + 2 * i));
        EXPECT_FLOAT_EQ(a[0].v, 2.0f * i / 41);
        EXPECT_FLOAT_EQ(b[1].v, 2.0f * (i + 1) / 41);
        EXPECT_EQ(a[1].u, 1.0f);
        EXPECT_EQ(b[2].u, 0.0f);
    }

    // With amp 20 each strip is 40 wider and shifted by its sine, truncated.
    MiscEffectUtil::DreamStripTriangles(triangles, 0, kStrips, kStrips, 64, 40, 0, 0, 2, 20, 0, 2.5f);
    for (int i = 0; i < kStrips; ++i)
    {
        // The factor is pi as a float holds it, written out as a double. The cast cuts towards
        // zero on both sides: strip 1 has sine 0.707, shift 14, and runs from x -6 to 98; strip 5
        // has sine -0.707, shift -14, and runs from -34 to 70.
        const int off = int(std::sin(2.5 * 3.1415927410125732 * 2 * i / kStrips) * 20);
        EXPECT_EQ(triangles[2 * i][0].x, float(off - 20)) << i;
        EXPECT_EQ(triangles[2 * i][1].x, float(off + 64 + 20)) << i;
    }
}

// The dream image drawn by the real renderer: with amp 0 it matches the plain image.
class DreamImageDraw : public VaskTest::BundleDrawTest
{
  protected:
    // The bundle's smoke puff with the curves at amplitude amp and phase 1; null (the test then
    // ends) when the bundle is skipped or the image is missing.
    Image* Prepare(int amp)
    {
        OpenBundle({});
        // A skip or fatal failure inside OpenBundle leaves only that function, so it has to be
        // asked for here before the bundle is used.
        if (IsSkipped() || HasFatalFailure())
            return nullptr;
        bool found = false;
        Image* image = mCache.GetImage(Emitter::ParticleImagePath("smokepuff"), &found, true);
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // here and the null image makes the caller stop.
        EXPECT_NE(image, nullptr);
        mAmp.SetConstant(amp);
        mPhase.SetConstant(1);
        return image;
    }
    // The screen in black.
    static void Black(Graphics& g)
    {
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, kWidth, kHeight);
    }

    // A member and not a local of Prepare, because the tests go on drawing the image after Prepare
    // has returned.
    ImageMgr mCache;
    CurvedVal mAmp, mPhase;
};

TEST_F(DreamImageDraw, WithoutAmplitudeItIsThePlainImage)
{
    Image* image = Prepare(0);
    if (image == nullptr)
        return;
    Graphics g;
    Black(g);
    MiscEffectUtil::DrawDreamImage(&g, image, 25, 20, 0.5, 40, 40, mAmp, mPhase, 2, 2.5f);
    g.DrawImage(image, 140, 40);
    // Strip height 0 must leave its place at x 240 black, which the loop checks next to the other
    // two pictures.
    MiscEffectUtil::DrawDreamImage(&g, image, 25, 20, 0.5, 240, 40, mAmp, mPhase, 0, 2.5f); // no strips
    Pixels px = SaveAndRead("dream_image.png");

    int lit = 0;
    for (int y = 40; y < 40 + image->mHeight; ++y)
        for (int x = 0; x < image->mWidth; ++x)
        {
            const auto dream = px.At(40 + x, y), plain = px.At(140 + x, y);
            // Strips and plain image may round differently, so each colour channel may differ by
            // up to 8.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(dream[c], plain[c], 8) << x << ", " << y;
            lit += plain[0] + plain[1] + plain[2] >= 30;
            const auto none = px.At(240 + x, y);
            EXPECT_EQ(none[0] + none[1] + none[2], 0);
        }
    EXPECT_GT(lit, 50);
}

TEST_F(DreamImageDraw, UnderAPushedTransformItIsThePlainImageTransformed)
{
    Image* image = Prepare(0);
    if (image == nullptr)
        return;
    Graphics g;
    Black(g);
    // Grown half again about the screen's corner: drawn at (20, 20) and (100, 20), they land at
    // (30, 30) and (150, 30).
    VaskTransform2D grow;
    grow.Scale(1.5f, 1.5f);
    Graphics::PushTransform(grow, true);
    MiscEffectUtil::DrawDreamImage(&g, image, 25, 20, 0.5, 20, 20, mAmp, mPhase, 2, 2.5f);
    g.DrawImage(image, 100, 20);
    Graphics::PopTransform();
    Pixels px = SaveAndRead("dream_image_grown.png");

    // Whole-number division drops a last partly covered column or row.
    const int w = image->mWidth * 3 / 2, h = image->mHeight * 3 / 2;
    ASSERT_LT(150 + w, kWidth);
    int lit = 0, off = 0;
    // Two pixels are left out on each side, where scaled edges may blend differently with the
    // black around them.
    for (int y = 30 + 2; y < 30 + h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
        {
            const auto dream = px.At(30 + x, y), plain = px.At(150 + x, y);
            // A pixel counts as different when its three channels together are more than 48 apart.
            // Up to a twentieth of the lit pixels may differ: with 200 lit, 10 are allowed.
            off += std::abs(dream[0] - plain[0]) + std::abs(dream[1] - plain[1]) +
                       std::abs(dream[2] - plain[2]) >
                   48;
            lit += plain[0] + plain[1] + plain[2] >= 30;
        }
    EXPECT_GT(lit, 50);
    EXPECT_LE(off, lit / 20) << "the dream strips grown with the plain image";
}

TEST_F(DreamImageDraw, WavingStripsStayInsideTheClip)
{
    Image* image = Prepare(1);
    if (image == nullptr)
        return;
    Graphics g;
    Black(g);
    // Strips 20 pixels wider on each side, shifted up to 20 by the wave, clipped to the image.
    const TRect<int> clip(100, 60, image->mWidth, image->mHeight);
    g.SetClipRect(clip);
    MiscEffectUtil::DrawDreamImage(&g, image, 25, 20, 0.5, clip.mX, clip.mY, mAmp, mPhase, 2, 2.5f);
    g.ClearClipRect();
    Pixels px = SaveAndRead("dream_image_clipped.png");

    int inside = 0, outside = 0;
    // The search goes 30 pixels past the image on every side, far enough to see strips that are 20
    // wider if the clip did not cut them.
    for (int y = clip.mY - 30; y < clip.mY + clip.mHeight + 30; ++y)
        for (int x = clip.mX - 30; x < clip.mX + clip.mWidth + 30; ++x)
        {
            const auto p = px.At(x, y);
            const bool lit = p[0] + p[1] + p[2] >= 30;
            (clip.Contains(x, y) ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0) << "no strip past the clip";
}

} // namespace
