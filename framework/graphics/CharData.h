#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include <cstdint>

namespace Vask
{

// One character of a font layer: where its glyph lies in the layer image and how it is placed.
class CharData
{
  public:
    CharData() = default;
    CharData(const CharData&) = default;
    CharData& operator=(const CharData&) = default;

    uint16_t mChar = 0;
    TRect<int> mImageRect; // source rectangle in the layer image
    TPoint<int> mOffset;   // glyph position relative to the pen and the top of the line
    int32_t mWidth = 0;    // advance
    int32_t mOrder = 0;    // drawing order within the layer, added to its base order
};

// Strict less-than by character code.
bool CompareCharData(const CharData& a, const CharData& b);

} // namespace Vask
