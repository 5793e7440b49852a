/*
 * A button whose looks all come from DialogButton::Draw, run with temporarily changed state. Blink
 * loads mBlinkCounter, Update counts it down and asks for a redraw, and Draw turns it into a pulse
 * or an on-and-off blink. While the button is held or under the finger the blink is not shown,
 * though the counter runs on.
 */
#include "game/ui/SkelvButton.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonListener.h"

#include <utility>

namespace Vask
{

namespace
{

constexpr int kNoScheme = 17;
constexpr int kPulseHold = 30; // steps the smooth pulse stays at its peak

} // namespace

SkelvButton::SkelvButton(Image* image, int id, ButtonListener* listener)
    : DialogButton(image, id, listener), mClickSound(-1), mDrawSelf(true), mBlinkCounter(0),
      mSecondaryRelease(false), mSmoothBlink(true), mBlinkPeriod(120), mPressFlash(false),
      mFontColorStyle(kNoScheme), mFadeAlpha(1.0f)
{
    mOverFadeOutSpeed = 0.08;
    mOverFadeInSpeed = 0.2;
    mTranslateX = 0;
    mTranslateY = 0;
}

std::wstring SkelvButton::ShownLabel() const
{
    return StringToUpper(mLabel);
}

void SkelvButton::MouseEnter()
{
    if (mListener != nullptr)
        mListener->ButtonMouseEnter(mId);
}

void SkelvButton::Blink(int count, bool exact)
{
    // With a period of 120, a count of 3 gives 359, or 419 when not exact. In the on-and-off blink
    // 359 starts lit, while 419 starts with an unlit half period.
    mBlinkCounter = count * mBlinkPeriod - 1;
    if (!exact)
        mBlinkCounter += mBlinkPeriod / 2;
}

float SkelvButton::SmoothBlinkAlpha() const
{
    const int half = mBlinkPeriod / 2;
    const int cycle = mBlinkPeriod + kPulseHold;
    if (half <= 0 || cycle <= 0)
        return 0.0f;
    // With a period of 120 the cycle is 150: t rises to 60, holds until 90, then falls. At t 30, a
    // is 0.5, and squaring it gives an opacity of 0.175 before the fade alpha.
    const int t = mBlinkCounter % cycle;
    float a = 1.0f;
    if (t < half)
        a = float(t) / float(half);
    else if (t >= half + kPulseHold)
        a = float(cycle - t) / float(half);
    return a * a * 0.7f * mFadeAlpha;
}

void SkelvButton::Update()
{
    DialogButton::Update();
    if (mBlinkCounter != 0)
    {
        --mBlinkCounter;
        MarkDirty();
    }
}

void SkelvButton::MouseUp(int x, int y, int clickCount)
{
    // Set before the base class handles the release, so the flag is already current during that
    // call.
    mSecondaryRelease = clickCount < 0;
    DialogButton::MouseUp(x, y, clickCount);
}

void SkelvButton::DrawBlinkOn(Graphics* g)
{
    const bool over = mIsOver;
    const double fade = mOverFade;
    mIsOver = true;
    mOverFade = 0.0;
    DialogButton::Draw(g);
    mIsOver = over;
    mOverFade = fade;
}

// Lends the pulse's opacity to mOverFade and swaps the rectangles, so the base class finds the
// held-down face where it looks for the over face. Everything is put back afterwards, because
// Update goes on from the real values.
void SkelvButton::DrawPulse(Graphics* g)
{
    const bool over = mIsOver;
    const double fade = mOverFade;
    mOverFade = SmoothBlinkAlpha();
    mIsOver = false;
    std::swap(mDownRect, mOverRect);
    DialogButton::Draw(g);
    std::swap(mDownRect, mOverRect);
    mIsOver = over;
    mOverFade = fade;
}

void SkelvButton::Draw(Graphics* g)
{
    if (!mDrawSelf)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(mFadeAlpha * 255)));
    const ButtonFontColor scheme = mLabel.empty() ? mFontColorStyle : kLabelScheme;
    if (scheme != kNoScheme)
    {
        const int k = mIsDown && mIsOver ? 2 : (mIsDown || mIsOver ? 1 : 0);
        SetButtonFontColor(scheme + k, mFadeAlpha);
    }
    if (mBlinkCounter != 0 && !mIsDown && !mIsOver)
    {
        // The half period is tested before it is used as a divisor. With a period of 120, counters
        // 60 to 119 are lit and 0 to 59 are not.
        if (mSmoothBlink)
            DrawPulse(g);
        else if (mBlinkPeriod / 2 > 0 && (mBlinkCounter / (mBlinkPeriod / 2)) % 2 == 1)
            DrawBlinkOn(g);
        else
            DialogButton::Draw(g);
    }
    else
    {
        DialogButton::Draw(g);
        if (mPressFlash && mIsDown && mIsOver)
        {
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Color(0x40, 0x40, 0x40, int(mFadeAlpha * 255)));
            DialogButton::Draw(g);
            g->SetDrawMode(0);
        }
    }
    g->SetColorizeImages(false);
}

} // namespace Vask
