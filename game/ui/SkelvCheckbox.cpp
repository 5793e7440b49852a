/*
 * A check box that fades its highlight and draws its label in one of two looks. MouseEnter and
 * MouseLeave set where mOverFade starts, Update steps it and asks for a redraw when it changes,
 * and Draw blends the faces from it. Both the checked and the unchecked face are cut from
 * mUncheckedImage, and without that image only the label is drawn.
 */
#include "game/ui/SkelvCheckbox.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameWidgets.h"

namespace Vask
{

SkelvCheckbox::SkelvCheckbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : Checkbox(uncheckedImage, checkedImage, id, listener), mFont(FONT_BUTTON), mClickSound(-1),
      mRadio(false), mLabelOffsetX(0), mLabelOffsetY(0), mStyle(0), mOverFade(0.0), mOverFadeOutSpeed(0.08),
      mOverFadeInSpeed(0.2), mFadeAlpha(1.0f)
{
}

void SkelvCheckbox::SetFadeAlpha(float alpha)
{
    mFadeAlpha = alpha;
    MarkDirty();
}

std::wstring SkelvCheckbox::ShownLabel() const
{
    return mStyle == 1 ? StringToUpper(mLabel) : mLabel;
}

void SkelvCheckbox::Update()
{
    Checkbox::Update();
    if (ButtonWidget::StepOverFade(&mOverFade, mIsDown, mIsOver, mOverFadeOutSpeed, mOverFadeInSpeed))
        MarkDirty();
}

void SkelvCheckbox::Draw(Graphics* g)
{
    const bool pressed = mIsDown && mIsOver;
    int scheme = mIsOver ? 14 : 13;
    // The button look's label is the dialog buttons' gold, brighter on the chosen one.
    if (mStyle == 1)
        scheme = mChecked || pressed || mIsOver ? 4 : 3;
    SetButtonFontColor(scheme, mFadeAlpha);

    const TRect<int>& box = mChecked ? mCheckedRect : mUncheckedRect;
    const TRect<int>& over = mChecked ? mCheckedOverRect : mUncheckedOverRect;
    const TRect<int> dest(0, 0, mWidth, mHeight);
    if (mUncheckedImage != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(mFadeAlpha * 255)));
        // The over face is laid on the plain one at the highlight's share of the fade alpha: 0.4
        // at a fade alpha of 0.5 gives 51. An over rectangle narrower than 1 counts as absent.
        if (mOverFade > 0.0 && over.mWidth >= 1)
        {
            if (mOverFade < 1.0)
                g->DrawImageBox(dest, box, mUncheckedImage);
            g->SetColor(Color(255, 255, 255, int(mOverFade * 255 * mFadeAlpha)));
            g->DrawImageBox(dest, over, mUncheckedImage);
        }
        else
        {
            // With no fade under way the over face appears at full strength as soon as the finger
            // is on the box.
            g->DrawImageBox(dest, mIsOver && over.mWidth >= 1 ? over : box, mUncheckedImage);
        }
        g->SetColorizeImages(false);
    }

    if (mFont == nullptr)
        return;
    g->SetFont(mFont);
    g->SetColor(Color(0xFFFFFF));
    const std::wstring label = ShownLabel();
    int x = (mWidth - mFont->StringWidth(label)) / 2;
    x += mStyle == 1 ? mLabelOffsetX : SKELV_BUTTON_POS_X;
    // mLabelLeft replaces the centred position, including the shift by SKELV_BUTTON_POS_X.
    if (mStyle == 0 && mLabelLeft >= 0)
        x = mLabelLeft;
    // y is the baseline: height 40, font height 20 and ascent 15 give 25.
    const int y = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent() + mLabelOffsetY;
    g->DrawString(label, x, y);
}

void SkelvCheckbox::MouseEnter()
{
    // A fade-in speed of 0 means no fade: clearing what is left of a fade-out lets Draw show the
    // full over face at once.
    if (mOverFadeInSpeed == 0.0 && mOverFade > 0.0)
        mOverFade = 0.0;
    MarkDirty();
}

void SkelvCheckbox::MouseLeave()
{
    // A fade-out needs a value to fall from, so it starts at 1 when none is set; a highlight only
    // partly faded in falls from where it stands.
    if (mOverFadeOutSpeed == 0.0)
        mOverFade = 0.0;
    else if (mOverFade == 0.0)
        mOverFade = 1.0;
    MarkDirty();
}

void SkelvCheckbox::MouseDown(int x, int y, int clickCount)
{
    // The press never reaches the base class, so touching the chosen radio button can't uncheck
    // it.
    if (mRadio && mChecked)
        return;
    Checkbox::MouseDown(x, y, clickCount);
}

void SkelvCheckbox::MouseUp(int x, int y, int clickCount)
{
    Checkbox::MouseUp(x, y, clickCount);
    MarkDirty();
}

} // namespace Vask
