#include "framework/widgets/DialogButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Vask
{

int gDialogButtonColors[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage), mTranslateX(1), mTranslateY(1),
      mTextOffsetX(0), mTextOffsetY(0)
{
    mWantsFinger = true;
    SetColors(gDialogButtonColors, 6);
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (mComponentImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    if (!mLabel.empty() && mFont == nullptr)
        return;
    const bool down = IsButtonDown();
    const TRect<int> box(0, 0, mWidth, mHeight);
    if (mNormalRect.mWidth == 0)
    {
        if (down)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBox(box, mComponentImage);
    }
    else
    {
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
        {
            g->DrawImageBox(box, mDisabledRect, mComponentImage);
        }
        else if (down)
        {
            g->DrawImageBox(box, mDownRect, mComponentImage);
        }
        else if (mOverFade > 0.0)
        {
            if (mOverFade < 1.0)
                g->DrawImageBox(box, mNormalRect, mComponentImage);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, int(mOverFade * 255)));
            g->DrawImageBox(box, mOverRect, mComponentImage);
            g->SetColorizeImages(false);
        }
        else if (mIsOver)
        {
            g->DrawImageBox(box, mOverRect, mComponentImage);
        }
        else
        {
            g->DrawImageBox(box, mNormalRect, mComponentImage);
        }
        if (down)
            g->Translate(mTranslateX, mTranslateY);
    }
    if (mFont != nullptr)
    {
        g->SetFont(mFont);
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        const TPoint<int> at = LabelPosition();
        g->DrawString(ShownLabel(), at.mX, at.mY);
    }
    if (down)
        g->Translate(-mTranslateX, -mTranslateY);
}

TPoint<int> DialogButton::LabelPosition() const
{
    if (mFont == nullptr)
        return {0, 0};
    const int ascent = mFont->GetAscent();
    return {(mWidth - mFont->StringWidth(ShownLabel())) / 2 + mTextOffsetX,
            (mHeight + ascent - mFont->GetAscentPadding() - ascent / 6 - 1) / 2 + mTextOffsetY};
}

} // namespace Vask
