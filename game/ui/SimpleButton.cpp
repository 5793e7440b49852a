/*
 * Draws one image in a tint worked out afresh from mIsDown and mIsOver at each Draw. The mouse
 * handlers therefore mark the button dirty once the base class has dealt with the event.
 */
#include "game/ui/SimpleButton.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Vask
{

SimpleButton::SimpleButton(Image* image, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mImage(image), mTint(0xFFFF00), mOverTint(0x88FF88), mDownTint(0x88FF88)
{
    mWantsFinger = true;
}

void SimpleButton::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    int x = (mWidth - mImage->GetWidth()) / 2;
    int y = (mHeight - mImage->GetHeight()) / 2;
    int tint = mTint;
    // A button still held after the finger slid off fails both tests and gets the plain tint,
    // unmoved.
    if (mIsDown && mIsOver)
    {
        tint = mDownTint;
        ++x;
        ++y;
    }
    else if (mIsOver)
    {
        tint = mOverTint;
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(tint));
    g->DrawImage(mImage, x, y);
    // Switched off again so that images drawn later through g are not tinted.
    g->SetColorizeImages(false);
}

void SimpleButton::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirty();
}

void SimpleButton::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirty();
}

void SimpleButton::MouseDown(int x, int y, int button, int clickCount)
{
    ButtonWidget::MouseDown(x, y, button, clickCount);
    MarkDirty();
}

void SimpleButton::MouseUp(int x, int y, int button, int clickCount)
{
    ButtonWidget::MouseUp(x, y, button, clickCount);
    MarkDirty();
}

} // namespace Vask
