// Screen transitions: slides, clean-up and every show operation but the board's.
#include "framework/app/VaskGameCenter.h"
#include "framework/audio/SoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/dialogs/RateViewController.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SkelvDialog.h"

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
        if (mBoard->Record().NeedSaveGame())
            mBoard->Record().SaveGame();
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
    // An unanswered rate prompt goes with the screens; an answered one has already left.
    if (mRateView != nullptr)
    {
        mWidgetManager->RemoveBaseModal(mRateView);
        clear(mRateView);
    }
    for (DialogId id : {DialogId::MasterSelection, DialogId::StoryPages, DialogId::LevelPackChoice,
                        DialogId::ReplayBrowser})
        KillDialog(id);
}

void SkelvanderApp::LeaveWithMainMenu(Widget* cover)
{
    for (const MovingWidget& menu : mWidgetMover->mMovingWidgets)
    {
        if (!menu.mRemoveWhenDone || dynamic_cast<MainMenu*>(menu.mWidget) == nullptr)
            continue;
        mWidgetMover->ScrollOff(cover, menu.mKind, true);
        MovingWidget* record = mWidgetMover->GetWidgetData(cover, false);
        record->mStepsLeft = menu.mStepsLeft;
        record->mTo = record->mFrom + (menu.mTo - menu.mFrom);
        return;
    }
    mWidgetManager->RemoveWidget(cover);
    SafeDeleteWidget(cover);
}

void SkelvanderApp::PlaceScreen(Widget* screen, int left, bool slide)
{
    screen->Resize(left, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
    if (slide)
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
        CleanupScreens(true, false);
        PlayMenuMusic();
        mWidgetManager->SetFocus(mMainMenu);
        mMainMenu->mUpdateCount = 0;
        return;
    }
    ShowGameCenterLogin(true);
    mScrollDirection = 3;
    // The loading screen leaves to the left as the menu comes in from the right; it keeps the
    // scenery in place meanwhile and fades the menu's in over its own.
    const bool overLoadingScreen = mLoadingScreen != nullptr;
    // The slots are cleared by the clean-up below, which leaves the sliding screens to the mover.
    CheckScrollOff(mLoadingScreen, 1, true);
    for (Widget* screen : {mLevelScreen, mTrophyScreen, mStoryScreen, mAdventureScreen, mTrophyRoom,
                           mMoreGamesScreen, mCreditsScreen})
        CheckScrollOff(screen, 2, true);
    CheckScrollOff(mBoard, 2, true);
    CheckScrollOff(mProgressScreen, 2, true);
    // An open options dialog leaves diagonally.
    if (auto* options = dynamic_cast<SkelvDialog*>(GetDialog(DialogId::Options)))
        options->mSlideStepX = 40;
    CleanupScreens(true, true);
    FinishOptionsDialog(true, true);

    mMainMenu = new MainMenu(this);
    mMainMenu->mSceneryFromBelow = overLoadingScreen && mScrollDirection == 1;
    PlaceScreen(mMainMenu, 0);
    // Only a form still open stays above the menu; one that is leaving goes under it with the board.
    if (GetDialog(DialogId::Options) != nullptr)
        BringDialogsToFront();
    if (mPlayerInfo == nullptr)
        DoCreateUserDialog();
    else if (GameCenter_IsGameCenterAvailable())
        ShowGameCenterLogin(true);
    CheckConditionsToRate();
}

void SkelvanderApp::DoToMenu()
{
    KillDialog(DialogId::DuelRules);
    ShowMainMenu();
}

Widget* SkelvanderApp::SwitchToScreen(std::initializer_list<std::pair<Widget*, WidgetScroll>> slideOff,
                                      bool mainMenu, AppScreen kind, int a, int b, int left, bool slide)
{
    for (const auto& [screen, direction] : slideOff)
        CheckScrollOff(screen, direction, true);
    CleanupScreens(true, mainMenu);
    Widget* screen = NewScreen(kind, a, b);
    PlaceScreen(screen, left, slide);
    return screen;
}

void SkelvanderApp::ShowStoryScreen(bool a, bool b)
{
    if (mPlayerInfo != nullptr)
    {
        mPlayerInfo->SetmNeedShowStory(false);
        mPlayerInfo->mDirty = true;
    }
    mStoryScreen = SwitchToScreen({{mBoard, 2}, {mMainMenu, 1}}, true, AppScreen::Story, a, b, 0);
}

Widget* SkelvanderApp::ShowProgressScreen(int closeTo)
{
    // The board is taken away without saving its game; its own dialogs leave with it.
    if (mBoard != nullptr)
        mBoard->NotifyRemoving();
    PlayMenuMusic();
    CheckScrollOff(mBoard, 2, true);
    CheckScrollOff(mMainMenu, 1, true);
    CheckScrollOff(mAdventureScreen, 1, true);
    CleanupScreen(mBoard);
    mBoard = nullptr;
    CleanupScreen(mMainMenu);
    mMainMenu = nullptr;
    CleanupScreen(mAdventureScreen);
    mAdventureScreen = nullptr;
    if (mProgressScreen == nullptr)
        mProgressScreen = SwitchToScreen({}, true, AppScreen::Progress, closeTo, 0, mDisplay.gutterWidth);
    return mProgressScreen;
}

void SkelvanderApp::EndProgressScreen()
{
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();
    ShowStoryScreen(false, false);
}

void SkelvanderApp::ShowLevelScreen(bool noSlide, bool a, bool b)
{
    PlayMenuMusic();
    if (noSlide)
        mLevelScreen = SwitchToScreen({}, true, AppScreen::Level, a, b, 0, false);
    else
        mLevelScreen = SwitchToScreen({{mBoard, 2}, {mMainMenu, 1}, {mTrophyScreen, 1}}, true,
                                      AppScreen::Level, a, b, 0);
}

void SkelvanderApp::ShowTrophyScreen(bool a)
{
    PlayMenuMusic();
    mStageMgr->ResetLastUseTimes();
    mTrophyScreen =
        SwitchToScreen({{mBoard, 2}, {mLevelScreen, 2}, {mMainMenu, 1}}, true, AppScreen::Trophy, a, 0, 0);
}

void SkelvanderApp::ShowAdventureScreen(bool a)
{
    PlayMenuMusic();
    mAdventureScreen =
        SwitchToScreen({{mMainMenu, 1}, {mTrophyRoom, 2}}, true, AppScreen::Adventure, a, 0, 0);
}

void SkelvanderApp::ShowTrophyRoom(int destination)
{
    PlayMenuMusic();
    mTrophyRoom = SwitchToScreen({{mBoard, 1}, {mAdventureScreen, 1}, {mStoryScreen, 1}}, true,
                                 AppScreen::TrophyRoom, destination, 0, mDisplay.gutterWidth);
}

// These three slide in over a main menu that stays; the credits take over from a progress
// screen in place.
void SkelvanderApp::ShowCreditsScreen()
{
    mCreditsScreen = SwitchToScreen({{mProgressScreen, 0}}, false, AppScreen::Credits, 0, 0, 0);
}

void SkelvanderApp::ShowMoreGamesScreen()
{
    mMoreGamesScreen = SwitchToScreen({}, false, AppScreen::MoreGames, 0, 0, 0);
}

void SkelvanderApp::ShowUpdateAvailibleScreen()
{
    // Sized to the whole display like the more-games screen: placed at the gutter, a screen as
    // wide as the display would run past its right edge.
    mUpdateAvailibleScreen = SwitchToScreen({}, false, AppScreen::UpdateAvailible, 0, 0, 0);
}

void SkelvanderApp::ShowHelpScreen(bool returnToBoard, bool)
{
    if (mHelpScreen != nullptr)
        return;
    if (mPlayerInfo != nullptr)
        SetColorblind(mPlayerInfo->mColorblind);
    if (!mResourceManager->IsGroupLoaded("Help"))
    {
        // A group that failed to load has nothing to extract: its error is reported once.
        if (!mResourceManager->LoadResources("Help"))
            ShowResourceError(true);
        else if (!ExtractHelpResources(mResourceManager, true))
            ShowResourceError(true);
    }
    // Nothing slides off: the help screen covers the screen below it, entering from the right.
    mScrollDirection = 1;
    mHelpScreen = NewScreen(AppScreen::Help, 0, 0);
    mHelpFromGame = returnToBoard;
    PlaceScreen(mHelpScreen, 0);
}

void SkelvanderApp::EndHelpScreen()
{
    if (mBoard != nullptr)
        mBoard->mVisible = true;
    if (mMainMenu != nullptr)
    {
        mMainMenu->mVisible = true;
        mWidgetManager->SetFocus(mMainMenu);
    }
    if (mHelpFromGame)
    {
        ShowBoard(true, true, false);
        return;
    }
    if (auto* dialog = dynamic_cast<Dialog*>(mHelpScreen))
        KillDialog(dialog);
    CleanupScreen(mHelpScreen);
    mHelpScreen = nullptr;
}

} // namespace Vask
