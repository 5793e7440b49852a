/*
 * Fills the space between the two gutters with a one-button modal dialog. Pressing the button
 * releases the board, syncs the character options and scrolls the dialog off.
 */
#include "game/CharacterDialog.h"

#include "game/Board.h"
#include "game/LayoutConstants.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

CharacterDialog::CharacterDialog(Board* board)
    : SkelvDialog(kDialogId, true, L"", L"", board->mApp->mLoc.GetString(26, L"Ok"), 3), mBoard(board)
{
    Resize(0, 0, SCREEN_WIDTH - 2 * gGutterWidth, SCREEN_HEIGHT);
}

int CharacterDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void CharacterDialog::ButtonDepress(int id)
{
    // A press during scrolling is dropped, so the choice is not handed over twice.
    if (id != ID_YES || IsScrolling())
        return;
    mBoard->mInDialog = false;
    mBoard->SyncCharacterOptions();
    DoScrollOff(true);
}

} // namespace Vask
