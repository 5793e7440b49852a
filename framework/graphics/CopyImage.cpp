/*
 * Copies part of an image by drawing it into a new one.
 */
#include "framework/graphics/CopyImage.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"

namespace Vask
{

DDImage* CopyImage(Image* source, const TRect<int>& rect)
{
    DDImage* copy = new DDImage();
    copy->Create(rect.mWidth, rect.mHeight, PixelFormat(source->mPixelFormat));
    {
        Graphics g(copy);
        // A rect at (10, 20) draws the source at (-10, -20), which puts its corner at the copy's
        // origin.
        g.DrawImage(source, -rect.mX, -rect.mY);
    }
    return copy;
}

DDImage* CopyImage(Image* source)
{
    return CopyImage(source, TRect<int>(0, 0, source->mWidth, source->mHeight));
}

} // namespace Vask
