/*
 * Takes the application from the board, so board->mApp must already be set.
 */
#include "game/InterfaceMgr.h"

#include "game/Board.h"

namespace Vask
{

InterfaceMgr::InterfaceMgr(Board* board) : mApp(board->mApp), mBoard(board) {}

void InterfaceMgr::Clear()
{
    mScoreUpdateDelay = 0;
}

} // namespace Vask
