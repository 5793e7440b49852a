#pragma once

#include <cstdint>

namespace Vask
{

// One entry of a font's character map: mFrom is measured and drawn as mTo.
struct CharMapping
{
    uint16_t mFrom = 0;
    uint16_t mTo = 0;
};

// Strict less-than by mFrom.
bool CompareCharMap(const CharMapping& a, const CharMapping& b);

} // namespace Vask
