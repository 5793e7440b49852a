// Floating texts drawn by the real renderer with the bundle's fonts and box art, headless:
// the direct path and the image path of a scaled text, with shade, shadow and a colour code.

#include "game/play/FloatingTextView.h"

#include "BundleDrawTest.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/VertexBatch.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "platform/host/GlApi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

using VaskTest::BundleDrawTest;
using Pixels = BundleDrawTest::Pixels;
constexpr int kWidth = BundleDrawTest::kWidth;
constexpr int kHeight = BundleDrawTest::kHeight;
const Color kBackground(20, 40, 120);

bool IsWhite(const std::array<int, 3>& p)
{
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool IsOrange(const std::array<int, 3>& p)
{
    return p[0] > 200 && p[1] > 100 && p[1] < 170 && p[2] < 80;
}
bool IsShadow(const std::array<int, 3>& p)
{
    return p[1] > 180 && p[0] < 90 && p[2] < 90;
}
bool IsBackground(const std::array<int, 3>& p)
{
    return std::abs(p[0] - kBackground.mRed) <= 2 && std::abs(p[1] - kBackground.mGreen) <= 2 &&
           std::abs(p[2] - kBackground.mBlue) <= 2;
}

struct Found
{
    int white = 0, orange = 0, shadow = 0;
    int left = kWidth, right = -1, top = kHeight, bottom = -1; // glyph pixels, white or orange
    int whiteRight = -1, orangeLeft = kWidth;
};

Found Scan(const Pixels& px, int x0, int y0, int x1, int y1)
{
    Found f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            auto p = px.At(x, y);
            const bool white = IsWhite(p), orange = IsOrange(p);
            f.white += white;
            f.orange += orange;
            f.shadow += IsShadow(p);
            if (white)
                f.whiteRight = std::max(f.whiteRight, x);
            if (orange)
                f.orangeLeft = std::min(f.orangeLeft, x);
            if (white || orange)
            {
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y);
            }
        }
    return f;
}

class FloatingTextDraw : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "Dialog", "Interface"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(FONT_OVERLOAD24, nullptr);
        ASSERT_NE(IMAGE_DLG_TEXTRECT, nullptr);
    }
    void TearDown() override
    {
        mTexts.Clear(); // the images go while the context is current
    }

    FloatingText* AddText(float x, float y)
    {
        FloatingText* t = mTexts.AddText();
        t->mFontId = 10; // FONT_OVERLOAD24
        t->mX = x;
        t->mY = y;
        t->SetText("Peg ^FF8800^Hit");
        t->mColor = 0xFFFFFF;
        t->mShadowColor = 0x00FF00;
        t->mBackShade = true;
        t->mLayer = 1;
        return t;
    }

    Pixels DrawAll(const std::string& png)
    {
        Graphics g;
        g.SetColor(kBackground);
        g.FillRect(0, 0, kWidth, kHeight);
        DrawFloatingTexts(&g, mTexts, 1);
        return SaveAndRead(png);
    }

    FontTextMetrics mMetrics{nullptr};
    FloatingTextMgr mTexts{&mMetrics};
};

TEST_F(FloatingTextDraw, ShadedShadowedColouredTextDirectAndScaledThroughItsImage)
{
    // Board (225, 150) is pixel (120, 80) at 320 lines; board (600, 400) is (320, 213).
    FloatingText* direct = AddText(225, 150);
    FloatingText* scaled = AddText(600, 400);
    scaled->AddScale(1.6f, 0);
    const int w = direct->mDisplayWidth;
    const int h = FONT_OVERLOAD24->GetHeight();
    ASSERT_GT(w, 40);
    EXPECT_EQ(direct->mDisplayLineWidths.front(), FONT_OVERLOAD24->StringWidth(L"Peg Hit"));

    Pixels px = DrawAll("floating_text_draw.png");
    EXPECT_EQ(direct->mImage, nullptr) << "an unscaled text is drawn line by line";
    ASSERT_NE(scaled->mImage, nullptr) << "a scaled text is drawn through its image";

    // Direct: the block is centred on x 120; the baseline sits h board units below y minus
    // half the block's height.
    const int left = 120 - w / 2;
    const int baseline = int((150.0f + h - h / 2) * kHeight / 600.0f);
    Found d = Scan(px, 0, 0, kWidth / 2, kHeight / 2);
    EXPECT_GT(d.white, 20);
    EXPECT_GT(d.orange, 20) << "the colour code switches to orange";
    EXPECT_GT(d.shadow, 5) << "the shadow shows 2 pixels right and below";
    EXPECT_LT(d.whiteRight, d.orangeLeft) << "\"Peg\" in white before \"Hit\" in orange";
    EXPECT_NEAR(d.left, left, 3);
    EXPECT_NEAR(d.right, left + w, 4);
    EXPECT_LE(d.bottom, baseline + h / 3);
    EXPECT_GE(d.top, baseline - h);

    // The shade: darker than the background inside the box left of the first glyph, untouched
    // further out.
    const int pad = FLOAT_TEXT_MGR_BACK_SHADE_PAD;
    const int midY = baseline - h / 2;
    auto inBox = px.At(left - pad, midY);
    EXPECT_LT(inBox[2], kBackground.mBlue - 20) << "shaded";
    EXPECT_GT(inBox[2], 10) << "shade alpha 125 of 255, not black";
    EXPECT_TRUE(IsBackground(px.At(left - pad - 12, midY)));

    // Through the image at 1.6: the same glyphs, 1.6 times as wide, centred on (320, 213).
    Found s = Scan(px, kWidth / 2, kHeight / 2 - 20, kWidth, kHeight);
    EXPECT_GT(s.white, int(d.white * 1.6));
    EXPECT_GT(s.orange, int(d.orange * 1.6));
    EXPECT_GT(s.shadow, d.shadow);
    EXPECT_LT(s.whiteRight, s.orangeLeft);
    const int dWidth = d.right - d.left, sWidth = s.right - s.left;
    EXPECT_NEAR(sWidth, dWidth * 1.6, 5.0);
    EXPECT_NEAR((s.left + s.right) / 2.0, 320.0, 4.0);
    auto shadedScaled = px.At(s.left - 4, (s.top + s.bottom) / 2);
    EXPECT_LT(shadedScaled[2], kBackground.mBlue - 20) << "the shade is part of the image";
    EXPECT_TRUE(IsBackground(px.At(s.left - int(1.6 * (pad + 14)), (s.top + s.bottom) / 2)));
}

// A text of several lines keeps every line in its image, centred where the text stands.
TEST_F(FloatingTextDraw, ScaledLinesAllFitTheirImage)
{
    FloatingText* direct = AddText(225, 300);
    direct->SetText("Peg\nHit\nPeg");
    direct->mBackShade = false;
    FloatingText* scaled = AddText(600, 300);
    scaled->SetText("Peg\nHit\nPeg");
    scaled->mBackShade = false;
    scaled->AddScale(1.6f, 0);
    Pixels px = DrawAll("floating_text_lines.png");

    Found d = Scan(px, 0, 0, kWidth / 2, kHeight);
    Found s = Scan(px, kWidth / 2, 0, kWidth, kHeight);
    ASSERT_GT(d.bottom, d.top);
    EXPECT_NEAR(s.bottom - s.top, (d.bottom - d.top) * 1.6, 6.0) << "no line cut off";
    // The ink sits a little below the middle of the line boxes; the block itself is centred.
    const double h = FONT_OVERLOAD24->GetHeight() * 1.6;
    EXPECT_NEAR((s.top + s.bottom) / 2.0, 160.0, h / 2) << "the block centred on the text's y, h " << h;
}

// A banner slamming in from five times its size grows no wider than the room it is drawn in: its
// first frame spans most of the room, whole, and it still settles at its own size.
TEST_F(FloatingTextDraw, SlamStaysWholeWithinItsRoom)
{
    FloatingText* plain = AddText(450, 150);
    plain->SetText("Computer's Turn");
    plain->mBackShade = false;
    plain->mShadowColor = 0;
    plain->mHasColorCodes = false;
    FloatingText* slam = AddText(450, 450);
    slam->SetText("Computer's Turn");
    slam->mBackShade = false;
    slam->mShadowColor = 0;
    slam->mHasColorCodes = false;
    slam->AddScale(5.0f, 0);
    slam->AddScale(1.0f, 35);
    ASSERT_GT(slam->mDisplayWidth * 5, 400) << "wider than the room at its largest";

    const TRect<int> room(40, 0, 400, kHeight);
    auto draw = [&](const std::string& png)
    {
        Graphics g;
        g.SetColor(kBackground);
        g.FillRect(0, 0, kWidth, kHeight);
        DrawFloatingTexts(&g, mTexts, 1, nullptr, room);
        return SaveAndRead(png);
    };
    Pixels px = draw("floating_text_slam.png");
    const Found p = Scan(px, 0, 0, kWidth, kHeight / 2);
    const Found s = Scan(px, 0, kHeight / 2 - 40, kWidth, kHeight);
    ASSERT_GT(p.white, 20);
    EXPECT_GE(s.left, room.mX) << "the words stay whole in the room";
    EXPECT_LT(s.right, room.mX + room.mWidth);
    EXPECT_GT(s.right - s.left, (p.right - p.left) * 3 / 2) << "it still slams in large";

    slam->mFrame = 35;
    slam->UpdateScale();
    px = draw("floating_text_slam_settled.png");
    const Found settled = Scan(px, 0, kHeight / 2 - 40, kWidth, kHeight);
    EXPECT_NEAR(settled.right - settled.left, p.right - p.left, 3) << "it settles at its own size";
}

TEST_F(FloatingTextDraw, TipArrowSitsLeftOfTheBlock)
{
    ASSERT_NE(IMAGE_TIPARROW, nullptr);
    FloatingText* top = AddText(225, 450);
    top->mTipArrow = 1;
    top->mBackShade = false;
    FloatingText* bottom = AddText(600, 150);
    bottom->mTipArrow = 2;
    bottom->mBackShade = false;
    Pixels px = DrawAll("floating_text_tips.png");

    const int h = FONT_OVERLOAD24->GetHeight();
    const int q = (IMAGE_TIPARROW->mWidth / 2) / 2;
    const TRect<int> cel = IMAGE_TIPARROW->GetCelRect(0);
    auto drawnIn = [&](int x, int y)
    {
        int drawn = 0;
        for (int j = 0; j < cel.mHeight; ++j)
            for (int i = 0; i < cel.mWidth; ++i)
                drawn += !IsBackground(px.At(x + i, y + j));
        return drawn;
    };
    // Mode 1: cel 0 left of the block, level with the middle of its first line.
    int left = int(225 * kHeight / 600.0f - top->mDisplayWidth / 2);
    int blockTop = int(450.0f + h - h / 2);
    int arrowTop = int(blockTop * kHeight / 600.0f - h);
    EXPECT_GT(drawnIn(left - q - 6, arrowTop + (h - cel.mHeight) / 2), cel.mWidth * cel.mHeight / 8);
    // Mode 2: cel 1, one block height lower.
    left = int(600 * kHeight / 600.0f - bottom->mDisplayWidth / 2);
    blockTop = int(150.0f + h - h / 2);
    arrowTop = int(blockTop * kHeight / 600.0f - h);
    EXPECT_GT(drawnIn(left - q - 6, arrowTop + bottom->mDisplayHeight - 7), cel.mWidth * cel.mHeight / 8);
    EXPECT_EQ(drawnIn(left - q - 6, arrowTop - 7 - cel.mHeight), 0) << "no cel 0 for mode 2";
}

// The top arrow of a tip on its plate points out of the plate's left side, beside its first line
// (at the ball tube beside the field): its white lies left of the words, down the first line's
// rows, none of it above the plate's top, out at its corner.
TEST_F(FloatingTextDraw, TipArrowPointsOutOfThePlatesSideAtItsFirstLine)
{
    FloatingText* tip = AddText(225, 450);
    tip->mTipArrow = 1;
    tip->mShadowColor = 0;
    const Pixels px = DrawAll("floating_text_tip_arrow.png");
    const int h = FONT_OVERLOAD24->GetHeight();
    const int left = int(225 * kHeight / 600.0f - tip->mDisplayWidth / 2);
    const int baseline = int(float(int(450.0f + h - h / 2)) * kHeight / 600.0f);
    const Found arrow = Scan(px, 0, 0, left - 1, kHeight);
    ASSERT_GT(arrow.white, 20) << "the arrow shows left of the words";
    EXPECT_GE(arrow.top, baseline - h - 2) << "not above the plate's top";
    EXPECT_LE(arrow.bottom, baseline + 2) << "within the first line";
    EXPECT_LT(arrow.left, left - h / 2) << "it reaches out past the plate's side";
}

} // namespace

// Images made ahead of the frame give the same picture as images made while drawing, and the
// drawing then switches to no other target: a scaled text gets its image, an unscaled one and a
// faded-out one get none.
TEST_F(FloatingTextDraw, ImagesMadeAheadDrawTheSamePictureWithoutSwitchingTarget)
{
    AddText(225, 150);
    FloatingText* scaled = AddText(600, 400);
    scaled->AddScale(1.6f, 0);
    FloatingText* turned = AddText(300, 450);
    turned->mRotation = 0.3f;
    const Pixels whileDrawing = DrawAll("floating_text_lazy.png");

    for (FloatingText& text : mTexts.mTexts)
        text.SetImage(nullptr);
    FloatingText* hidden = AddText(600, 150);
    hidden->AddScale(1.6f, 0);
    hidden->mFrame = -1; // waiting to be shown
    PrepareFloatingTextImages(mTexts);
    EXPECT_NE(scaled->mImage, nullptr);
    EXPECT_NE(turned->mImage, nullptr);
    EXPECT_EQ(mTexts.mTexts.front().mImage, nullptr) << "an unscaled text is drawn line by line";
    EXPECT_EQ(hidden->mImage, nullptr) << "a text not shown yet needs no image";
    EXPECT_FALSE(scaled->mImage->mTextureStale) << "ready to be drawn from";
    mTexts.EraseText(hidden->mId);

    Graphics g;
    g.SetColor(kBackground);
    g.FillRect(0, 0, kWidth, kHeight);
    ResetRenderStats();
    DrawFloatingTexts(&g, mTexts, 1);
    EXPECT_EQ(GetRenderStats().targetSwitches, 0);
    const Pixels ahead = SaveAndRead("floating_text_ahead.png");
    EXPECT_TRUE(ahead.rgba == whileDrawing.rgba) << "the same picture";
}

// A text drawn line by line that starts to scale (a shot's score leaving for its pod) is drawn
// through its image from then on: its glyphs stay where they stood, whatever its justification,
// then shrink about their middle.
TEST_F(FloatingTextDraw, ATextStartingToScaleStaysWhereItStood)
{
    for (const int justify : {0, -1, 1})
        for (const int vJustify : {-1, 0})
        {
            mTexts.Clear();
            FloatingText* t = AddText(450, 300);
            t->SetText("10,780");
            t->mBackShade = false;
            t->mShadowColor = 0;
            t->mHasColorCodes = false;
            t->mJustify = justify;
            t->mVJustify = vJustify;
            const Found before = Scan(DrawAll("floating_text_before_scale.png"), 0, 0, kWidth, kHeight);
            ASSERT_EQ(t->mImage, nullptr);
            ASSERT_GT(before.white, 20);
            for (const float scale : {0.999f, 0.8f})
            {
                t->mScale = scale;
                const Found after = Scan(DrawAll("floating_text_scaling.png"), 0, 0, kWidth, kHeight);
                ASSERT_NE(t->mImage, nullptr);
                const std::string what = "justify " + std::to_string(justify) + ", vertical " +
                                         std::to_string(vJustify) + ", scale " + std::to_string(scale);
                // Shrinking about the block's middle moves the ink a little toward it.
                const double slack = 2.0 + (1.0 - scale) * FONT_OVERLOAD24->GetHeight() / 2.0;
                EXPECT_NEAR((after.left + after.right) / 2.0, (before.left + before.right) / 2.0, slack)
                    << what;
                EXPECT_NEAR((after.top + after.bottom) / 2.0, (before.top + before.bottom) / 2.0, slack)
                    << what;
                EXPECT_NEAR(after.right - after.left, (before.right - before.left) * scale, 3.0) << what;
            }
        }
}
