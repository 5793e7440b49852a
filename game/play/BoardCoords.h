#pragma once

namespace Vask
{

// A position less the current board's field corner; unchanged without a board.
int ScreenToBoardX(int x);
int ScreenToBoardY(int y);
// The last finger position in field coordinates: the widget manager's screen position, taken
// to the board's own pixels, scaled to board units and less the field corner. Without a board
// only the scaling applies.
int MouseToBoardX();
int MouseToBoardY();

} // namespace Vask
