/*
 * Paints the scrolled content first and leaves the two edge shadows to a later overlay pass, so
 * they lie above the content. Draw asks for that pass each time it runs. DrawOverlay then clips to
 * the widget, tints the strips and puts the old clip back.
 */
#include "game/SkelvScrollWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"

namespace Vask
{

SkelvScrollWidget::SkelvScrollWidget() : mShadowColor(0x100840), mShowTopShadow(true), mShowBottomShadow(true)
{
    EnableIndicators(IMAGE_DLG_SCROLL_INDICATOR);
}

void SkelvScrollWidget::Draw(Graphics* g)
{
    ScrollWidget::Draw(g);
    DeferOverlay(0);
}

void SkelvScrollWidget::DrawOverlay(Graphics* g)
{
    const TRect<int> savedClip = g->mClipRect;
    // The overlay context is translated by the own position only: the parent's is added here too.
    const int parentX = mParent != nullptr ? mParent->mX : 0;
    const int parentY = mParent != nullptr ? mParent->mY : 0;
    // Cuts the strips off at the widget's edges, since a positive corner offset pushes each of
    // them partly outside.
    g->SetClipRect(parentX, parentY, mWidth, mHeight);
    g->SetColorizeImages(true);
    g->SetColor(Color(mShadowColor));
    Image* top = IMAGE_DLG_SCROLLSHADOW_TOP;
    Image* bottom = IMAGE_DLG_SCROLLSHADOW_BOTTOM;
    if (mShowTopShadow && top != nullptr)
    {
        g->DrawImage(top,
                     TRect<int>(parentX, parentY - SKELV_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y, mWidth,
                                top->GetHeight()),
                     TRect<int>(0, 0, top->GetWidth(), top->GetHeight()));
    }
    // With a height of 300, an image 20 high and an offset of 5, the strip starts at parentY + 285
    // and its last 5 rows are clipped.
    if (mShowBottomShadow && bottom != nullptr)
    {
        g->DrawImage(
            bottom,
            TRect<int>(parentX,
                       parentY + mHeight - bottom->GetHeight() + SKELV_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y,
                       mWidth, bottom->GetHeight()),
            TRect<int>(0, 0, bottom->GetWidth(), bottom->GetHeight()));
    }
    g->SetColorizeImages(false);
    g->mClipRect = savedClip;
}

} // namespace Vask
