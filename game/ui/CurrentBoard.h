#pragma once

namespace Vask
{

class Board;

// The current board, null outside a game; the game's application sets it.
Board* GetBoard();
void SetBoard(Board* board);

} // namespace Vask
