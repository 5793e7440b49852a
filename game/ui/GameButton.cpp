/*
 * Splits one image into two cels and, while the button is idle, pulses the pressed cel over the
 * normal one. Update alone moves the glow, by a fixed step per call, and Draw only reads it, so
 * the pulse keeps time with updates and not with drawing. Both ask IsButtonDown, and a press shows
 * the pressed cel alone.
 */
#include "game/ui/GameButton.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Vask
{

namespace
{

constexpr float kGlowPeak = 0.9f;
constexpr float kGlowStep = 0.009f;

} // namespace

GameButton::GameButton(Image* image, int id, ButtonListener* listener, bool verticalCels)
    : ButtonWidget(id, listener), mImage(image), mVerticalCels(verticalCels), mGlow(0.0f), mGlowRising(true)
{
    mWantsFinger = true;
    const int iw = image != nullptr ? image->GetWidth() : 0;
    const int ih = image != nullptr ? image->GetHeight() : 0;
    if (verticalCels)
    {
        // Halves round down: a height of 101 gives two cels of 50 and leaves the last row undrawn.
        mNormalCel = TRect<int>(0, 0, iw, ih / 2);
        mPressedCel = TRect<int>(0, ih / 2, iw, ih / 2);
    }
    else
    {
        mNormalCel = TRect<int>(0, 0, iw / 2, ih);
        mPressedCel = TRect<int>(iw / 2, 0, iw / 2, ih);
    }
}

void GameButton::Update()
{
    ButtonWidget::Update();
    if (IsButtonDown())
    {
        // A press restarts the pulse, so after release the glow climbs from 0 again.
        mGlow = 0.0f;
        mGlowRising = true;
        return;
    }
    if (mGlowRising)
    {
        mGlow += kGlowStep;
        if (mGlow >= kGlowPeak)
        {
            mGlow = kGlowPeak;
            mGlowRising = false;
        }
    }
    else
    {
        mGlow -= kGlowStep;
        if (mGlow <= 0.0f)
        {
            mGlow = 0.0f;
            mGlowRising = true;
        }
    }
}

void GameButton::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    if (IsButtonDown())
    {
        g->DrawImage(mImage, 0, 0, mPressedCel);
        return;
    }
    g->DrawImage(mImage, 0, 0, mNormalCel);
    g->SetColorizeImages(true);
    // The glow becomes the pressed cel's alpha: 0 hides it, the peak of 0.9 gives 229.
    g->SetColor(Color(255, 255, 255, int(mGlow * 255)));
    g->DrawImage(mImage, 0, 0, mPressedCel);
    g->SetColorizeImages(false);
}

} // namespace Vask
