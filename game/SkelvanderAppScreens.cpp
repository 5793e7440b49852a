// Screen transitions: slides, clean-up and the main menu.
#include "framework/audio/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Board.h"
#include "game/LoadingScreen.h"
#include "game/MainMenu.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

void SkelvanderApp::CheckScrollOff(Widget* screen, WidgetScroll direction, bool remove)
{
    if (screen == nullptr)
        return;
    mWidgetMover->ScrollOff(screen, direction, remove);
    if (direction != 0)
        mScrollDirection = direction;
}

void SkelvanderApp::ScrollOn(Widget* screen)
{
    if (mScrollDirection == 0)
        return;
    mWidgetMover->ScrollOn(screen, mScrollDirection);
}

void SkelvanderApp::CleanupScreen(Widget* screen)
{
    if (screen == nullptr || mWidgetMover->WillRemove(screen))
        return;
    mWidgetMover->RemoveWidget(screen);
    mWidgetManager->RemoveWidget(screen);
    SafeDeleteWidget(screen);
}

void SkelvanderApp::CleanupScreens(bool board, bool mainMenu)
{
    if (board && mBoard != nullptr)
    {
        mBoard->NotifyRemoving();
        CleanupScreen(mBoard);
        mBoard = nullptr;
    }
    if (mainMenu && mMainMenu != nullptr)
    {
        CleanupScreen(mMainMenu);
        mMainMenu = nullptr;
    }
    auto clear = [this](auto*& slot)
    {
        CleanupScreen(slot);
        slot = nullptr;
    };
    clear(mHelpScreen);
    clear(mProgressScreen);
    clear(mLevelScreen);
    clear(mLoadingScreen);
    clear(mTrophyScreen);
    clear(mStoryScreen);
    clear(mAdventureScreen);
    clear(mTrophyRoom);
    clear(mMoreGamesScreen);
    clear(mCreditsScreen);
    clear(mUpdateAvailibleScreen);
    for (int id : {1, 35, 45, 28})
        KillDialog(id);
}

void SkelvanderApp::PlaceScreen(Widget* screen, int left)
{
    screen->Resize(left, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
    ScrollOn(screen);
}

void SkelvanderApp::ShowMainMenu()
{
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();
    StopMusic();
    ResetTwoPlayerStats();
    if (mMainMenu != nullptr)
    {
        MainMenu* menu = mMainMenu;
        mMainMenu = nullptr;
        CleanupScreens(true, true);
        mMainMenu = menu;
        PlayMenuMusic();
        mWidgetManager->SetFocus(mMainMenu);
        mMainMenu->mUpdateCnt = 0;
        return;
    }
    ShowGameCenterLogin(true);
    mScrollDirection = 3;
    // The slots are cleared by the clean-up below, which leaves the sliding screens to the mover.
    CheckScrollOff(mLoadingScreen, 1, true);
    for (Widget* screen : {mLevelScreen, mTrophyScreen, mStoryScreen, mAdventureScreen, mTrophyRoom,
                           mMoreGamesScreen, mCreditsScreen})
        CheckScrollOff(screen, 2, true);
    CheckScrollOff(mBoard, 2, true);
    CheckScrollOff(mProgressScreen, 2, true);
    CleanupScreens(true, true);
    FinishOptionsDialog(true, true);

    mMainMenu = new MainMenu(this);
    PlaceScreen(mMainMenu, 0);
    BringDialogsToFront();
    if (mPlayerInfo == nullptr)
        DoCreateUserDialog();
    CheckConditionsToRate();
}

void SkelvanderApp::DoToMenu()
{
    KillDialog(13);
    ShowMainMenu();
}

} // namespace Vask
