/*
 * Draws a slider in layers: the plate, the centred label, the filled part of the bar, then the
 * base class's orb on top. The bar is cut to FilledWidth, which follows mValue. A disabled slider
 * is tinted grey, and the tint has to last until the orb is drawn.
 */
#include "game/ui/SkelvSlider.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameWidgets.h"

#include <algorithm>

namespace Vask
{

SkelvSlider::SkelvSlider(const std::wstring& label, int id, SliderListener* listener)
    : Slider(nullptr, IMAGE_DLG_SLIDERORB, id, listener), mLabel(label)
{
    mClip = false;
}

int SkelvSlider::FilledWidth() const
{
    if (IMAGE_DLG_SLIDERHILIGHT == nullptr)
        return 0;
    const int hw = mThumbImage != nullptr ? mThumbImage->GetWidth() / 2 : 0;
    const int bw = IMAGE_DLG_SLIDERHILIGHT->GetWidth();
    // The value moves the fill only between half an orb from each end: with a bar of 200 and an
    // orb of 20, value 0.25 gives 180 * 0.25 + 10 = 55.
    return std::clamp(int((bw - 2 * hw) * mValue + hw), 0, bw);
}

void SkelvSlider::Draw(Graphics* g)
{
    static const Color kDisabled(100, 100, 100);
    const int x0 = SKELV_BUTTON_SLIDER_X;
    const int y0 = SKELV_BUTTON_SLIDER_Y;
    if (mDisabled)
    {
        g->SetColorizeImages(true);
        g->SetColor(kDisabled);
    }
    if (IMAGE_DLG_SLIDER != nullptr)
        g->DrawImage(IMAGE_DLG_SLIDER, x0, y0);
    if (FONT_BUTTON != nullptr)
    {
        g->SetFont(FONT_BUTTON);
        g->SetColor(Color::White);
        SetButtonFontColor(13, 1.0f);
        const int plateHeight = IMAGE_DLG_SLIDER != nullptr ? IMAGE_DLG_SLIDER->GetHeight() : 0;
        const int centre = mLabelCentreX.value_or(x0 + SKELV_BUTTON_TEXT_OFFSET_X);
        const int x = centre - FONT_BUTTON->StringWidth(mLabel) / 2;
        const int y = y0 + (plateHeight - FONT_BUTTON->GetHeight()) / 2 + FONT_BUTTON->GetAscent();
        g->DrawString(mLabel, x, y);
    }
    // The label set the colour to white, so the grey is set again for the bar and the orb.
    if (mDisabled)
        g->SetColor(kDisabled);
    if (IMAGE_DLG_SLIDERHILIGHT != nullptr)
    {
        g->DrawImage(IMAGE_DLG_SLIDERHILIGHT, SKELV_BUTTON_SLIDER_OFFSET_X, SKELV_BUTTON_SLIDER_OFFSET_Y,
                     TRect<int>(0, 0, FilledWidth(), IMAGE_DLG_SLIDERHILIGHT->GetHeight()));
    }
    Slider::Draw(g);
    if (mDisabled)
        g->SetColorizeImages(false);
}

} // namespace Vask
