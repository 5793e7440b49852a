#include "game/ReplayDialog.h"

namespace Vask
{

void ReplayDialog::SetMode(bool viewer, bool severalPoints, bool)
{
    mFileReplay = viewer;
    mMultiSnapshot = severalPoints;
}

} // namespace Vask
