#pragma once

#include "framework/graphics/TRect.h"

#include <cstdint>
#include <vector>

namespace Vask
{

// Disjoint rectangles of a width x height alpha map (rows top-down) that together hold every pixel
// within margin pixels of one whose alpha is above zero. They are made of tile x tile squares: kept
// squares joined along each row of squares, rows with the same runs joined into one rectangle.
// Drawing only these parts of an image leaves the picture as the whole image draws it.
std::vector<TRect<int>> VisibleRects(const std::vector<uint8_t>& alpha, int width, int height, int tile,
                                     int margin);

} // namespace Vask
