#pragma once

#include "framework/app/VaskAppBase.h"
#include "framework/core/Buffer.h"
#include "framework/widgets/MovingWidget.h"
#include "game/FloatingTextPatMgr.h"
#include "game/GameMode.h"
#include "game/GameStats.h"

#include <array>
#include <ctime>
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
class SkelvDialog;
class StageMgr;
class StatsMgr;
class StructuredData;
class TrophyMgr;
class Widget;
class WidgetMover;

// Remote and local notification callbacks; the game leaves them empty.
class NotificationListener
{
  public:
    virtual ~NotificationListener() = default;
    virtual void DidRegisterForRemoteNotifications(const std::string&) {}
    virtual void DidReceiveRemoteNotification(const StructuredData*) {}
    virtual void DidReceiveLocalNotification(const StructuredData*) {}
};

// The framework's application class as the game derives from it; it adds nothing.
class VaskApp : public VaskAppBase
{
};

// The game's application object: builds the application-wide managers, picks the layout class,
// reads the game's settings, loads the start-up groups and music, shows the loading screen, runs
// the loading thread's groups, moves between screens, and shuts everything down in order.
//
// Operations the board and the later screens call are virtual so that a test can watch them.
// Those of screens and dialogs that are not built yet answer "nothing to do" (see each one).
class SkelvanderApp : public VaskApp, public NotificationListener
{
  public:
    // Group list of the loading thread; groups 4 to 11 load there (0 to 3 by their screens).
    static constexpr int kNumLoadingGroups = 12;
    static constexpr int kFirstThreadGroup = 4;

    SkelvanderApp();
    ~SkelvanderApp() override;

    // Framework overrides.
    void Init() override;
    void InitPropertiesHook() override;
    void InitHook() override;
    void ShutdownHook() override;
    void Shutdown() override;
    void UpdateFrames() override;
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;
    void ReadFromRegistry() override;
    void WriteToRegistry() override;
    void GotFocus() override;
    void LostFocus() override;
    void DoMemoryWarning() override {}
    bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation) override;
    using VaskAppBase::GetImage;
    DDImage* GetImage(const std::string& path, bool flag) override;
    void AppEnteredBackground() override {}
    virtual void SwitchScreenMode(bool, bool, bool) {}

    // Start-up.
    void AddEnumModVals() {}
    void CheckMaxStage();
    void ShowLoadingScreen();
    // The group names of the loading thread, in order (index 5 follows mEveningStart).
    std::array<std::string, kNumLoadingGroups> LoadingGroups() const;
    void MakeFeverStars();
    void GetResourceData() {}

    // Focus.
    void PauseBoard(bool pause);
    void ResumeAudioSFX();
    // Stores the colour-blind option; false when it already had that value.
    bool SetColorblind(bool on);

    // Music.
    void LoadMusic(int track, const std::string& path);
    virtual void PlayMusic(int track, bool loop);
    virtual void PlayMenuMusic();
    void StopMusic();
    virtual void PlayLevelMusicTrack();
    void PlayVictoryTrack();
    virtual void PlayChallengeTrack();
    void UpdateMusic() {}
    void SetMusicSpeed(float) {}
    void SetMusicIntensityIncreasePending(int level);
    int GetMusicOrder(int) { return -1; }

    // Resource groups by screen.
    virtual void LoadGameResources();
    virtual void UnloadGameResources();
    virtual void LoadMainMenuResources();
    virtual void UnloadMainMenuResources();
    virtual void LoadQuickplayResources();
    virtual void UnloadQuickplayResources();
    virtual void LoadCharSelectResources();
    virtual void UnloadCharSelectResources();
    virtual void UnloadLoadingBarResources();
    // Loads a group unless it is loaded and fills its globals; failures print the manager's text.
    virtual void LoadGroup(const std::string& group);
    void UnloadGroups(std::initializer_list<const char*> groups);

    // Screen transitions.
    void CleanupScreen(Widget* screen);
    void CleanupScreens(bool board, bool mainMenu);
    void CheckScrollOff(Widget* screen, WidgetScroll direction, bool remove);
    void ScrollOn(Widget* screen);
    // Places a new full-screen widget: sized, added with the focus, slid in.
    void PlaceScreen(Widget* screen, int left);
    virtual void ShowMainMenu();
    void DoToMenu();

    // Opens a game dialog through the registry (replacing one under the same id) and slides it
    // in from above; null when the registry made no game dialog.
    virtual SkelvDialog* DoDialogScroll(int id, bool isModal, const std::wstring& header,
                                        const std::wstring& lines, const std::wstring& footer,
                                        int buttonMode);
    // The level of the current stage and level, or null when the catalogue lacks either.
    virtual LevelInfo* GetCurLevelInfo();
    // The highest master the player may meet.
    int GetMaxUnlockedCharacter() const { return 20; }

    // Restore point.
    void ReadRestoreInfo();
    void WriteRestoreInfo();
    void ResetTwoPlayerStats();
    // Reopens the restore point's game; false while there is no play screen to reopen it in.
    virtual bool RestoreGame() { return false; }

    // Operations of screens and dialogs that later work builds. Until then they do nothing and
    // answer as if nothing was open or due.
    virtual void DoOptionsDialog() {}
    virtual void FinishOptionsDialog(bool, bool) {}
    virtual void DoCreateUserDialog() {}
    virtual void DoUserDialog() {}
    virtual void DoConfirmQuitDialog() {}
    virtual void DoConfirmMainMenuDialog() {}
    virtual void DoConfirmRestartLevelDialog(int) {}
    virtual void DoConfirmNewChallengeDialog() {}
    virtual void DoConfirmRestartAdventureDialog() {}
    virtual void ShowGameSelectDialog(int) {}
    virtual void ViewReplaysWithTip() {}
    virtual void ShowReplay(bool) {}
    virtual void ShowBoard(bool, bool, bool) {}
    virtual bool CheckSaveGame(bool, bool) { return false; }
    virtual void ShowGameCenterLogin(bool) {}
    virtual void SyncGameCenterAchievements() {}
    virtual void CheckConditionsToRate() {}
    virtual void ShowRateView() {}
    virtual void BringDialogsToFront() {}
    virtual void IncLevel(int) {}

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
    int mTrophyListOffset = 0;
    int mReplayListOffset = 0;
    int mReplayListSelection = -1;
    Buffer mSaveGameBuffer;
    WidgetScroll mScrollDirection = WidgetScroll(0);
    Widget* mRateView = nullptr;
    bool mGameCenterLoginOffered = false;
    GameMode mGameMode = GAMEMODE_NONE; // mode of the current or last game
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
    // The top-level screens, at most one of each. Screens not built yet are plain widgets here.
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
    CharacterMgr* mCharacterMgr; // owned
    HighScoreMgr* mHighScoreMgr; // owned
    ImageMgr* mImageMgr;         // owned
    ProfileMgr* mProfileMgr;     // owned
    StageMgr* mStageMgr;         // owned
    StatsMgr* mStatsMgr;         // owned
    StatsMgr* mCheatStatsMgr;    // owned
    TrophyMgr* mTrophyMgr;       // owned
    WidgetMover* mWidgetMover;   // owned
    // Localises floating texts; installed for them while the application lives.
    FloatingTextPatMgr mFloatingTextPatMgr;
    PlayerInfo* mPlayerInfo = nullptr; // the current profile, owned by mProfileMgr
    int mTwoPlayerWins[2] = {0, 0};
    int mTwoPlayerFevers[2] = {0, 0};
    int mTwoPlayerPoints[2] = {0, 0};
    int mTwoPlayerWinner = -1;
    int mTwoPlayerWinStreak = 0;
    GameStats mTwoPlayerStats[2];
    int mFirstLaunchTime[4] = {0, 0, 0, 0}; // hour, day of the year, month, years since 1900
    bool mFirstLaunchDayPassed = false;
    bool mMenuMusicPlaying = false;

    ImageMgr* GetImageMgr() { return mImageMgr; }

  private:
    // Whether the bundle has the resolution folder's maps; prints the folder when it has not.
    bool HasBundle();
    // Reads the manager files in start-up order; a damaged catalogue is reported, not fatal.
    void LoadManagers();
    void ChooseProfile();
};

// Whole hours from one calendar time to another, counted as the settings do: a 365-day year.
int HoursBetweenLaunches(const int first[4], const std::tm& now);
// Puts every resource global back to its start value (fonts and images null, sounds 0), for
// when the resource manager that filled them is gone.
void ClearResourceGlobals();
// Merges the stored furthest position with the one in memory.
void MergeMaxStage(int& stage, int& level, int memoryStage, int memoryLevel);

} // namespace Vask
