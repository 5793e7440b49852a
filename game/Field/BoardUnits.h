#pragma once

#include "game/Field/FieldView.h"

namespace Vask
{

// The play field is 600 units high; a length in units becomes display pixels on a board picture
// boardHeight pixels high by x boardHeight / 600, the product in float and the division in double.
inline double LevelToPixelsF(float units, int boardHeight)
{
    return static_cast<double>(units * static_cast<float>(boardHeight)) / 600.0;
}

// The same, truncated toward zero.
inline int LevelToPixels(float units, int boardHeight)
{
    return static_cast<int>(LevelToPixelsF(units, boardHeight));
}

// The same at the height of the board showing the field (FieldView::BoardHeight).
inline double LevelToPixelsF(float units)
{
    return LevelToPixelsF(units, FieldView::BoardHeight());
}
inline int LevelToPixels(float units)
{
    return LevelToPixels(units, FieldView::BoardHeight());
}

} // namespace Vask
