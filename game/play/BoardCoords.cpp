// Screen and finger positions in the current board's field coordinates.

#include "game/play/BoardCoords.h"

#include "framework/app/VaskAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/FieldView.h"
#include "game/play/Board.h"
#include "game/ui/CurrentBoard.h"

namespace Vask
{

int ScreenToBoardX(int x)
{
    Board* board = GetBoard();
    return board ? board->ScreenToBoardX(x) : x;
}

int ScreenToBoardY(int y)
{
    Board* board = GetBoard();
    return board ? board->ScreenToBoardY(y) : y;
}

namespace
{

// A screen pixel position on the board's axis in board units.
int MouseToUnits(int screen, int boardPos, int boardHeight)
{
    return static_cast<int>((screen - boardPos) * 600.0 / boardHeight);
}

// The board's picture height; the field's without a board.
int BoardHeight(const Board* board)
{
    return board ? board->Display().boardHeight : FieldView::BoardHeight();
}

WidgetManager* Manager()
{
    return gVaskAppBase ? gVaskAppBase->mWidgetManager : nullptr;
}

} // namespace

int MouseToBoardX()
{
    const WidgetManager* manager = Manager();
    const int x = manager ? manager->mLastMouseX : 0;
    Board* board = GetBoard();
    return ScreenToBoardX(MouseToUnits(x, board ? board->mX : 0, BoardHeight(board)));
}

int MouseToBoardY()
{
    const WidgetManager* manager = Manager();
    const int y = manager ? manager->mLastMouseY : 0;
    Board* board = GetBoard();
    return ScreenToBoardY(MouseToUnits(y, board ? board->mY : 0, BoardHeight(board)));
}

} // namespace Vask
