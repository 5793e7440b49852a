#include "game/ui/CurrentBoard.h"

namespace Vask
{

namespace
{
Board* gBoard = nullptr; // game thread only
}

Board* GetBoard()
{
    return gBoard;
}

void SetBoard(Board* board)
{
    gBoard = board;
}

} // namespace Vask
