#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

class Graphics;
class Image;

// Draws the image stretched horizontally into dest: its left and right parts as they are, its one
// middle pixel column stretched between them, centred vertically at the image's own height.
void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& dest);

} // namespace Vask
