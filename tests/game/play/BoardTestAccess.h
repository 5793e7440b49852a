#pragma once

#include "game/play/Board.h"

#include <memory>

namespace Vask
{

// The tests' one way to the board's private fields, to set a game up and read its state:
// Of(board) hands out the board's fields as it was handed in (a reference for a reference, a
// pointer for a pointer, null for null).
struct BoardTestAccess
{
    static BoardFields& Of(Board& board) { return board; }
    static const BoardFields& Of(const Board& board) { return board; }
    static BoardFields* Of(Board* board) { return board; }
    static const BoardFields* Of(const Board* board) { return board; }
    static BoardFields* Of(const std::unique_ptr<Board>& board) { return board.get(); }
};

} // namespace Vask
