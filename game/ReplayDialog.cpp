#include "game/ReplayDialog.h"

namespace Vask
{

ReplayDialog::ReplayDialog(Board* board) : SkelvDialog(kDialogId, true, L"", L"", L"", 0), mBoard(board)
{
    // The board's overlay (its top effect and text layers) draws over the bar.
    mPriority = 0;
    mFastSlideOff = false;
    SetMode(false, false, true);
}

void ReplayDialog::SetMode(bool viewer, bool severalPoints, bool)
{
    mFileReplay = viewer;
    mMultiSnapshot = severalPoints;
}

} // namespace Vask
