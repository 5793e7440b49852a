// The game's scroll shadows, card turn, thumbnail dialog and marquee drawn headless from the real bundle.

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BundleDrawTest.h"
#include "game/Catalogue/Resources.h"
#include "game/screens/ThumbnailDialog.h"
#include "game/screens/ThumbnailDialogListener.h"
#include "game/ui/ImageFlipper.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Vask;

namespace
{

using VaskTest::BundleDrawTest;
using Pixels = BundleDrawTest::Pixels;

// A widget filled with one colour.
struct Fill : Widget
{
    Fill(const Color& color, int x, int y, int w, int h) : mFill(color) { Resize(x, y, w, h); }
    void Draw(Graphics* g) override
    {
        g->SetColor(mFill);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    Color mFill;
};

// Compares exactly with the colour of the front widget, so even a faint tint drawn over it counts
// as not green.
bool IsGreen(const std::array<int, 3>& p)
{
    return p[0] == 0 && p[1] == 200 && p[2] == 0;
}

struct Picker : ThumbnailDialogListener
{
    void PlayPressed() override { ++played; }
    void Closed() override { ++closed; }
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        *image = thumb;
        *rect = TRect<int>(20, 120, 120, 32);
    }
    Image* thumb = nullptr;
    int played = 0;
    int closed = 0;
};

class GameWidgetsDraw : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "Dialog"});
        // OpenBundle can skip or fail without leaving SetUp, and the images checked below are only
        // loaded when it succeeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(IMAGE_DLG_SCROLLSHADOW_TOP, nullptr);
        ASSERT_NE(IMAGE_DLG_BUTTON_ORANGE, nullptr);
    }
    void Clear()
    {
        Graphics g;
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, kWidth, kHeight);
    }
};

} // namespace

TEST_F(GameWidgetsDraw, ScrollShadowsDrawOverEveryWidgetCutAtTheWidgetsEdges)
{
    for (bool shown : {true, false})
    {
        Fill parent(Color(255, 255, 255), 40, 30, 400, 260);
        SkelvScrollWidget scroll; // default tint 0x100840: packed alpha 0, drawn opaque
        scroll.Resize(20, 50, 200, 120);
        scroll.mShowTopShadow = scroll.mShowBottomShadow = shown;
        parent.AddWidget(&scroll);
        // It covers the whole screen, so a pixel that is not green must have been drawn after all
        // the widgets.
        Fill front(Color(0, 200, 0), 0, 0, kWidth, kHeight); // added later, drawn over the pane
        WidgetManager manager(nullptr);
        manager.Resize(kWidth, kHeight);
        manager.AddWidget(&parent);
        manager.AddWidget(&front);
        manager.DrawScreen();
        const Pixels px = SaveAndRead(shown ? "scroll_shadows.png" : "scroll_no_shadows.png");
        // The widgets are locals, so they are taken out before they go out of scope; neither the
        // manager nor the parent may still list them then.
        manager.RemoveWidget(&front);
        manager.RemoveWidget(&parent);
        parent.RemoveWidget(&scroll);

        // The pane is at (60, 80) on the screen, 200 x 120: the strips start there, not at the
        // scroll widget's own (20, 50), and stop at its edges.
        int shaded = 0;
        // x runs from 62 to 254 in steps of 8, which gives 25 columns. Rows 80 and 199 are the
        // first and last of the pane, 80 + 120 - 1 = 199.
        for (int x = 62; x < 258; x += 8)
        {
            shaded += IsGreen(px.At(x, 80)) ? 0 : 1;
            shaded += IsGreen(px.At(x, 199)) ? 0 : 1;
        }
        if (shown)
            EXPECT_EQ(shaded, 2 * 25) << "both strips cover the pane's width";
        else
            EXPECT_EQ(shaded, 0) << "both flags off: nothing drawn";
        // Four points lie just past the top, bottom, left and right edges. The fifth, (22, 52),
        // would be shaded if the strips were placed by the widget's own coordinates without adding
        // the parent's (40, 30).
        for (const auto& [x, y] : {std::pair{160, 78}, std::pair{160, 201}, std::pair{58, 82},
                                   std::pair{262, 82}, std::pair{22, 52}})
            EXPECT_TRUE(IsGreen(px.At(x, y))) << x << "," << y << " is outside the pane";
    }
}

TEST_F(GameWidgetsDraw, CardTurnShowsEachImageOnItsSide)
{
    // The end image: red on the left, blue on the right, so a mirrored texture would show.
    MemoryImage picture;
    picture.Create(200, 120, PixelFormat_RGBA8888);
    {
        // The inner block ends the drawing into the picture before the flipper uses it as a
        // texture.
        Graphics p(&picture);
        p.SetColor(Color(255, 0, 0));
        p.FillRect(0, 0, 100, 120);
        p.SetColor(Color(0, 0, 255));
        p.FillRect(100, 0, 100, 120);
    }
    ImageFlipper flipper;
    flipper.StartFlip(IMAGE_DLG_BUTTON_ORANGE, TRect<int>(20, 120, 120, 32), &picture,
                      TRect<int>(240, 60, 200, 120), 0, 25);
    // The turn takes 25 steps, so step 6 is before the half-way point and still shows the start
    // image, while step 19 is past it and shows the end image.
    for (int frame : {6, 19})
    {
        while (flipper.mCurStep < frame)
            flipper.Update();
        Clear();
        Graphics g;
        // Vertices still waiting from Clear are sent out first, so that the difference counts the
        // flipper's own: 512 x 3 = 1536.
        FlushGraphics();
        const int before = VertexCount;
        flipper.Draw(&g);
        EXPECT_EQ(VertexCount - before, 512 * 3) << "512 triangles at step " << frame;
        const Pixels px = SaveAndRead("card_turn_" + std::to_string(frame) + ".png");
        // The offset is measured from the start rectangle, whose middle is (20 + 60, 120 + 16).
        // Adding it gives the middle of the card at this step, where the colours are read.
        const int cx = int(flipper.mOffset.x) + 20 + 60;
        const int cy = int(flipper.mOffset.y) + 120 + 16;
        if (frame == 6)
        {
            const auto p = px.At(cx, cy - 8); // the upper of the image's two stacked faces
            EXPECT_GT(p[0], 150) << "the start image, orange";
            EXPECT_LT(p[2], 140);
            EXPECT_EQ(px.At(340, 120), (std::array<int, 3>{0, 0, 0})) << "nothing at the far end yet";
        }
        else
        {
            EXPECT_EQ(px.At(cx - 30, cy), (std::array<int, 3>{255, 0, 0})) << "red on the left";
            EXPECT_EQ(px.At(cx + 30, cy), (std::array<int, 3>{0, 0, 255})) << "blue on the right";
            EXPECT_EQ(px.At(80, 136), (std::array<int, 3>{0, 0, 0})) << "the start left behind";
        }
    }
}

TEST_F(GameWidgetsDraw, ThumbnailDialogOpensAndCloses)
{
    Picker picker;
    // The thumbnail is set before the dialog exists, because the dialog gets its image through the
    // listener.
    picker.thumb = IMAGE_DLG_BUTTON_ORANGE;
    ThumbnailDialog dialog(Vask::DialogId::LevelDetails, &picker);
    ASSERT_NE(dialog.mPlayButton, nullptr);
    ASSERT_NE(dialog.mBackButton, nullptr);
    EXPECT_EQ(dialog.mPlayButton->mLabel, L"PLAY");
    EXPECT_EQ(dialog.mBackButton->mLabel, L"BACK");
    dialog.Resize(0, 0, kWidth, kHeight);
    EXPECT_FALSE(dialog.IsAnimating());
    EXPECT_FALSE(dialog.mPlayButton->mVisible);
    dialog.Update();
    EXPECT_TRUE(dialog.mPlayButton->mVisible) << "shown on the first update";
    EXPECT_TRUE(dialog.mBackButton->mVisible);

    dialog.SetCaption(L"Level 1");
    dialog.Show();
    EXPECT_TRUE(dialog.IsAnimating());
    EXPECT_NE(dialog.mPicture, nullptr);
    // Opening takes 25 updates, after which the dialog accepts its buttons at rest.
    for (int i = 0; i < 25; ++i)
        dialog.Update();
    EXPECT_FALSE(dialog.IsAnimating());
    dialog.ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(picker.played, 1);
    EXPECT_FALSE(dialog.IsAnimating()) << "PLAY does not close";

    dialog.ButtonDepress(Dialog::ID_NO);
    EXPECT_FALSE(dialog.mPlayButton->mVisible);
    EXPECT_TRUE(dialog.IsAnimating());
    // The turn back is still unreported after 24 updates. Updates 25, 26 and 27 then each call
    // Closed, so a listener has to cope with being told more than once.
    for (int i = 0; i < 24; ++i)
        dialog.Update();
    EXPECT_EQ(picker.closed, 0);
    for (int i = 0; i < 3; ++i)
        dialog.Update();
    EXPECT_EQ(picker.closed, 3) << "every update after the closing turn";
    EXPECT_FALSE(dialog.mPlayButton->mVisible);
}

namespace
{

class MarqueeDraw : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "Dialog", "Interface"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(FONT_OVERLOAD24, nullptr);
        mMarquee = std::make_unique<MarqueeWidget>(FONT_OVERLOAD24, 240, 3, 30, 240, -1);
        // Two lines high, to match the two-line texts used in the test.
        mMarquee->Resize(20, 20, 160, 2 * FONT_OVERLOAD24->GetHeight());
    }
    // The marquee alone on black, as the widget manager would place it.
    Pixels Shown(const std::string& png)
    {
        // The widget draws in its own coordinates from (0, 0). Its place and its clip are
        // therefore applied here by hand, since no widget manager takes part.
        Graphics g;
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, kWidth, kHeight);
        g.Translate(mMarquee->mX, mMarquee->mY);
        g.ClipRect(0, 0, mMarquee->mWidth, mMarquee->mHeight);
        mMarquee->Draw(&g);
        return SaveAndRead(png);
    }
    std::unique_ptr<MarqueeWidget> mMarquee;
};

} // namespace

// The marquee draws its picture again only for other words: the same text leaves the picture,
// its place and its pace as they are; new figures are drawn at once, ready before the next
// frame, and the old figures again give the old picture.
TEST_F(MarqueeDraw, DrawsItsPictureAgainOnlyForOtherWords)
{
    mMarquee->SetText(L"Demo\n1,000", 0);
    const Pixels first = Shown("marquee_first.png");
    // Keeping the pointer lets the test see whether the same picture object is still in use later.
    MemoryImage* picture = mMarquee->mTextImage;
    ASSERT_NE(picture, nullptr);
    // 5 and 17 are set by hand so that a restart of the scrolling would show as a changed value.
    mMarquee->mScrollPos = 5;
    mMarquee->mPauseCountdown = 17;

    // The counters are cleared right before SetText, so they cover that call alone. Drawing the
    // text into its picture needs a switch of the render target, and a count of 0 therefore means
    // it was not drawn again.
    ResetRenderStats();
    mMarquee->SetText(L"Demo\n1,000", 0);
    EXPECT_EQ(GetRenderStats().targetSwitches, 0) << "nothing drawn";
    EXPECT_EQ(mMarquee->mTextImage, picture);
    EXPECT_EQ(mMarquee->mScrollPos, 5);
    EXPECT_EQ(mMarquee->mPauseCountdown, 17);

    mMarquee->SetText(L"Demo\n25,000", 0);
    EXPECT_GT(GetRenderStats().targetSwitches, 0) << "other figures are drawn";
    EXPECT_FALSE(mMarquee->mTextImage->mTextureStale) << "ready before the next frame";
    EXPECT_EQ(mMarquee->mScrollPos, 5) << "same height: the same place";
    // Back to the top, where the first picture was taken; otherwise the pictures would differ by
    // the scrolling and not by the words.
    mMarquee->mScrollPos = 0;
    EXPECT_FALSE(Shown("marquee_second.png").rgba == first.rgba);

    ResetRenderStats();
    // The text is the old one but the second argument differs, so the words alone do not decide
    // whether the picture can be kept.
    mMarquee->SetText(L"Demo\n1,000", 1);
    EXPECT_GT(GetRenderStats().targetSwitches, 0) << "another justification is another picture";
    mMarquee->SetText(L"Demo\n1,000", 0);
    EXPECT_TRUE(Shown("marquee_again.png").rgba == first.rgba);
}
