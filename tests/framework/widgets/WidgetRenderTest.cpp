/*
 * Draws widgets, a stretched image and scroll indicators for real and compares single pixels with
 * the colours expected there. Each suite opens its session once, with the resources it needs; a
 * test then builds its widgets or images, draws them, and calls FinishFrame before it probes the
 * screen. The scenes use flat colours and edges at known columns and rows, so a probe on either
 * side of an edge shows clipping, order or placement going wrong by a pixel. Pixels nothing has
 * drawn on are expected to be fully transparent.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/DrawStretchableImage.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include "BundleRenderTest.h"

#include <tuple>

using namespace Vask;
using namespace VaskTest;

namespace
{

class WidgetRender : public BundleRenderTest
{
  protected:
    // Runs once before the suite's first test; the font the test looks up by name needs these
    // resources.
    static void SetUpTestSuite() { OpenSession({"LoadCommon"}); }
};

// Fills its own rectangle (and, unclipped, whatever extends past it) in one colour.
struct Panel : Widget
{
    Panel(int x, int y, int w, int h, Color colour) : mColour(colour) { Resize(x, y, w, h); }
    void Draw(Graphics* g) override
    {
        g->SetColor(mColour);
        g->FillRect(0, 0, mWidth, mHeight);
        if (mFont != nullptr)
        {
            g->SetFont(mFont);
            g->SetColor(Color(255, 255, 0));
            mTextRect = WriteCenteredLine(g, 95, L"MMMM");
        }
    }
    Color mColour;
    Font* mFont = nullptr;
    TRect<int> mTextRect;
};

constexpr Rgba kBlue{0, 0, 128, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kYellow{255, 255, 0, 255};

} // namespace

TEST_F(WidgetRender, ClippedParentWithTwoChildrenAndCentredText)
{
    WidgetManager manager(nullptr);
    manager.Resize(kWidth, kHeight);
    // On screen the parent covers x 100..299 and y 50..149. The back child would span x 80..159
    // and the front one x 140..339, so the parent cuts one on each side, and they overlap at x
    // 140..159, y 80..99.
    Panel parent(100, 50, 200, 100, Color(0, 0, 128));
    parent.mFont = Session().GetManager().GetFontThrow("FONT_OVERLOAD16");
    Panel back(-20, 10, 80, 40, Color(255, 0, 0));  // sticks out on the left
    Panel front(40, 30, 200, 40, Color(0, 255, 0)); // over the back one, out on the right
    parent.AddWidget(&back);
    parent.AddWidget(&front);
    manager.AddWidget(&parent);
    manager.DrawScreen();
    // The probes below read the finished frame, so this has to come after the drawing.
    FinishFrame();

    const struct
    {
        int x, y;
        Rgba expected;
        const char* what;
    } probes[] = {
        {120, 70, kRed, "back child, placed in its parent"},
        {99, 70, kClear, "back child cut at the parent's left edge"},
        {159, 70, kRed, "back child's last column"},
        {160, 70, kBlue, "parent past the back child"},
        {150, 90, kGreen, "front child over the back one"},
        {299, 110, kGreen, "front child's last visible column"},
        {300, 110, kClear, "front child cut at the parent's right edge"},
        {250, 125, kBlue, "parent below the front child"},
        {100, 50, kBlue, "parent's corner"},
        {99, 49, kClear, "outside the parent"},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(IsNear(Probe(p.x, p.y), p.expected))
            << p.what << " at " << p.x << "," << p.y << ": " << Show(Probe(p.x, p.y));

    // The text: centred in the parent, its baseline at 95, in the colour set.
    const TRect<int> r = parent.mTextRect;
    // The rectangle is in the parent's coordinates, so the parent's origin (100, 50) is added
    // before it is compared with screen pixels.
    EXPECT_EQ(r.mX, (200 - parent.mFont->StringWidth(L"MMMM")) / 2);
    EXPECT_EQ(r.mY, 95 - parent.mFont->GetAscent());
    const Screen screen = ReadScreen();
    const auto yellow = screen.Find(100, 50, 200, 100, kYellow);
    ASSERT_FALSE(yellow.empty()) << "no text pixels";
    // The start values lie beyond the opposite edges of the 480 x 320 screen, so the first pixel
    // found replaces all four.
    int left = 480, right = -1, top = 320, bottom = -1;
    for (const auto& [x, y] : yellow)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_GE(left, 100 + r.mX);
    EXPECT_LE(right, 100 + r.mX + r.mWidth);
    // The parent's centre is at 100 + 200 / 2 = 200. Two pixels are allowed, as the ink of a
    // letter need not fill its advance evenly.
    EXPECT_LE(std::abs((left + right) / 2 - 200), 2) << "centred on the parent";
    EXPECT_GE(top, 50 + r.mY);
    EXPECT_LE(bottom, 50 + 95) << "nothing below the baseline";
    // Ink over more than half the width rules out a single letter being drawn.
    EXPECT_GT(right - left, r.mWidth / 2);
}

// A suite of its own: a fresh display, no resources.
class StretchRender : public BundleRenderTest
{
  protected:
    static void SetUpTestSuite() { OpenSession({}); }
};

TEST_F(StretchRender, ImageKeepsItsEndsAndStretchesItsMiddleColumn)
{
    // Nine columns, each its own colour: red rising from 20 by 20 per column.
    constexpr int kColumns = 9;
    std::vector<uint8_t> pixels;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < kColumns; ++column)
            pixels.insert(pixels.end(), {uint8_t(20 + 20 * column), 0, 0, 255});
    Image image(PixelFormat_RGBA8888, kColumns, 4, pixels.data());
    Graphics g;
    g.SetFastStretch(true); // nearest sampling: the stretched column keeps its exact colour
    // Nine columns split into four at each end and one in the middle. The ends keep their size at
    // x 10..13 and 36..39, and column 4 fills the 30 - 8 = 22 pixels between.
    DrawStretchableImage(&g, &image, TRect<int>(10, 20, 30, 10));
    FinishFrame();

    auto red = [](int column) { return Rgba{20 + 20 * column, 0, 0, 255}; };
    // The image is 4 rows high in a target of 10, so it starts 3 rows down, at 23, and ends at 26.
    // The probes at 22 and 27 must find nothing.
    const int y = 20 + (10 - 4) / 2;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(IsNear(Probe(10 + i, y), red(i))) << "left column " << i;
        EXPECT_TRUE(IsNear(Probe(36 + i, y + 3), red(5 + i)))
            << "right column " << i << Show(Probe(36 + i, y + 3));
    }
    for (int x = 14; x < 36; ++x)
        EXPECT_TRUE(IsNear(Probe(x, y + 1), red(4))) << "stretched middle at " << x << Show(Probe(x, y + 1));
    EXPECT_TRUE(IsNear(Probe(20, y - 1), kClear)) << "the image keeps its height, centred";
    EXPECT_TRUE(IsNear(Probe(20, y + 4), kClear));
    EXPECT_TRUE(IsNear(Probe(40, y), kClear));
}

// A suite of its own: a fresh display, no resources.
class IndicatorRender : public BundleRenderTest
{
  protected:
    static void SetUpTestSuite() { OpenSession({}); }
};

TEST_F(IndicatorRender, VerticalBarLengthAndPlaceFollowTheContent)
{
    // A white 5 x 5 bar image; content four times the viewport's height: bars of a quarter.
    std::vector<uint8_t> white(5 * 5 * 4, 255);
    Image bar(PixelFormat_RGBA8888, 5, 5, white.data());
    WidgetManager manager(nullptr);
    manager.Resize(kWidth, kHeight);
    ScrollWidget top, bottom;
    for (auto [scroll, x] : {std::pair{&top, 50}, std::pair{&bottom, 300}})
    {
        scroll->Resize(x, 50, 120, 100);
        scroll->AddWidget(new Widget());
        scroll->mClient->Resize(0, 0, 120, 400);
        // The client got its size after it was added, so the pane is told to work out its range
        // again; the bar's length and the offset below depend on it.
        scroll->ClientSizeChanged();
        scroll->EnableIndicators(&bar);
        // No touch or update runs here to fade the bars in, so they are set to full strength by
        // hand.
        scroll->mIndicatorAlpha = 1.0f;
        manager.AddWidget(scroll);
    }
    // The last offset possible: 100 - 400 = -300.
    bottom.SetScrollOffset(CGPointMake(0, -300), false);
    manager.DrawScreen();
    FinishFrame();

    const Rgba kWhite{255, 255, 255, 255};
    // At the top: rows 0 to 24 of the right-hand 5-pixel column; at the bottom: rows 75 to 99.
    for (const auto& [x, y, expected] :
         {std::tuple{167, 50, kWhite}, std::tuple{167, 74, kWhite}, std::tuple{167, 76, kClear},
          std::tuple{164, 60, kClear}, std::tuple{417, 125, kWhite}, std::tuple{417, 149, kWhite},
          std::tuple{417, 123, kClear}, std::tuple{415, 130, kWhite}})
        EXPECT_TRUE(IsNear(Probe(x, y), expected)) << x << "," << y << ": " << Show(Probe(x, y));
    // Both panes are locals that go before the manager, so they are taken out first.
    manager.RemoveWidget(&top);
    manager.RemoveWidget(&bottom);
}
