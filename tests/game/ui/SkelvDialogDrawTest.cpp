// The game's dialog and button font drawn headless from the real bundle.

#include "game/ui/SkelvDialog.h"

#include "framework/app/TextFitRecorder.h"
#include "framework/app/VaskAppBase.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BundleDrawTest.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Vask;

namespace
{

using VaskTest::BundleDrawTest;
using Pixels = BundleDrawTest::Pixels;

// Compares channel by channel with both ends included: 55 with tolerance 3 accepts 52 to 58. One
// channel out of range is enough to fail.
bool Near(const std::array<int, 3>& p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// The right and bottom edges are excluded. The area is not clipped to the picture, so callers pass
// one that lies within the screen.
int Count(const Pixels& px, const TRect<int>& area, int r, int g, int b, int tolerance)
{
    int count = 0;
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
            count += Near(px.At(x, y), r, g, b, tolerance) ? 1 : 0;
    return count;
}

class GameDialogDraw : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "Dialog"});
        // A skip or fatal failure inside OpenBundle returns from that call alone; without this
        // check the assertions below would run on resources that were not loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(FONT_BUTTON, nullptr);
        ASSERT_NE(IMAGE_DLG_DIALOGBOX, nullptr);
        ASSERT_NE(IMAGE_DLG_BUTTON3, nullptr);
    }
};

} // namespace

TEST_F(GameDialogDraw, ButtonFontSchemesRecolourTheThreeLayers)
{
    // The layers belong to ImageFont's data, which the base font type does not offer.
    auto* font = dynamic_cast<ImageFont*>(FONT_BUTTON);
    ASSERT_NE(font, nullptr);
    std::vector<FontLayer*> layers;
    // These pointers lead into the font's own list, so later reads see what SetButtonFontColor
    // changed.
    for (FontLayer& layer : font->mFontData->mFontLayerList)
        layers.push_back(&layer);
    ASSERT_EQ(layers.size(), 3u);

    // The opacity scales the alphas and drops the fraction: 255 * 0.5 gives 127 and 90 * 0.5 gives
    // 45. The third layer has a multiplier alpha of 0, so its colour is checked in mColorAdd.
    SetButtonFontColor(3, 0.5f);
    EXPECT_EQ(layers[0]->mColorMult, Color(130, 28, 1, 127));
    EXPECT_EQ(layers[1]->mColorMult, Color(255, 243, 163, 127));
    EXPECT_EQ(layers[2]->mColorMult.mAlpha, 0);
    EXPECT_EQ(layers[2]->mColorAdd, Color(255, 204, 0, 45));
    // Going back to 1.0 restores 255 and 90, which shows that alphas are worked out from the
    // scheme and not from the values left by the last call.
    SetButtonFontColor(3, 1.0f);
    EXPECT_EQ(layers[0]->mColorMult.mAlpha, 255);
    EXPECT_EQ(layers[2]->mColorAdd.mAlpha, 90);

    // Outside the table nothing changes.
    for (int scheme : {-1, 17, 40})
    {
        // If one of these schemes were accepted, the opacity of 0.25 would show up as alphas of 63
        // and 22 in place of 255 and 90.
        SetButtonFontColor(scheme, 0.25f);
        EXPECT_EQ(layers[0]->mColorMult, Color(130, 28, 1, 255)) << scheme;
        EXPECT_EQ(layers[2]->mColorAdd, Color(255, 204, 0, 90)) << scheme;
    }
}

TEST_F(GameDialogDraw, DialogWithTwoButtonsOverTheDimmedScreen)
{
    // The dialog is given no application, so the global one has to be the session's.
    ASSERT_EQ(gVaskAppBase, &mSession.GetApp());
    SkelvDialog dialog(Vask::DialogId::RestartLevel, true, L"PAUSED", L"", L"", 1);
    ASSERT_NE(dialog.mYesButton, nullptr);
    ASSERT_NE(dialog.mNoButton, nullptr);
    dialog.Resize(90, 40, 300, 240);

    Graphics g;
    // White makes the dimming measurable: black at alpha 200 leaves 255 * 55 / 255 = 55 in each
    // channel.
    g.SetColor(Color(255, 255, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    WidgetManager manager(nullptr);
    manager.Resize(kWidth, kHeight);
    manager.AddWidget(&dialog);
    manager.DrawScreen();
    const Pixels px = SaveAndRead("skelv_dialog.png");

    // Black at alpha 200 over white outside the box.
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{470, 300}, std::pair{60, 150}})
        EXPECT_TRUE(Near(px.At(x, y), 55, 55, 55, 3)) << x << "," << y;

    // The striped fill: the inner rectangle starts DIALOG_FILL_MARGIN_LEFT inside the dialog, up
    // under the header band too, one stripe every DIALOG_FILL_STRIPES_SPACING_Y rows after the
    // offset.
    const int innerTop = 40 + DIALOG_FILL_MARGIN_LEFT;
    // The 40 is the dialog's top from the Resize above.
    const int firstStripe = innerTop + DIALOG_FILL_STRIPES_OFFSET_Y;
    int stripes = 0, body = 0;
    for (int y = 140; y < 200; ++y)
    {
        // The remainder gives the row's place within one stripe period. This holds from
        // firstStripe downwards; above it the remainder can be negative, which would pass as a
        // stripe.
        const bool stripe = (y - firstStripe) % DIALOG_FILL_STRIPES_SPACING_Y < DIALOG_FILL_STRIPES_THICKNESS;
        const auto p = px.At(120, y);
        if (stripe)
            stripes += Near(p, 23, 11, 100, 2) ? 1 : 0;
        else
            body += Near(p, 18, 9, 82, 2) ? 1 : 0;
        EXPECT_TRUE(stripe ? Near(p, 23, 11, 100, 2) : Near(p, 18, 9, 82, 2))
            << "row " << y << ": " << p[0] << "," << p[1] << "," << p[2];
    }
    // The loop above would also pass if the layout constants made all 60 rows the same kind. These
    // two minimums make sure that both stripes and plain fill were met.
    EXPECT_GT(stripes, 5);
    EXPECT_GT(body, 30);

    // The header in the titles' gold, in the top part of the dialog; none of the old cyan tint.
    const TRect<int> header(90, 40, 300, 50);
    // The wide tolerance lets blended glyph edges count as gold too.
    EXPECT_GT(Count(px, header, 255, 208, 96, 50), 20) << "no gold header pixels";
    EXPECT_EQ(Count(px, header, 99, 247, 255, 60), 0) << "a tinted header";

    // Both labels on their buttons, in the scheme's light layer colours.
    for (DialogButton* button : {dialog.mYesButton, dialog.mNoButton})
    {
        // The rectangle is in screen coordinates, so it can index the picture directly.
        const TRect<int> r = button->GetRect();
        EXPECT_GT(r.mY, 40 + 240 / 2) << "buttons along the bottom";
        // No pixel is counted twice: the two colours have blues of 163 and 0, too far apart for
        // one value to be within 40 of both.
        EXPECT_GT(Count(px, r, 255, 243, 163, 40) + Count(px, r, 255, 204, 0, 40), 10)
            << "no label on the button at " << r.mX;
    }
    // The dialog is a local object, so it leaves the manager before either is destroyed.
    manager.RemoveWidget(&dialog);
}

TEST_F(GameDialogDraw, EveryButtonLabelDrawsInCapitalsInTheHouseScheme)
{
    // Two screens' ways of making a Back button: a two-look face asking for the blue scheme with
    // "Back", the standard face with "BACK". Both show BACK alike, in the gold scheme.
    ButtonListener listener;
    std::unique_ptr<SkelvButton> asked(MakeTwoLookButton(1, &listener, IMAGE_DLG_BUTTON_BLUE, L"Back", 13));
    std::unique_ptr<SkelvButton> standard(MakeButton(2, &listener, L"BACK"));
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(standard, nullptr);
    // Capitals are applied to the label as shown, while mLabel keeps the caller's text.
    EXPECT_EQ(asked->ShownLabel(), L"BACK");
    EXPECT_EQ(standard->mLabel, L"BACK") << "the words stay as given";
    // Both buttons get the same x, width and height and differ only in y, so the label columns can
    // be compared directly.
    asked->Resize(20, 20, 160, standard->mHeight);
    standard->Resize(20, 120, 160, standard->mHeight);

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    WidgetManager manager(nullptr);
    manager.Resize(kWidth, kHeight);
    manager.AddWidget(asked.get());
    manager.AddWidget(standard.get());
    manager.DrawScreen();
    const Pixels px = SaveAndRead("button_labels.png");
    manager.RemoveWidget(asked.get());
    manager.RemoveWidget(standard.get());

    // The label's ink: the scheme's light layer, its columns from first to last.
    auto ink = [&px](const TRect<int>& r)
    {
        // The edges start crossed over: without any ink, left ends as the full width of 160 and
        // right as 0. Two blank buttons would therefore match each other, which is why the count
        // is checked as well.
        int count = 0, left = r.mX + r.mWidth, right = r.mX;
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            for (int x = r.mX; x < r.mX + r.mWidth; ++x)
                if (Near(px.At(x, y), 255, 243, 163, 40))
                {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Columns are returned relative to the button's left edge.
        return std::array<int, 3>{count, left - r.mX, right - r.mX};
    };
    const auto a = ink(asked->GetRect());
    const auto b = ink(standard->GetRect());
    EXPECT_GT(a[0], 10) << "no gold label on the two-look face";
    EXPECT_EQ(Count(px, asked->GetRect(), 101, 243, 248, 40), 0) << "the label in the blue scheme";
    // Matching first and last columns show the same words at the same place; "Back" in mixed case
    // would have a different extent.
    EXPECT_NEAR(a[1], b[1], 1) << "labels of another case or place";
    EXPECT_NEAR(a[2], b[2], 1) << "labels of another case or place";
}

TEST_F(GameDialogDraw, TitleCutByTheScreenIsTheSlideOnlyAlongTheSlide)
{
    SkelvDialog dialog(Vask::DialogId::Options, true, L"OPTIONS", L"", L"", 0);
    ASSERT_NE(dialog.mHeaderFont, nullptr);
    // The glyph top is the baseline less the ascent without its padding. With a baseline of 30, an
    // ascent of 20 and a padding of 4 it would be 14, so cutY would be -18 and the title's top
    // would land on row -4.
    Font& font = *dialog.mHeaderFont;
    // The title's top 4 pixels above the screen.
    const int cutY = -(dialog.HeaderBaseline(&font) - (font.GetAscent() - font.GetAscentPadding())) - 4;
    TextFitRecorder fit;
    fit.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
    // The observer is global while fit is local, so it has to be unset before this test returns.
    SetTextDrawObserver(&fit);
    WidgetManager manager(nullptr);
    manager.Resize(kWidth, kHeight);
    manager.AddWidget(&dialog);
    // Draws the dialog once at x and cutY and returns how many cuts of its title were recorded for
    // that frame. The recorder keeps earlier frames' entries, so each call needs a frame number of
    // its own.
    const auto cutTitles = [&](int frame, int x)
    {
        fit.SetFrame(frame);
        dialog.Resize(x, cutY, 300, 240);
        manager.DrawScreen();
        int count = 0;
        for (const TextFitRecorder::Overflow& overflow : fit.Overflows())
            count += overflow.frame == frame && overflow.text == L"OPTIONS" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(cutTitles(1, 90), 1) << "a still dialog's title cut by the screen's top";
    // Starts a downward slide. The helper then moves the dialog back to cutY without calling
    // Update, so the slide is still running when it draws.
    dialog.DoScroll(1, DisplayLayout());
    ASSERT_TRUE(dialog.IsScrolling());
    EXPECT_EQ(cutTitles(2, 90), 0) << "the title entering from above as the dialog slides down";
    // At x -200 the dialog also crosses the left edge. A vertical slide excuses the cut at the top
    // but not this one.
    EXPECT_EQ(cutTitles(3, -200), 1) << "a sliding dialog's title cut across the slide";
    dialog.FinishScroll();
    // FinishScroll leaves the dialog scrolling until the next update, so this call is what ends
    // the slide.
    dialog.Update();
    EXPECT_EQ(cutTitles(4, 90), 1) << "the slide ended";
    SetTextDrawObserver(nullptr);
    manager.RemoveWidget(&dialog);
}
