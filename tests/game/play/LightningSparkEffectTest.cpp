/*
 * Checks the spark effect in three stages: the choice of cel from a spark's remaining life, the
 * spawning and expiry of sparks over many updates, and the pixels drawn from the bundle's strip.
 * The first two need no pictures; only the last uses the drawing fixture.
 */
#include "game/play/LightningSparkEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/BundleDrawTest.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/RirSparks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

TEST(LightningSparks, CelsStayInsideTheStrip)
{
    struct Case
    {
        int life;
        float angle;
        int columns;
        int cel;
    };
    // With 4 columns a cel lasts 40 / 4 = 10 updates, so life 29 gives 29 / 10 = cel 2. A negative
    // angle counts from the other end: life 1 gives 3 - 0 = 3. One or zero columns must still give
    // cel 0.
    const Case cases[] = {
        {40, 1.0f, 4, 3},  // new: life 40 / 10 would be cel 4, past the strip
        {40, -1.0f, 4, 0}, // reversed: the first cel
        {39, 1.0f, 4, 3},  {30, 1.0f, 4, 3}, {29, 1.0f, 4, 2}, {10, 1.0f, 4, 1},
        {9, 1.0f, 4, 0},   {1, -1.0f, 4, 3}, {40, 1.0f, 3, 2}, // ceil(40 / 3) = 14 updates a cel
        {27, 1.0f, 3, 1},  {40, 1.0f, 1, 0}, {40, 1.0f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightningSparkEffect::SparkCel(c.life, c.angle, 40, c.columns), c.cel)
            << "life " << c.life << " angle " << c.angle << " columns " << c.columns;
}

TEST(LightningSparks, RirRecordsGetTheDrawnEffectOnceInstalled)
{
    RirSparks::SetFactory(&LightningSparkEffect::Create);
    std::unique_ptr<RirSparks> sparks(RirSparks::Create());
    // The factory is shared by the whole program, so it is cleared before an assertion can leave
    // the test.
    RirSparks::SetFactory(nullptr);
    ASSERT_NE(dynamic_cast<LightningSparkEffect*>(sparks.get()), nullptr);

    srandom(7);
    int most = 0;
    // The first 1000 steps may spawn and must reach the peak of three; the other 1000 only let
    // sparks age.
    for (int step = 0; step < 2000; ++step)
    {
        const int before = sparks->GetSparkCount();
        sparks->Update(step < 1000);
        EXPECT_LE(sparks->GetSparkCount(), before + 1) << "at most one new spark a step";
        most = std::max(most, sparks->GetSparkCount());
    }
    EXPECT_EQ(most, 3);
    EXPECT_EQ(sparks->GetSparkCount(), 0) << "without spawning the last sparks run out";
}

// Drawn by the real renderer with the bundle's spark strip, headless at 480 x 320.
class LightningSparkDraw : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"Game"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(IMAGE_LIGHTNING_BALLSPARK, nullptr);
        ASSERT_EQ(IMAGE_LIGHTNING_BALLSPARK->mNumCols, 4);
    }
};

TEST_F(LightningSparkDraw, SparksDrawOneCelEachAroundTheirPoint)
{
    LightningSparkEffect sparks;
    srandom(11);
    // Three is the peak the test above expects, so asking for more here would loop forever.
    while (sparks.GetSparkCount() < 3)
        sparks.Update(true);

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    sparks.Draw(&g, 300, 300); // pixel (160, 160)
    Image* image = IMAGE_LIGHTNING_BALLSPARK;
    // The image is global, so it is put back after the draw for later tests. A spark drawn at
    // (600, 150) would show near pixel (320, 80), far outside the circle.
    SetImageById(GetIdByStringId("IMAGE_LIGHTNING_BALLSPARK"), nullptr);
    sparks.Draw(&g, 600, 150); // no image: nothing
    SetImageById(GetIdByStringId("IMAGE_LIGHTNING_BALLSPARK"), image);
    Pixels px = SaveAndRead("lightning_sparks.png");

    // A 16 x 16 cel turned about its centre stays within its half diagonal.
    int inside = 0, outside = 0;
    // The half diagonal is 8 * sqrt(2), about 11.3 pixels, so a radius of 12 leaves little room
    // for rounding.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            auto p = px.At(x, y);
            if (p[0] + p[1] + p[2] >= 30)
                ++(std::hypot(x - 160, y - 160) <= 12 ? inside : outside);
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0) << "one cel of the strip, not the whole strip; nothing at the second point";
}

} // namespace
