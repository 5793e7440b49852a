/*
 * Fills a dialog with the current level's title and story, both empty when there is no current
 * level, and clears the board's mInDialog flag when its button is released.
 */
#include "game/StageDialog.h"

#include "game/Board.h"
#include "game/LayoutConstants.h"
#include "game/LevelInfo.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{

const LevelInfo* CurLevel(Board* board)
{
    return board->mApp->GetCurLevelInfo();
}

std::wstring Title(Board* board)
{
    const LevelInfo* level = CurLevel(board);
    return level ? level->mDialogTitle : std::wstring();
}

std::wstring Story(Board* board)
{
    const LevelInfo* level = CurLevel(board);
    return level ? level->mDialogText : std::wstring();
}

} // namespace

StageDialog::StageDialog(Board* board)
    : SkelvDialog(kDialogId, false, Title(board), Story(board), board->mApp->mLoc.GetString(26, L"Ok"), 3),
      mBoard(board)
{
}

int StageDialog::GetPreferredHeight(int)
{
    return BOARD_STAGE_DIALOG_H;
}

void StageDialog::ButtonDepress(int id)
{
    // Releases during a scroll are dropped, so mInDialog stays as it is until the dialog has come
    // to rest.
    if (id != ID_YES || IsScrolling())
        return;
    // The level starts once the story is closed.
    mBoard->mInDialog = false;
    DoScrollOff(true);
}

} // namespace Vask
