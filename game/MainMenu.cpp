/*
 * Swaps the application's art over to the menu's when the menu is made, and turns a request to
 * start into the next screen for the current game mode. StartGame switches on the application's
 * mode and either calls one of its screen or dialog methods or hands a locked mode's text to
 * DoNotYet. The locks are read from the player's stage and win records, so without a player record
 * no lock applies.
 */
#include "game/MainMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/LayoutConstants.h"
#include "game/PickerCommon.h"
#include "game/PlayerInfo.h"
#include "game/Resources.h"
#include "game/SkelvCommon.h"
#include "game/SkelvDialog.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{

constexpr int kLockedDialogId = 38;
// The second pack's stages are numbered from 11: its first stage is finished at 12.
constexpr int kSecondPackDuelStage = 12;

} // namespace

MainMenu::MainMenu(SkelvanderApp* app) : mApp(app)
{
    // The game and quick play groups go first, so their art and the menu's need not be held in
    // memory together.
    mApp->UnloadGameResources();
    mApp->UnloadQuickplayResources();
    mApp->LoadMainMenuResources();
    mApp->PlayMenuMusic();
}

MainMenu::~MainMenu()
{
    // Gives back the group loaded by the constructor; the two groups dropped there are not brought
    // back here.
    mApp->UnloadMainMenuResources();
}

void MainMenu::StartGame()
{
    PlayerInfo* player = mApp->mPlayerInfo;
    switch (mApp->mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_DUSKLEN:
        // Only a player with a win on record who has just beaten the adventure is asked before a
        // restart; otherwise, also without a player record, the adventure starts at once.
        if (player != nullptr && player->GetmAdventureWinCount() > 0 && player->JustBeatAdventure())
            mApp->DoConfirmRestartAdventureDialog();
        else
            mApp->StartAdventureGame(mApp->mGameMode);
        return;
    case GAMEMODE_DUEL:
        // Refused only while both packs fall short: stage records of 0 and 11 keep duels locked,
        // while a 1 in the first or a 12 in the second is enough to open them.
        if (player != nullptr && player->mMaxStage[0] < 1 && player->mMaxStage[1] < kSecondPackDuelStage)
        {
            DoNotYet(PickerText(0x141,
                                L"^FFFF00^DUEL MODE LOCKED!^oldclr^\nThis mode lets you compete against a "
                                L"friend or the computer.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 1 "
                                L"of Adventure Mode!"),
                     -1);
            return;
        }
        [[fallthrough]];
    case GAMEMODE_QUICKPLAY:
        mApp->ShowLevelScreen(false, true, false);
        return;
    case GAMEMODE_CHALLENGE:
        // Each pack is opened by its own win count, slot 1 for pack 1 and slot 0 otherwise, so
        // beating one pack does not unlock the other's challenges.
        if (player != nullptr && SkelvanderApp::mGameLevelPack == 1 && player->mAdventureWinCount[1] < 1)
        {
            DoNotYet(PickerText(0x2D0,
                                L"^FFFF00^BORRIN DUSKLEN CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents "
                                L"60 challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\n"
                                L"Complete Borrin Dusklen Adventure Mode!"),
                     MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
            return;
        }
        if (player != nullptr && SkelvanderApp::mGameLevelPack != 1 && player->mAdventureWinCount[0] < 1)
        {
            DoNotYet(PickerText(0x2D1,
                                L"^FFFF00^BORRIN CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents 40 "
                                L"challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\n"
                                L"Complete Borrin Adventure Mode!"),
                     MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
            return;
        }
        mApp->ShowTrophyScreen(true);
        return;
    default:
        return;
    }
}

void MainMenu::DoNotYet(const std::wstring& text, int width)
{
    // The cast gives null both for no dialog and for one of another class; the adjustments below
    // are then skipped.
    auto* dialog = dynamic_cast<SkelvDialog*>(mApp->DoDialog(
        kLockedDialogId, true, PickerText(0x13F, L"Locked"), text, PickerText(0x140, L"Ok"), 3));
    if (dialog == nullptr)
        return;
    if (width >= 0)
        PositionDialog(dialog, width, false, -1);
    dialog->mFitFooterButton = true;
    dialog->DoScroll(1);
}

void MainMenu::Update()
{
    Widget::Update();
    ++mUpdateCnt;
}

void MainMenu::Draw(Graphics* g)
{
    // The picked background has no substitute: if it is null nothing is drawn, even when the other
    // one is loaded.
    Image* background = mApp->mEveningStart ? IMAGE_MM_DUSKLEN_BACKGROUND : IMAGE_MM_BACKGROUND;
    if (background == nullptr)
        return;
    // Centred in the full width of a wide display.
    g->DrawImage(background, (mWidth - background->mWidth) / 2, 0);
}

} // namespace Vask
