// The restore point: what the application does when it enters the background, and going back
// into the saved game at the next start.

#include "framework/core/Win32Emulation.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/screens/ReplayFileDialog.h"

namespace Vask
{

// Puts the running game away when the application goes to the background and picks it up again at
// the next start. Suspend comes first, so the replay dialog is asked for before anything is
// written. RestoreGame later sets the mode and level pack again and lets CheckSaveGame load the
// board.
void SkelvanderApp::AppEnteredBackground()
{
    OutputDebugStringA("SkelvanderApp::AppEnteredBackground");
    Suspend();
    WriteRestoreInfo();
    if (mPlayerInfo != nullptr)
        mPlayerInfo->SaveDetails();
    if (mBoard != nullptr)
        mBoard->Record().SaveGame();
}

void SkelvanderApp::Suspend()
{
    if (mBoard != nullptr && mGameMode == GAMEMODE_REPLAY && mBoard->ReplayInfo().mMode &&
        !mBoard->ReplayViewer() && GetDialog(ReplayFileDialog::kDialogId) == nullptr)
        DoReplayFileDialog(false, false);
}

bool SkelvanderApp::RestoreGame()
{
    mGameMode = static_cast<GameMode>(mRestoreGameMode);
    SetLevelPack(mRestoreGameLevelPack);
    if (mPlayerInfo != nullptr &&
        (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN))
    {
        SetLevelPack(mGameMode == GAMEMODE_ADVENTURE_DUSKLEN ? 1 : 0);
        GoToLastAdventurePosition();
    }
    // CheckSaveGame also returns true when loading failed and ShowMainMenu took the board away, so
    // mBoard has to be tested as well.
    if (!CheckSaveGame(true, true) || mBoard == nullptr)
        return false;
    mBoard->SetUseCharacterColors(true);
    mBoard->Interface()->UpdateInterfaceColor();
    return true;
}

} // namespace Vask
