/*
 * Draws a lightning orb through the real renderer onto a black picture and counts the lit pixels
 * near and far from the orb's point. The fixture loads the bundle, then installs a stub board as
 * the current one, so the view has a bucket to work with and no game has to run.
 */
#include "game/play/LightningOrbView.h"

#include "framework/graphics/Graphics.h"
#include "game/BundleDrawTest.h"
#include "game/Field/Hole.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LightningOrbBoard.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vask;

namespace
{

// A board with a still bucket at x 400 that shows no effects.
class BucketBoard : public LightningOrbBoard
{
  public:
    BucketBoard() : mBucket(new Hole()) { mBucket->SetPos(400, 560); }
    bool IsSlowMo() override { return false; }
    Hole* GetBucket() override { return mBucket.get(); }
    bool IsLightningBallActive() override { return false; }
    bool IsFeverActive() override { return false; }
    bool ShowsEffects() override { return false; }
    void Crackle(float, float, int) override {}

    SmartPtr<Hole> mBucket;
};

// Drawn by the real renderer with the bundle's rod and ring pictures, headless at 480 x 320.
class LightningOrbDraw : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"Game"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(IMAGE_LIGHTNING_ROD_ZAP, nullptr);
        LightningOrbBoard::Set(&mBoard);
    }
    // Runs even when SetUp returned early, and clears the board pointer before mBoard is destroyed
    // with the fixture.
    void TearDown() override { LightningOrbBoard::Set(nullptr); }

    BucketBoard mBoard;
};

TEST_F(LightningOrbDraw, RodAndRingsOverTheBucket)
{
    LightningOrb orb(nullptr);
    orb.mState = LightningOrb::kHovering;
    // Field units shrink by 320 / 600, so 400 becomes 213 and 512 becomes 273.
    orb.mX = orb.mDrawX = 400; // pixel x 213
    orb.mY = 512;              // pixel y 273
    orb.mRingLife = 90;
    orb.mRings = {45};

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    LightningOrbView::Draw(&g, orb);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
    // At x 100 a picture would land near pixel 53, outside the near window, and so count as far.
    LightningOrb below(nullptr); // below the field nothing is drawn
    below.mX = 100;
    below.mY = 600;
    LightningOrbView::Draw(&g, below);
    Pixels px = SaveAndRead("lightning_orb.png");

    int near = 0, far = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            auto p = px.At(x, y);
            // The window spans x 193 to 233 and y 240 to 300; sums below 30 pass as background.
            if (p[0] + p[1] + p[2] >= 30)
                ++(std::abs(x - 213) <= 20 && y >= 240 && y <= 300 ? near : far);
        }
    EXPECT_GT(near, 40) << "the rod and its rings around the orb's point";
    EXPECT_EQ(far, 0);
}

} // namespace
