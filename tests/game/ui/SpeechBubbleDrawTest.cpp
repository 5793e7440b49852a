// The speech bubble rendered headless from the real bundle: frame, text and the arrow's tip.

#include "game/ui/SpeechBubble.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/BundleDrawTest.h"
#include "game/Catalogue/Resources.h"

#include <gtest/gtest.h>

#include <array>

using namespace Vask;

namespace
{

using VaskTest::BundleDrawTest;
using Pixels = BundleDrawTest::Pixels;

const std::array<int, 3> kBackground{0, 120, 0};

class SpeechBubbleDraw : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "TrophyRoomDusklen"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(IMAGE_TR_DUSKLEN_SPEECH_LP, nullptr);
        ASSERT_NE(FONT_PLAIN, nullptr);
    }
    // Shows the bubble with its tip on (x, y) and draws it over the background.
    Pixels ShowAndDraw(SpeechBubble& bubble, int x, int y, int offsetY, const std::string& png,
                       const wchar_t* text = L"Well played, that was a fine shot!")
    {
        bubble.SetText(text, *FONT_PLAIN, Color(0, 0, 0));
        bubble.Move(x, y, 1, 0, offsetY);
        EXPECT_TRUE(bubble.Show(0));
        for (int i = 0; i < 1000 && bubble.mState != SpeechBubble::STATE_SHOWN; ++i)
            bubble.Update();
        EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWN);
        Graphics g;
        g.SetColor(Color(kBackground[0], kBackground[1], kBackground[2]));
        g.FillRect(0, 0, kWidth, kHeight);
        bubble.Draw(&g, 0, 0);
        return SaveAndRead(png);
    }
    // Something of the bubble within two pixels of the point, towards the bubble.
    static bool TipNear(const Pixels& px, int x, int y)
    {
        for (int dy = -3; dy <= 0; ++dy)
            for (int dx = 0; dx <= 2; ++dx)
                if (px.At(x + dx, y + dy) != kBackground)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(SpeechBubbleDraw, FrameTextAndTipOnTheTarget)
{
    SpeechBubble bubble;
    const Pixels px = ShowAndDraw(bubble, 60, 200, 0, "speech_bubble.png");
    const TRect<int> frame = bubble.GetExtents();
    EXPECT_GT(frame.mX, 60) << "the frame lies right of the left pointer's tip";
    EXPECT_LT(frame.mY + frame.mHeight / 2, 260);

    // The white body with dark text in it, and the frame's dark edge.
    int white = 0, dark = 0;
    for (int y = frame.mY + 16; y < frame.mY + frame.mHeight - 16; ++y)
        for (int x = frame.mX + 16; x < frame.mX + frame.mWidth - 16; ++x)
        {
            const auto p = px.At(x, y);
            white += p[0] > 240 && p[1] > 240 && p[2] > 240 ? 1 : 0;
            dark += p[0] < 80 && p[1] < 80 && p[2] < 80 ? 1 : 0;
        }
    EXPECT_GT(white, 300) << "no body";
    EXPECT_GT(dark, 40) << "no text";
    EXPECT_NE(px.At(frame.mX + 1, frame.mY + frame.mHeight / 2), kBackground) << "no frame edge";

    // The tip on the target, nothing beyond it.
    EXPECT_TRUE(TipNear(px, 60, 200));
    EXPECT_EQ(px.At(56, 202), kBackground);
    EXPECT_EQ(px.At(60, 204), kBackground);

    // Moving with placement 9 keeps the rendered image.
    MemoryImage* image = bubble.mImage;
    bubble.Move(200, 100, SpeechBubble::KEEP_PLACEMENT, 0, 0);
    bubble.Update();
    EXPECT_EQ(bubble.mImage, image);
    EXPECT_EQ(bubble.mY + int(bubble.GetAttachPoint().y), 100);
}

TEST_F(SpeechBubbleDraw, APointerPastItsLimitIsClampedAndTheBubbleFollows)
{
    SpeechBubble bubble;
    const Pixels px = ShowAndDraw(bubble, 60, 280, 200, "speech_bubble_clamped.png");
    const TRect<int> frame = bubble.GetExtents();
    // Unclamped, the pointer would hang 200 pixels below the frame; clamped, it stays beside it
    // and the bubble moved down so that the tip still lands on the target.
    EXPECT_GT(frame.mY + frame.mHeight, 280 - 40) << "the bubble follows the clamped pointer";
    EXPECT_EQ(bubble.mY + int(bubble.GetAttachPoint().y), 280);
    EXPECT_TRUE(TipNear(px, 60, 280));
    EXPECT_EQ(px.At(56, 282), kBackground);
}

// The area a bubble covers, measured before it was ever updated (as the progress screen measures
// a comment before keeping it), holds every pixel it then draws and its arrow's tip: a pointer
// beside, above, below or clamped along the frame included. It parts into the body and the
// arrow: each pixel drawn lies in one of them. Measuring renders nothing (the progress screen
// measures hundreds of places at once), and the picture drawn later stands where measured.
TEST_F(SpeechBubbleDraw, TheCoveredRectHoldsAllItDrawsArrowIncluded)
{
    struct Case
    {
        SpeechBubble::EArrowPlacement placement;
        int x, y, offsetY;
        const char* png;
    };
    const Case cases[] = {
        {2, 40, 150, 0, "speech_cover_left.png"},      {4, 300, 150, 0, "speech_cover_right.png"},
        {6, 300, 60, 0, "speech_cover_above.png"},     {7, 150, 230, 0, "speech_cover_below.png"},
        {1, 60, 280, 200, "speech_cover_clamped.png"},
    };
    for (const Case& c : cases)
    {
        SpeechBubble bubble;
        bubble.SetText(L"Well played, that was a fine shot!", *FONT_PLAIN, Color(0, 0, 0));
        bubble.Move(c.x, c.y, c.placement, 0, c.offsetY);
        const TRect<int> covered = bubble.GetCoveredRect();
        const TRect<int> body = bubble.GetBodyRect();
        const TRect<int> arrow = bubble.GetArrowRect();
        EXPECT_EQ(bubble.mImage, nullptr) << c.png << " rendered to be measured";
        // The tip lies on the covered area's edge or within it.
        EXPECT_TRUE(c.x >= covered.mX - 1 && c.x <= covered.mX + covered.mWidth && c.y >= covered.mY - 1 &&
                    c.y <= covered.mY + covered.mHeight)
            << c.png << " the tip";
        ASSERT_TRUE(bubble.Show(0));
        for (int i = 0; i < 1000 && bubble.mState != SpeechBubble::STATE_SHOWN; ++i)
            bubble.Update();
        Graphics g;
        g.SetColor(Color(kBackground[0], kBackground[1], kBackground[2]));
        g.FillRect(0, 0, kWidth, kHeight);
        bubble.Draw(&g, 0, 0);
        const Pixels px = SaveAndRead(c.png);
        const TRect<int> drawn = bubble.GetCoveredRect();
        EXPECT_TRUE(drawn.mX == covered.mX && drawn.mY == covered.mY && drawn.mWidth == covered.mWidth &&
                    drawn.mHeight == covered.mHeight)
            << c.png << " moved once drawn";
        int outside = 0, inside = 0, inArrow = 0, outsideParts = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (px.At(x, y) != kBackground)
                {
                    ++(covered.Contains(x, y) ? inside : outside);
                    if (!body.Contains(x, y))
                        ++(arrow.Contains(x, y) ? inArrow : outsideParts);
                }
        EXPECT_GT(inside, 400) << c.png;
        EXPECT_EQ(outside, 0) << c.png;
        EXPECT_GT(inArrow, 20) << c.png << " the arrow";
        EXPECT_EQ(outsideParts, 0) << c.png << " outside the body and the arrow";
    }
}

// A fitted bubble is as narrow as its text allows without a further line, and its lines stand
// in the middle of a body its minimum height made taller; unfitted, it keeps the maximum width.
TEST_F(SpeechBubbleDraw, AFittedBubbleNarrowsToItsLinesAndCentresThem)
{
    struct Case
    {
        const wchar_t* text;
        bool fit;
    };
    const Case cases[] = {
        {L"Short words.", true},
        {L"Well played, that was a fine shot! The old trees are in bloom again.", true},
        {L"Short words.", false},
    };
    for (const Case& c : cases)
    {
        SpeechBubble bubble;
        bubble.SetTextMaxWidth(240);
        bubble.SetFitWidth(c.fit);
        bubble.SetMinTextHeight(60);
        bubble.mLineSpacing = FONT_PLAIN->GetLineSpacing();
        bubble.SetText(c.text, *FONT_PLAIN, Color(0, 0, 0));
        Graphics measure;
        measure.SetFont(FONT_PLAIN);
        const int lines = measure.GetWordWrappedHeight(240 - 2 * bubble.mPadX, c.text, bubble.mLineSpacing);
        if (!c.fit)
        {
            EXPECT_EQ(bubble.mBodyWidth, 240) << "unfitted";
            continue;
        }
        EXPECT_LT(bubble.mBodyWidth, 240) << "fitted";
        const int textWidth = bubble.mBodyWidth - 2 * bubble.mPadX;
        EXPECT_EQ(measure.GetWordWrappedHeight(textWidth, c.text, bubble.mLineSpacing), lines)
            << "no further line";
        EXPECT_GT(measure.GetWordWrappedHeight(textWidth - 8, c.text, bubble.mLineSpacing), lines)
            << "as narrow as the lines allow";

        // The text's dark rows lie around the body's middle row, not at its top.
        const Pixels px = ShowAndDraw(bubble, 60, 200, 0, "speech_fitted.png", c.text);
        const TRect<int> frame = bubble.GetExtents();
        int top = -1, bottom = -1;
        for (int y = frame.mY; y < frame.mY + frame.mHeight; ++y)
            for (int x = frame.mX + 16; x < frame.mX + frame.mWidth - 16; ++x)
            {
                const auto p = px.At(x, y);
                if (p[0] < 80 && p[1] < 80 && p[2] < 80 && y > frame.mY + 8 &&
                    y < frame.mY + frame.mHeight - 8)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        ASSERT_GE(top, 0) << "no text";
        EXPECT_NEAR((top + bottom) / 2, frame.mY + frame.mHeight / 2, 8) << "lines centred";
    }
}
