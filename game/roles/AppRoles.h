#pragma once

#include "framework/app/VaskAppBase.h"
#include "framework/core/Buffer.h"
#include "framework/widgets/MovingWidget.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/model/DuelTally.h"
#include "game/model/GameMode.h"
#include "game/records/FloatingTextPatMgr.h"

#include <array>
#include <ctime>
#include <initializer_list>
#include <string>

namespace Vask
{

class Board;
class CharacterMgr;
class HighScoreMgr;
class Image;
class ImageMgr;
class LevelInfo;
class LoadingScreen;
class MainMenu;
class PlayerInfo;
class ProfileMgr;
class RateViewController;
class SkelvDialog;
class StageMgr;
class StatsMgr;
class TrophyMgr;
class Widget;
class WidgetMover;

// The framework's application class as the game derives from it; it adds nothing.
class VaskApp : public VaskAppBase
{
};

// Where the board, the screens and the dialogs send the player: the screens, the games, the
// dialogs and their answers. The application implements it; the rooms are handed it.
class Navigation
{
  public:
    virtual ~Navigation() = default;

    // Clears every screen slot (the board and the main menu only when asked; a board saves its
    // game first when it needs to) and closes the master selection, the story pages, the pack
    // choice and the replays browser.
    virtual void CleanupScreens(bool board, bool mainMenu) = 0;
    // Slides a screen off, when there is one, and remembers a non-zero direction.
    virtual void CheckScrollOff(Widget* screen, WidgetScroll direction, bool remove) = 0;
    // Slides a screen in from the remembered direction; shows it in place for 0.
    virtual void ScrollOn(Widget* screen) = 0;
    virtual void ShowMainMenu() = 0;
    virtual void DoToMenu() = 0;
    virtual void ShowStoryScreen(bool a, bool b) = 0;
    // The progress screen: the one showing, or a new one.
    virtual Widget* ShowProgressScreen(int closeTo) = 0;
    virtual void EndProgressScreen() = 0;
    virtual void ShowLevelScreen(bool noSlide, bool a, bool b) = 0;
    virtual void ShowTrophyScreen(bool a) = 0;
    virtual void ShowAdventureScreen(bool a) = 0;
    virtual void ShowTrophyRoom(int destination) = 0;
    virtual void ShowCreditsScreen() = 0;
    virtual void ShowMoreGamesScreen() = 0;
    virtual void ShowUpdateAvailibleScreen() = 0;
    // Covers the screen below with the help screen; nothing when it is open.
    virtual void ShowHelpScreen(bool returnToBoard, bool) = 0;
    virtual void EndHelpScreen() = 0;
    // Starting games and level progression.
    // Sets the current level pack (this and the process-wide one) and the profile's stage range.
    virtual void SetLevelPack(int pack) = 0;
    // The adventure entry of the level-pack choice: mode 1 or 8; other modes do nothing.
    virtual void StartGame(int mode) = 0;
    // Starts the current profile's adventure of the mode (nothing without a profile).
    virtual void StartAdventureGame(GameMode mode) = 0;
    // Builds a new board over every screen; with reset it starts the current level, and a level
    // that fails to load leads back to the main menu with its error shown.
    virtual void ShowBoard(bool, bool reset, bool) = 0;
    // Moves the adventure by delta levels; nothing for a stage the catalogue lacks.
    virtual void IncLevel(int delta) = 0;
    // First pack: opens the story screen for a rank the menu has not shown yet, or for the
    // all-levels-aced ending not yet seen; whether it did. Never in the second pack.
    virtual bool TryShowNewTrophy() = 0;
    // Opens a game dialog through the registry (replacing one under the same id) and slides it
    // in from above; null when the registry made no game dialog.
    virtual SkelvDialog* DoDialogScroll(DialogId id, bool isModal, const std::wstring& header,
                                        const std::wstring& lines, const std::wstring& footer,
                                        int buttonMode) = 0;
    // Slides the dialog registered under id off; nothing when none is.
    virtual void DoScrollOff(DialogId id) = 0;
    // The level of the current stage and level, or null when the catalogue lacks either.
    virtual LevelInfo* GetCurLevelInfo() = 0;
    // Replays.
    // Opens the replay browser over a cleared screen; fresh starts at the newest replay, else
    // where the last Play left the list.
    virtual void DoReplayFileDialog(bool, bool fresh) = 0;
    // The main menu's replays: the replays tip when it is due, else the browser at once.
    virtual void ViewReplaysWithTip() = 0;
    // Shows the replay file named by mReplayFileName in a board in replay mode.
    virtual void ShowReplay(bool closeDialogs) = 0;
    // Reopens the restore point's saved game without asking; whether a board is open after it.
    virtual bool RestoreGame() = 0;
    // Asks before leaving a game only while the profile has confirmed fewer than three times.
    virtual void DoConfirmMainMenuDialog() = 0;
    // y below 1: centred over an options dialog, else slid down to that y.
    virtual void DoConfirmRestartLevelDialog(int y) = 0;
    virtual void DoConfirmNewChallengeDialog() = 0;
    virtual void FinishConfirmNewChallengeDialog(bool yes) = 0;
    // Asked by the main menu before an adventure the profile has just completed starts anew.
    virtual void DoConfirmRestartAdventureDialog() = 0;
    // Opens the options dialog over the menu or the board, holding one pause of the board.
    virtual void DoOptionsDialog() = 0;
    // Closes the options dialog (applying its check boxes when asked) and gives the pause back;
    // nothing at all when none is open.
    virtual void FinishOptionsDialog(bool apply, bool slide) = 0;
    // Profiles.
    // The name entry for a new profile (DialogId::CreateProfile), centred.
    virtual void DoCreateUserDialog() = 0;
    virtual void DoUserDialog() = 0;
    virtual void FinishUserDialog(bool yes) = 0;
    virtual void DoConfirmDeleteUserDialog(const std::string& name) = 0;
    // The name entry for a rename (DialogId::RenameProfile), prefilled with the name, 10 pixels below the
    // top.
    virtual void DoRenameUserDialog(const std::string& name) = 0;
    // Saved games. A valid saved game of the current mode and pack is offered in the continue
    // question, or resumed at once (resumeAtOnce, or an adventure before its first shot or
    // without ask); false when there is none, and the caller starts the mode anew.
    virtual bool CheckSaveGame(bool ask, bool resumeAtOnce) = 0;
    // Erases the saved game, then loads it onto a new board or starts the mode anew.
    virtual void FinishContinueDialog(bool continueGame) = 0;
    // The level-pack choice (DialogId::LevelPackChoice) for the type (a GameSelectDialogType), slid in by the
    // mover.
    virtual void ShowGameSelectDialog(int type) = 0;
    // Slides the level-pack choice off and shows the main menu anew; nothing when it is not open.
    virtual void FinishGameSelectDialog() = 0;
    // A closed dialog still drawn over the main menu: when the menu is sliding off for good it
    // leaves beside it, step for step, else it is removed and deleted now.
    virtual void LeaveWithMainMenu(Widget* cover) = 0;
    // The rate prompt: arms the main menu's invitation when it is due, and opens the prompt.
    virtual void CheckConditionsToRate() = 0;
    virtual void ShowRateView() = 0;
};

// The music and the resource groups the screens load and drop.
class AppMedia
{
  public:
    virtual ~AppMedia() = default;

    virtual void MakeFeverStars() = 0;
    virtual void ResumeAudioSFX() = 0;
    virtual void PlayMusic(int track, bool loop) = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void PlayLevelMusicTrack() = 0;
    virtual void PlayVictoryTrack() = 0;
    virtual void PlayChallengeTrack() = 0;
    virtual void SetMusicIntensityIncreasePending(int level) = 0;
    // Resource groups by screen.
    virtual void LoadGameResources() = 0;
    virtual void UnloadGameResources() = 0;
    virtual void LoadMainMenuResources() = 0;
    virtual void UnloadMainMenuResources() = 0;
    virtual void LoadQuickplayResources() = 0;
    virtual void UnloadQuickplayResources() = 0;
    virtual void LoadCharSelectResources() = 0;
    virtual void UnloadCharSelectResources() = 0;
    virtual void UnloadLoadingBarResources() = 0;
    virtual void UnloadGroups(std::initializer_list<const char*> groups) = 0;
};

// Records kept outside the session: achievements and replay files.
class AppStore
{
  public:
    virtual ~AppStore() = default;

    // Rewrites a replay file's caption, keeping its time and every snapshot; false when the file
    // can't be read, is older than the counted layout, or can't be written.
    virtual bool ChangeReplayCaption(const std::string& path, const std::wstring& caption) = 0;
    // Reports the current profile's awards as complete.
    virtual void SyncGameCenterAchievements() = 0;
};

// The session the rooms read and write: the current game, where the pickers stood, the screens
// that are open and the application-wide managers (owned by the application).
class GameSession
{
  public:
    static int mGameLevelPack; // the current level pack, 0 or 1

    bool mLoadGroupsOnDemand = true;
    std::tm mLaunchTime{};
    bool mEveningStart = false;
    bool mShowAcedStory = false;
    int mLevelListOffset[2] = {0, 0};
    // The level grid's place in the picker's pane when a level was last started from a picker;
    // a negative x had the second pack's column in view.
    int mLevelScreenScrollX = 0;
    int mLevelScreenScrollY = 0;
    // The challenge grid's y in its pane when a challenge was last started; 0 or negative.
    int mTrophyScreenScrollY = 0;
    int mTrophyListOffset = 0;
    int mReplayListOffset = 0;
    int mReplayListSelection = -1;
    Buffer mSaveGameBuffer;
    WidgetScroll mScrollDirection = WidgetScroll(0);
    RateViewController* mRateView = nullptr; // the prompt on screen, null once answered
    bool mGameCenterLoginOffered = false;    // the sign-in was considered in this run
    GameMode mGameMode = GAMEMODE_NONE;      // mode of the current or last game
    int mCurStage = 0;
    int mCurLevel = 0;
    int mCurTrophyId = 0;
    int mMaxStage = 1;
    int mMaxLevel = 5;
    bool mHelpFromGame = false;
    int mCurMusicTrack = -1; // the playing music track, -1 none
    double mFeverVolume = 0.85;
    int mNextReplayId = 1000;
    int mRestoreLocation = 0;
    int mRestoreGameMode = 0;
    int mRestoreGameLevelPack = 0;
    std::string mReplayFileName;
    Board* mBoard = nullptr; // the play screen of the current game
    // The top-level screens, at most one of each.
    Widget* mHelpScreen = nullptr;
    Widget* mLevelScreen = nullptr;
    LoadingScreen* mLoadingScreen = nullptr;
    MainMenu* mMainMenu = nullptr;
    Widget* mTrophyScreen = nullptr;
    Widget* mStoryScreen = nullptr;
    Widget* mProgressScreen = nullptr;
    Widget* mAdventureScreen = nullptr;
    Widget* mTrophyRoom = nullptr;
    Widget* mMoreGamesScreen = nullptr;
    Widget* mUpdateAvailibleScreen = nullptr;
    Widget* mCreditsScreen = nullptr;
    std::array<Image*, 12> mFeverStars{};
    CharacterMgr* mCharacterMgr = nullptr;
    HighScoreMgr* mHighScoreMgr = nullptr;
    ImageMgr* mImageMgr = nullptr;
    ProfileMgr* mProfileMgr = nullptr;
    StageMgr* mStageMgr = nullptr;
    StatsMgr* mStatsMgr = nullptr;
    StatsMgr* mCheatStatsMgr = nullptr;
    TrophyMgr* mTrophyMgr = nullptr;
    WidgetMover* mWidgetMover = nullptr;
    // Localises floating texts; the board's text metrics use it.
    FloatingTextPatMgr mFloatingTextPatMgr;
    PlayerInfo* mPlayerInfo = nullptr; // the current profile, owned by mProfileMgr
    DuelTally mDuelTally;
    int mFirstLaunchTime[4] = {0, 0, 0, 0}; // hour, day of the year, month, years since 1900
    bool mFirstLaunchDayPassed = false;
    bool mMenuMusicPlaying = false;

    ImageMgr* GetImageMgr() { return mImageMgr; }
    int GetCurLevel() const { return 5 * mCurStage + mCurLevel; }
    // The highest master the player may meet.
    int GetMaxUnlockedCharacter() const { return 20; }
};

// What the board, the screens and the dialogs are handed: the framework's application with the
// game's roles. The game's application object implements it.
class AppRoles : public VaskApp, public Navigation, public AppMedia, public AppStore, public GameSession
{
  public:
    // Where the layout stands on this display; set once by the application's display-class step.
    DisplayLayout mDisplay;
};

} // namespace Vask
