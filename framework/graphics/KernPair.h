#pragma once

#include <cstdint>

namespace Vask
{

// A kerning pair of a font layer.
struct KernPair
{
    uint32_t mKey = 0;   // (earlier character << 16) | later character, both 16-bit codes
    int16_t mOffset = 0; // added to the later character's advance when it follows the earlier

    static uint32_t MakeKey(wchar_t earlier, wchar_t later)
    {
        return (uint32_t(earlier) & 0xFFFF) << 16 | (uint32_t(later) & 0xFFFF);
    }
};

// Strict less-than by key, unsigned.
bool CompareKerningPairs(const KernPair& a, const KernPair& b);

} // namespace Vask
