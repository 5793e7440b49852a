#pragma once

namespace Vask
{

// The kind of a rir, stored as one byte.
enum RirType : int
{
    RirType_None = 0,   // not a rir
    RirType_Blue = 1,   // the ordinary rir
    RirType_Orange = 2, // the goal rir
    RirType_Purple = 3, // bonus score
    RirType_Green = 4,  // power-up
};

} // namespace Vask
