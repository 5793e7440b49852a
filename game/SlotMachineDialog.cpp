/*
 * Sizes the dialog to the wheel's picture; when that picture is missing, the size its base gave it
 * stays and the preferred height is 0.
 */
#include "game/SlotMachineDialog.h"

#include "framework/graphics/Image.h"
#include "game/Resources.h"

namespace Vask
{

SlotMachineDialog::SlotMachineDialog(Board* board)
    : SkelvDialog(kDialogId, false, L"", L"", L"", 0), mBoard(board)
{
    if (IMAGE_SPIN_SPINNER)
        Resize(0, 0, IMAGE_SPIN_SPINNER->GetWidth(), IMAGE_SPIN_SPINNER->GetHeight());
}

int SlotMachineDialog::GetPreferredHeight(int)
{
    return IMAGE_SPIN_SPINNER ? IMAGE_SPIN_SPINNER->GetHeight() : 0;
}

void SlotMachineDialog::Init(Ball* ball, PhysObj* rir)
{
    mBall = ball;
    mRir = rir;
}

} // namespace Vask
