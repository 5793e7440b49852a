/*
 * Turns finger events into listener calls and redraw requests, and draws the button from the state
 * those events leave behind. The base Widget handler runs first in each event, followed by the
 * listener call and any redraw request. Update advances mOverFade step by step, and Draw reads it
 * with mIsOver, mIsDown and mDisabled to choose a picture and label colour. The listener is called
 * unchecked, so it must be non-null before events arrive.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonListener.h"

#include <algorithm>

namespace Vask
{

int gButtonWidgetColors[6][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mId(id), mLabelAlign(0), mFont(nullptr), mNormalImage(nullptr), mOverImage(nullptr),
      mDownImage(nullptr), mDisabledImage(nullptr), mDrawInverted(false), mNoDraw(false), mNoFrame(false),
      mListener(listener), mOverFade(0.0), mOverFadeOutSpeed(0.0), mOverFadeInSpeed(0.0)
{
    SetColors(gButtonWidgetColors, 6);
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    mFont = font != nullptr ? font->Duplicate() : nullptr;
}

bool ButtonWidget::IsButtonDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

bool ButtonWidget::HaveButtonImage(Image* image, const TRect<int>& rect) const
{
    return image != nullptr || rect.mWidth != 0;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y)
{
    if (rect.mWidth != 0)
        g->DrawImage(mNormalImage, x, y, rect);
    else if (image != nullptr)
        g->DrawImage(image, x, y);
}

void ButtonWidget::LabelPosition(int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (mFont == nullptr)
        return;
    const int width = mFont->StringWidth(ShownLabel());
    if (mLabelAlign == 0)
        *x = (mWidth - width) / 2;
    else if (mLabelAlign == 1)
        *x = mWidth - width;
    // Offsets the baseline for the ascent less a sixth of it: height 40 and ascent 12 give (40 +
    // 12 - 2 - 1) / 2 = 24.
    const int ascent = mFont->GetAscent();
    *y = (mHeight + ascent - ascent / 6 - 1) / 2;
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    // An exclusive or: with mDrawInverted set, an untouched button looks pressed and a held one
    // released.
    const bool pressed = IsButtonDown() != mDrawInverted;
    const int w = mWidth;
    const int h = mHeight;
    int lx = 0, ly = 0;
    LabelPosition(&lx, &ly);
    const std::wstring label = ShownLabel();
    g->SetFont(mFont);
    auto fill = [g](const Color& colour, int x, int y, int fw, int fh)
    {
        g->SetColor(colour);
        g->FillRect(x, y, fw, fh);
    };
    if (mNormalImage == nullptr && mDownImage == nullptr)
    {
        if (!mNoFrame)
            fill(GetColor(5), 0, 0, w, h);
        if (!pressed)
        {
            if (!mNoFrame)
            {
                // The light edges stop one pixel short, so the dark bottom and right edges own the
                // shared corners.
                fill(GetColor(3), 0, 0, w - 1, 1);
                fill(GetColor(3), 0, 0, 1, h - 1);
                fill(GetColor(2), 0, h - 1, w, 1);
                fill(GetColor(2), w - 1, 0, 1, h);
                fill(GetColor(4), 1, h - 2, w - 2, 1);
                fill(GetColor(4), w - 2, 1, 1, h - 2);
            }
            g->SetColor(GetColor(mIsOver ? 1 : 0));
            g->DrawString(label, lx, ly);
        }
        else
        {
            if (!mNoFrame)
            {
                fill(GetColor(2), 0, 0, w - 1, 1);
                fill(GetColor(2), 0, 0, 1, h - 1);
                fill(GetColor(3), 0, h - 1, w, 1);
                fill(GetColor(3), w - 1, 0, 1, h);
                fill(GetColor(4), 1, 1, w - 3, 1);
                fill(GetColor(4), 1, 1, 1, h - 3);
            }
            g->SetColor(GetColor(mIsOver ? 1 : 0));
            g->DrawString(label, lx + 1, ly + 1);
        }
        return;
    }
    if (!pressed)
    {
        if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect))
        {
            DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
        }
        else if (mOverFade > 0.0 && HasOverState())
        {
            // The normal picture lies beneath only while the highlight is partly transparent; a
            // fade of 0.5 draws the over picture at alpha 127.
            if (HaveButtonImage(mNormalImage, mNormalRect) && mOverFade < 1.0)
                DrawButtonImage(g, mNormalImage, mNormalRect, 0, 0);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, int(mOverFade * 255)));
            DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
            // Left on, colorizing would carry over to later image draws through the same Graphics.
            g->SetColorizeImages(false);
        }
        else if ((mIsOver || mIsDown) && HasOverState())
        {
            // Also reached when a held finger slides off: mIsDown keeps the highlight although
            // IsButtonDown is false.
            DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        }
        else if (HaveButtonImage(mNormalImage, mNormalRect))
        {
            DrawButtonImage(g, mNormalImage, mNormalRect, 0, 0);
        }
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        g->DrawString(label, lx, ly);
        return;
    }
    if (HaveButtonImage(mDownImage, mDownRect))
        DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    else if (HasOverState())
        DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    else
        DrawButtonImage(g, mNormalImage, mNormalRect, 1, 1);
    g->SetColor(GetColor(1));
    g->DrawString(label, lx + 1, ly + 1);
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(mDisabledImage, mDisabledRect))
        MarkDirty();
}

bool ButtonWidget::NeedsHoverRedraw()
{
    // Being held counts because the pressed look depends on mIsOver. The default rows 0 and 1 are
    // equal, so a plain button that is not held skips the redraw.
    return mIsDown || HasOverState() || !(GetColor(0) == GetColor(1));
}

void ButtonWidget::MouseEnter()
{
    Widget::MouseEnter();
    // Without a fade-in speed, a leftover fade-out is dropped so that Draw shows the highlight in
    // full at once.
    if (mOverFadeInSpeed == 0.0 && mOverFade > 0.0)
        mOverFade = 0.0;
    if (NeedsHoverRedraw())
        MarkDirty();
    mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    Widget::MouseLeave();
    // Without a fade-out speed the highlight goes at once. With one, a fade of 0 starts from 1,
    // since an unfaded highlight is shown at full strength; a partial fade continues from its
    // value.
    if (mOverFadeOutSpeed == 0.0 && mOverFade > 0.0)
        mOverFade = 0.0;
    else if (mOverFadeOutSpeed > 0.0 && mOverFade == 0.0)
        mOverFade = 1.0;
    if (NeedsHoverRedraw())
        MarkDirty();
    mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    Widget::MouseMove(x, y);
    mListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // MarkDirty follows, so the listener must not destroy the button during this call.
    mListener->ButtonPress(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int x, int y, int button, int clickCount)
{
    Widget::MouseUp(x, y, button, clickCount);
    // Releasing after sliding off is no click, so the listener hears nothing.
    if (mIsOver)
        mListener->ButtonDepress(mId);
    MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver)
        mListener->ButtonDownTick(mId);
    if (StepOverFade(&mOverFade, mIsDown, mIsOver, mOverFadeOutSpeed, mOverFadeInSpeed))
        MarkDirty();
}

bool ButtonWidget::StepOverFade(double* fade, bool isDown, bool isOver, double outSpeed, double inSpeed)
{
    if (!isDown && !isOver && *fade > 0.0)
    {
        *fade = outSpeed > 0.0 ? std::max(0.0, *fade - outSpeed) : 0.0;
        return true;
    }
    if (isOver && inSpeed > 0.0 && *fade < 1.0)
    {
        *fade = std::min(1.0, *fade + inSpeed);
        return true;
    }
    return false;
}

} // namespace Vask
