#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

class Graphics;
class Image;

// Draws the image stretched horizontally into dest: its left and right parts as they are, its one
// middle pixel column stretched between them, centred vertically at the image's own height.
void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& dest);
// The same: caps at both ends, the one middle pixel column stretched.
void DrawHorizontalStretchableImage(Graphics* g, Image* image, const TRect<int>& dest);
// Turned by a quarter: top and bottom caps, the one middle pixel row stretched, centred across.
void DrawVerticalStretchableImage(Graphics* g, Image* image, const TRect<int>& dest);

} // namespace Vask
