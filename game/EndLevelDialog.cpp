/*
 * Builds the results dialog and records the level's outcome; the score list is not read.
 */
#include "game/EndLevelDialog.h"

namespace Vask
{

EndLevelDialog::EndLevelDialog(Board* board) : SkelvDialog(kDialogId, false, L"", L"", L"", 2), mBoard(board)
{
}

void EndLevelDialog::Init(EndLevelMode mode, const std::vector<HighScoreEntry>*)
{
    mEndLevelMode = mode;
}

} // namespace Vask
