#include "game/EndLevelDialog.h"

namespace Vask
{

void EndLevelDialog::Init(EndLevelMode mode, const std::vector<HighScoreEntry>*)
{
    mEndLevelMode = mode;
}

} // namespace Vask
