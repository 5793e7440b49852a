#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

class DDImage;
class Image;

// A new off-screen image (owned by the caller) holding the part of source inside rect, in the
// source's pixel format. Draws, so a GL context must be current; takes GraphicsCritSect.
DDImage* CopyImage(Image* source, const TRect<int>& rect);
DDImage* CopyImage(Image* source);

} // namespace Vask
