#include "framework/graphics/RenderTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/VaskTransform2D.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vask;
using VaskTest::Near;

namespace
{

// Level units become pixels by x 320 / 600 on this screen.
class PolyDraw : public VaskTest::RendererTest
{
  protected:
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        RendererTest::SetUp();
    }
    void TearDown() override
    {
        mImage.reset();
        RendererTest::TearDown();
    }

    // An opaque white picture.
    Image* White(int w, int h)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
        mImage = std::make_unique<Image>(PixelFormat_RGBA8888, w, h, pixels.data());
        return mImage.get();
    }

    std::unique_ptr<Image> mImage;
};

TEST_F(PolyDraw, UnrotatedRectangleFillsExactlyItsRectangle)
{
    SmartPtr<Poly> rect = new Poly();
    rect->InitFromRect(60, 60, 301, 151); // pixels (32, 32) to (192, 112)
    rect->mSolidColor = 0xFF0000;
    rect->mOutlineColor = 0;
    Graphics g;
    rect->Draw(&g);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(32, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(191, 111), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(192, 60), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(31, 60), {0, 0, 0, 0}));
}

TEST_F(PolyDraw, OnlyTheFirstHundredCornersAreFilled)
{
    // Corners 0 to 99 outline the square (100..300, 100..400); corners 100 to 119 reach out to a
    // spike around x 600 that the fill never reaches.
    SmartPtr<Poly> poly = new Poly();
    poly->AddPoint(100, 100);
    for (int k = 1; k <= 98; ++k)
        poly->AddPoint(100 + static_cast<float>(k - 1) * 200 / 97, 400);
    poly->AddPoint(300, 100);
    for (int k = 100; k < 120; ++k)
        poly->AddPoint(500 + static_cast<float>(k - 100) * 10, k % 2 == 0 ? 100.0f : 400.0f);
    poly->Close();
    ASSERT_EQ(poly->mLines.size(), 120u);
    poly->mSolidColor = 0x00FF00;
    poly->mOutlineColor = 0;
    Graphics g;
    poly->Draw(&g);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(106, 133), {0, 255, 0, 255})); // level (200, 250)
    EXPECT_TRUE(Near(Probe(309, 133), {0, 0, 0, 0}));     // level (580, 250): spike only
}

TEST_F(PolyDraw, ShadowOnlyForRirs)
{
    Graphics g;
    g.SetColor(Color(255, 255, 255));
    g.FillRect(0, 0, 480, 320);
    for (bool rir : {false, true})
    {
        SmartPtr<Poly> peg = new Poly();
        peg->InitFromRect(180 + (rir ? 200 : 0), 180, 41, 41); // centre (200 or 400, 200)
        peg->mImage = White(20, 20);
        if (rir)
            peg->SetIsRir(true);
        peg->DrawShadow(&g);
        peg->mImage = nullptr;
    }
    FinishFrame();
    // The shadow's centre: level (197, 203) and (397, 203).
    EXPECT_TRUE(Near(Probe(105, 108), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(211, 108), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(213, 100), {0, 0, 0, 255}));
}

// The board's zoom is a transform on the stack: a field's lines and a flat polygon's outline go
// where it puts them, not where the field lies unzoomed (where they showed as thin light lines
// at the field's edges in the zoomed fever view).
TEST_F(PolyDraw, LinesAndOutlinesFollowTheBoardsZoom)
{
    SmartPtr<Line> line = new Line(0, 225, 300, 225); // pixels (0, 120) to (160, 120)
    SmartPtr<Poly> box = new Poly();
    box->InitFromRect(300, 150, 75, 75); // pixels (160, 80) to (200, 120)
    box->mSolidColor = 0;
    box->mOutlineColor = 0xFF0000;
    // Twice the size about the pixel (100, 100).
    VaskTransform2D toCentre, scale, back;
    toCentre.Translate(-100, -100);
    scale.Scale(2, 2);
    back.Translate(100, 100);
    Graphics::PushTransform(back * scale * toCentre, true);
    Graphics g;
    line->Draw(&g);
    box->Draw(&g);
    Graphics::PopTransform();
    FinishFrame();
    EXPECT_TRUE(Near(Probe(50, 140), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(50, 120), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(220, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(160, 100), {0, 0, 0, 0}));
}

} // namespace
