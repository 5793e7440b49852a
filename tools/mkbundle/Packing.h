#pragma once

#include "tools/mkbundle/BundleModel.h"

#include <vector>

namespace Vask::Bundle
{

struct Size
{
    int w = 0;
    int h = 0;
};

struct Packing
{
    int width = 0; // powers of two
    int height = 0;
    std::vector<Rect> rects; // in the order of the items
};

// Shelf packing, tallest items first, with `pad` pixels around every item. Tries each
// power-of-two width up to 4096 and keeps the smallest power-of-two sheet. Throws
// std::runtime_error when an item is wider than the widest sheet.
Packing PackShelves(const std::vector<Size>& items, int pad);

} // namespace Vask::Bundle
