/*
 * Fits an image to a length by keeping both ends at their own size and stretching a single pixel
 * line between them. The horizontal and vertical versions do the same along different axes, and
 * neither scales across the other axis. A null image draws nothing.
 */
#include "framework/widgets/DrawStretchableImage.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Vask
{

void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& dest)
{
    if (image == nullptr)
        return;
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // An even width gives the spare column to the right cap: 10 splits into 4, 1 and 5.
    const int leftWidth = (iw - 1) / 2;
    const int rightWidth = iw - leftWidth - 1;
    // An image taller than dest sticks out equally above and below.
    const int y = dest.mY + (dest.mHeight - ih) / 2;
    g->DrawImage(image, dest.mX, y, TRect<int>(0, 0, leftWidth, ih));
    // At a dest width of 100 that middle column fills 91. Dest needs room for both caps, or this
    // width turns negative.
    g->DrawImage(image, TRect<int>(dest.mX + leftWidth, y, dest.mWidth - leftWidth - rightWidth, ih),
                 TRect<int>(leftWidth, 0, 1, ih));
    g->DrawImage(image, dest.mX + dest.mWidth - rightWidth, y, TRect<int>(leftWidth + 1, 0, rightWidth, ih));
}

void DrawHorizontalStretchableImage(Graphics* g, Image* image, const TRect<int>& dest)
{
    DrawStretchableImage(g, image, dest);
}

void DrawVerticalStretchableImage(Graphics* g, Image* image, const TRect<int>& dest)
{
    if (image == nullptr)
        return;
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // A height of 8 splits into 3, 1 and 4.
    const int topHeight = (ih - 1) / 2;
    const int bottomHeight = ih - topHeight - 1;
    const int x = dest.mX + (dest.mWidth - iw) / 2;
    g->DrawImage(image, x, dest.mY, TRect<int>(0, 0, iw, topHeight));
    g->DrawImage(image, TRect<int>(x, dest.mY + topHeight, iw, dest.mHeight - topHeight - bottomHeight),
                 TRect<int>(0, topHeight, iw, 1));
    g->DrawImage(image, x, dest.mY + dest.mHeight - bottomHeight,
                 TRect<int>(0, topHeight + 1, iw, bottomHeight));
}

} // namespace Vask
