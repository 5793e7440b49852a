#pragma once

#include "game/Field/LayoutConstants.h"

namespace Vask
{

// The play field is 600 units high; a length in units becomes display pixels by
// x gBoardDisplayHeight / 600, the product in float and the division in double.
inline double LevelToPixelsF(float units)
{
    return static_cast<double>(units * static_cast<float>(gBoardDisplayHeight)) / 600.0;
}

// The same, truncated toward zero.
inline int LevelToPixels(float units)
{
    return static_cast<int>(LevelToPixelsF(units));
}

} // namespace Vask
