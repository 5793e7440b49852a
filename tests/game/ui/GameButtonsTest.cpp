// The game's buttons, check boxes and slider, and the factories that make them.

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CheckboxListener.h"
#include "game/ui/GameButton.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SimpleButton.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvCheckbox.h"
#include "game/ui/SkelvSlider.h"

#include "game/GameWidgetsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

std::vector<int> Rect(const TRect<int>& r)
{
    return {r.mX, r.mY, r.mWidth, r.mHeight};
}

// Writes each report as the id with + for checked or - for unchecked, so one log shows the order
// of events of several boxes.
struct Checks : CheckboxListener
{
    void CheckboxChecked(int id, bool checked) override
    {
        log.push_back(std::to_string(id) + (checked ? "+" : "-"));
    }
    std::vector<std::string> log;
};

struct Entries : ButtonListener
{
    void ButtonMouseEnter(int id) override { entered.push_back(id); }
    void ButtonDepress(int id) override { depressed.push_back(id); }
    std::vector<int> entered, depressed;
};

struct GameButtons : ::testing::Test
{
    // The constructor body runs after all members are built, so font exists when FONT_BUTTON is
    // pointed at it. Its letters are ten pixels wide, which lets label widths be worked out by
    // hand.
    GameButtons() { globals.Set(&FONT_BUTTON, &font); }
    ButtonListener listener;
    GlobalSwap globals;
    TenPixelFont font;
};

} // namespace

TEST_F(GameButtons, BlinkLengthsAndPulse)
{
    SkelvButton button(nullptr, 1, &listener);
    // Two blinks last one step less than two periods: 2 x 120 - 1 = 239 when exact, and 2 x 150 -
    // 1 = 299 with the pause at full strength included.
    const struct
    {
        bool exact;
        int steps;
    } blinks[] = {{true, 239}, {false, 299}};
    for (const auto& b : blinks)
    {
        button.Blink(2, b.exact);
        int steps = 0;
        // The limit ends the loop when the counter never gets to 0, and the step count then fails
        // the check.
        while (button.mBlinkCounter != 0 && steps < 1000)
        {
            button.Update();
            ++steps;
        }
        EXPECT_EQ(steps, b.steps) << b.exact;
    }

    // Period 120: up over 60 steps, 0.7 for t 60..89, down over 60 steps; a cycle of 150.
    const struct
    {
        int counter;
        float alpha;
    } pulse[] = {{150, 0.0f}, {30, 0.25f * 0.7f}, {60, 0.7f}, {89, 0.7f}, {120, 0.25f * 0.7f}, {210, 0.7f}};
    // The ramps are squared, not straight: 30 of 60 steps is half way and gives 0.5 x 0.5 x 0.7.
    // The counter wraps after 150, so 150 is dark again and 210 equals 60, at full strength.
    for (const auto& p : pulse)
    {
        button.mBlinkCounter = p.counter;
        EXPECT_FLOAT_EQ(button.SmoothBlinkAlpha(), p.alpha) << p.counter;
    }
    button.SetFadeAlpha(0.5f);
    // 75 lies on the level part of the pulse, so the result is just 0.7 x 0.5.
    button.mBlinkCounter = 75;
    EXPECT_FLOAT_EQ(button.SmoothBlinkAlpha(), 0.35f) << "scaled by the fade alpha";
    button.StopBlink();
    EXPECT_EQ(button.mBlinkCounter, 0);
}

TEST_F(GameButtons, SecondaryReleaseAndConstructionDefaults)
{
    SkelvButton button(nullptr, 1, &listener);
    EXPECT_EQ(button.mTranslateX, 0);
    EXPECT_DOUBLE_EQ(button.mOverFadeOutSpeed, 0.08);
    EXPECT_EQ(button.mFontColorStyle, 17);
    // A click count of -1 stands for the secondary button. Each release sets the flag anew, so the
    // ordinary release after it clears the flag.
    button.MouseUp(3, 3, -1);
    EXPECT_TRUE(button.mSecondaryRelease);
    button.MouseUp(3, 3, 1);
    EXPECT_FALSE(button.mSecondaryRelease);
}

// The main menu's note sequence counts the buttons a finger comes onto: entering reports the id
// without touching the highlight, and sliding off before the release presses nothing.
TEST_F(GameButtons, EnteringReportsTheButtonAndKeepsItsHighlight)
{
    Entries entries;
    SkelvButton button(nullptr, 4, &entries);
    // A value in the middle of the fade shows a change in either direction if entering were to
    // touch it.
    button.mOverFade = 0.5;
    button.mIsOver = true;
    button.MouseEnter();
    EXPECT_EQ(entries.entered, std::vector<int>{4});
    EXPECT_DOUBLE_EQ(button.mOverFade, 0.5);
    // The release is judged by mIsOver, which is set by hand here because no widget manager
    // follows the finger.
    button.mIsOver = false;
    button.MouseUp(3, 3, 1);
    EXPECT_TRUE(entries.depressed.empty()) << "released off the button";
    SkelvButton orphan(nullptr, 5, nullptr);
    orphan.MouseEnter(); // no listener: nothing to tell
}

TEST_F(GameButtons, GameButtonGlowRisesFallsAndResetsWhenPressed)
{
    SizedImage image(200, 40);
    // The last argument selects how the two looks are cut from the image. False halves the width,
    // 200 into 100, and true halves the height, 40 into 20.
    GameButton side(&image, 2, &listener, false);
    EXPECT_EQ(Rect(side.mPressedCel), (std::vector<int>{100, 0, 100, 40}));
    GameButton button(&image, 2, &listener, true);
    EXPECT_EQ(Rect(button.mNormalCel), (std::vector<int>{0, 0, 200, 20}));
    EXPECT_EQ(Rect(button.mPressedCel), (std::vector<int>{0, 20, 200, 20}));
    EXPECT_FLOAT_EQ(button.mGlow, 0.0f);
    // The direction turns in the same update that reaches an end. 100 updates therefore go exactly
    // from 0 to 0.9, and the next 100 back to 0.
    for (int i = 0; i < 100; ++i)
        button.Update();
    EXPECT_FLOAT_EQ(button.mGlow, 0.9f);
    EXPECT_FALSE(button.mGlowRising);
    for (int i = 0; i < 100; ++i)
        button.Update();
    EXPECT_FLOAT_EQ(button.mGlow, 0.0f);
    EXPECT_TRUE(button.mGlowRising);
    // The glow has to be above 0 again before the press, or the reset would not show.
    for (int i = 0; i < 30; ++i)
        button.Update();
    // Both flags are set because a finger that is down but has slid off does not hold the button.
    button.mIsDown = button.mIsOver = true;
    button.Update();
    EXPECT_FLOAT_EQ(button.mGlow, 0.0f) << "held down";
}

TEST_F(GameButtons, MakeButtonCutsThreeStackedLooks)
{
    SizedImage buttons(150, 90);
    globals.Set(&IMAGE_DLG_BUTTON3, &buttons);
    // The caller owns the button that the factory returns. The image is 90 high, so each of the
    // three looks gets 30.
    std::unique_ptr<SkelvButton> button(MakeButton(7, &listener, L"PLAY"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mComponentImage, &buttons) << "a null image means IMAGE_DLG_BUTTON3";
    EXPECT_EQ(Rect(button->GetRect()), (std::vector<int>{0, 0, 150, 30}));
    EXPECT_EQ(Rect(button->mNormalRect), (std::vector<int>{0, 0, 150, 30}));
    EXPECT_EQ(Rect(button->mOverRect), (std::vector<int>{0, 30, 150, 30}));
    EXPECT_EQ(Rect(button->mDownRect), (std::vector<int>{0, 60, 150, 30}));
    EXPECT_EQ(button->mFontColorStyle, 3);
    EXPECT_EQ(button->mLabel, L"PLAY");
    ASSERT_NE(button->mFont, nullptr);
    EXPECT_EQ(button->mFont->StringWidth(L"AB"), 20) << "a copy of the button font";

    // The factories look up the image at each call, so clearing the global is enough to make them
    // return null.
    globals.Set(&IMAGE_DLG_BUTTON3, nullptr);
    EXPECT_EQ(MakeButton(7, &listener, L"PLAY"), nullptr) << "no button on a missing image";
    EXPECT_EQ(MakeEmbeddedButton(7, &listener, nullptr, false), nullptr);
}

TEST_F(GameButtons, EmbeddedButtonCels)
{
    const struct
    {
        int w, h, cols, rows;
        bool flash;
        std::vector<int> size, down;
    } cases[] = {
        {80, 60, 1, 2, false, {80, 30}, {0, 30, 80, 30}}, // stacked
        {80, 60, 2, 1, false, {40, 60}, {40, 0, 40, 60}}, // side by side
        {80, 60, 1, 1, true, {80, 60}, {0, 0, 80, 60}},   // one cel, flashed
    };
    for (const auto& c : cases)
    {
        SizedImage image(c.w, c.h, c.cols, c.rows);
        std::unique_ptr<SkelvButton> button(MakeEmbeddedButton(1, &listener, &image, c.flash));
        ASSERT_NE(button, nullptr);
        // The button is as large as one cel: 60 / 2 = 30 high when stacked, 80 / 2 = 40 wide when
        // side by side. An image with a single cel has no pressed look to move to, so its down
        // rectangle is the whole image.
        EXPECT_EQ((std::vector<int>{button->mWidth, button->mHeight}), c.size) << c.cols << "x" << c.rows;
        EXPECT_EQ(Rect(button->mDownRect), c.down) << c.cols << "x" << c.rows;
        EXPECT_EQ(button->mPressFlash, c.flash);
        EXPECT_EQ(button->mFontColorStyle, 17);
    }
}

TEST_F(GameButtons, CheckboxStylesWidthsAndRadio)
{
    SizedImage four(120, 160);
    SizedImage three(120, 90);
    globals.Set(&IMAGE_DLG_BUTTON1, &four);
    globals.Set(&IMAGE_DLG_BUTTON2, &three);
    Checks checks;
    const std::wstring label(10, L'x'); // 100 pixels
    std::unique_ptr<SkelvCheckbox> box(MakeCheckbox2(4, &checks, label, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mWidth, 160);
    EXPECT_EQ(box->mHeight, 40);
    // Style 0 cuts its image into four looks, 160 / 4 = 40 high, and checked with the highlight is
    // the last one, at y 120.
    EXPECT_EQ(Rect(box->mCheckedOverRect), (std::vector<int>{0, 120, 120, 40}));
    std::unique_ptr<SkelvCheckbox> styled(MakeCheckbox2(4, &checks, label, 1));
    EXPECT_EQ(styled->mWidth, 130);
    // Style 1 has three looks of 90 / 3 = 30, with checked at y 60. No look is left for checked
    // with the highlight, and the width of 0 marks that.
    EXPECT_EQ(Rect(styled->mCheckedRect), (std::vector<int>{0, 60, 120, 30}));
    EXPECT_EQ(styled->mCheckedOverRect.mWidth, 0);
    EXPECT_EQ(styled->ShownLabel(), std::wstring(10, L'X')) << "the button look draws capitals";
    EXPECT_EQ(box->ShownLabel(), label) << "the check-box look draws the label as written";
    EXPECT_EQ(MakeCheckbox(4, &checks, 2), nullptr) << "only styles 0 and 1";

    std::unique_ptr<SkelvCheckbox> radio(MakeRadioButton(9, &checks, L"A", 0));
    radio->MouseDown(5, 5, 1);
    radio->MouseDown(5, 5, 1);
    EXPECT_TRUE(radio->IsChecked());
    EXPECT_EQ(checks.log, (std::vector<std::string>{"9+"})) << "a checked radio button ignores touches";
    box->MouseDown(5, 5, 1);
    box->MouseDown(5, 5, 1);
    // The plain box toggles on each touch. Both boxes write to the same log, so the radio button's
    // entry is still in front.
    EXPECT_EQ(checks.log, (std::vector<std::string>{"9+", "4+", "4-"}));
}

TEST_F(GameButtons, CheckboxHighlightFades)
{
    SizedImage image(120, 160);
    SkelvCheckbox box(&image, &image, 1, nullptr);
    box.mIsOver = true;
    for (int i = 0; i < 5; ++i)
        box.Update();
    EXPECT_DOUBLE_EQ(box.mOverFade, 1.0);
    box.mIsOver = false;
    box.MouseLeave();
    // The highlight must be left after 12 updates and gone after 13. With equal steps that puts
    // each one between 1/13 and 1/12 of the full value.
    for (int i = 0; i < 12; ++i)
        box.Update();
    EXPECT_GT(box.mOverFade, 0.0);
    box.Update();
    EXPECT_DOUBLE_EQ(box.mOverFade, 0.0) << "13 steps from full";
}

TEST_F(GameButtons, SliderBarRunsFromHalfTheOrb)
{
    SizedImage orb(20, 20);
    SizedImage bar(200, 10);
    globals.Set(&IMAGE_DLG_SLIDERORB, &orb);
    globals.Set(&IMAGE_DLG_SLIDERHILIGHT, &bar);
    // The images must be in the globals before this, because the slider takes its thumb image
    // while it is being built.
    SkelvSlider slider(L"Music", 3, nullptr);
    EXPECT_FALSE(slider.mClip);
    EXPECT_EQ(slider.mThumbImage, &orb);
    const struct
    {
        double value;
        int width;
    } cases[] = {{0.0, 10}, {0.5, 100}, {1.0, 190}};
    // The bar is filled up to the middle of the orb. The orb is 20 wide on a bar of 200, so it
    // travels 180, and the width is 10 + 180 x value: 10, 100 and 190.
    for (const auto& c : cases)
    {
        slider.SetValue(c.value);
        EXPECT_EQ(slider.FilledWidth(), c.width) << c.value;
    }
}

TEST_F(GameButtons, SimpleButtonIsSizedToItsImage)
{
    SizedImage image(50, 30);
    // The last two numbers are added to the image size: 50 + 6 wide and 30 + 4 high.
    std::unique_ptr<SimpleButton> button(MakeSimpleButton(1, &listener, &image, 6, 4));
    EXPECT_EQ((std::vector<int>{button->mWidth, button->mHeight}), (std::vector<int>{56, 34}));
    EXPECT_EQ(button->mTint, 0xFFFF00);
    EXPECT_EQ(button->mDownTint, 0x88FF88);
    EXPECT_TRUE(button->mWantsFinger);
}
