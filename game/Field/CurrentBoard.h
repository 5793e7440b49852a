#pragma once

namespace Vask
{

class Board;

// The current board, null outside a game; the game's application sets it. Field objects only
// hand it on (the launcher a stored record builds keeps it).
Board* GetBoard();
void SetBoard(Board* board);

} // namespace Vask
