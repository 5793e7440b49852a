#include "game/SlotMachineDialog.h"

namespace Vask
{

SlotMachineDialog::SlotMachineDialog(Board* board)
    : SkelvDialog(kDialogId, false, L"", L"", L"", 0), mBoard(board)
{
}

void SlotMachineDialog::Init(Ball* ball, PhysObj* rir)
{
    mBall = ball;
    mRir = rir;
}

} // namespace Vask
