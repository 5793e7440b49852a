#include "game/SlotMachineDialog.h"

namespace Vask
{

void SlotMachineDialog::Init(Ball* ball, PhysObj* rir)
{
    mBall = ball;
    mRir = rir;
}

} // namespace Vask
