#pragma once

#include "framework/app/VaskAppBase.h"
#include "framework/core/Buffer.h"
#include "framework/widgets/MovingWidget.h"
#include "game/model/DialogId.h"
#include "game/model/GameMode.h"
#include "game/model/GameStats.h"
#include "game/records/FloatingTextPatMgr.h"

#include <array>
#include <ctime>
#include <string>
#include <utility>

namespace Vask
{

class Board;
class CharacterMgr;
class HighScoreMgr;
class Image;
class ImageMgr;
class Dialog;
class LevelInfo;
class LoadingScreen;
class MainMenu;
class PlayerInfo;
class ProfileMgr;
class RateViewController;
class SkelvDialog;
struct SavedGameHeader;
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
    // Suspends, writes the restore point, the profile and the game in progress.
    void AppEnteredBackground() override;
    // A replay opened from the browser goes back to the browser rather than being restored.
    void Suspend();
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
    virtual void ResumeAudioSFX();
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
    // Loads a group unless it is loaded and fills its globals; failures print the manager's text
    // and are kept for ReportResourceError.
    virtual void LoadGroup(const std::string& group);
    // Once the loading screen is gone: a group that failed to load stops the board that needs
    // it (back to the main menu) and the player is shown the error naming the resource. Called
    // every frame.
    void ReportResourceError();
    std::string mResourceErrorToReport;
    void UnloadGroups(std::initializer_list<const char*> groups);

    // Screen transitions.
    // The screens the show operations build; NewScreen is the one place that names their classes.
    enum class AppScreen
    {
        Story,           // flags: a, b of ShowStoryScreen
        Progress,        // a: where it closes to
        Level,           // a, b of ShowLevelScreen
        Trophy,          // a of ShowTrophyScreen
        Adventure,       // a of ShowAdventureScreen
        TrophyRoom,      // a: the destination
        Credits,         //
        MoreGames,       //
        UpdateAvailible, //
        Help,            //
    };
    virtual Widget* NewScreen(AppScreen kind, int a, int b);
    // Removes and deletes one screen now, unless a removing slide-off already owns it.
    void CleanupScreen(Widget* screen);
    // Clears every screen slot (the board and the main menu only when asked; a board saves its
    // game first when it needs to) and closes the dialogs 1, 35, 45 and 28.
    void CleanupScreens(bool board, bool mainMenu);
    // Slides a screen off, when there is one, and remembers a non-zero direction.
    void CheckScrollOff(Widget* screen, WidgetScroll direction, bool remove);
    // Slides a screen in from the remembered direction; shows it in place for 0.
    void ScrollOn(Widget* screen);
    // Places a new full-screen widget: sized from left, added with the focus, slid in.
    void PlaceScreen(Widget* screen, int left, bool slide = true);
    // Slides the screens off with removal, clears the slots (the main menu's when asked), and
    // builds and places the new screen.
    Widget* SwitchToScreen(std::initializer_list<std::pair<Widget*, WidgetScroll>> slideOff, bool mainMenu,
                           AppScreen kind, int a, int b, int left, bool slide = true);
    virtual void ShowMainMenu();
    void DoToMenu();
    virtual void ShowStoryScreen(bool a, bool b);
    // The progress screen: the one showing, or a new one.
    virtual Widget* ShowProgressScreen(int closeTo);
    void EndProgressScreen();
    virtual void ShowLevelScreen(bool noSlide, bool a, bool b);
    virtual void ShowTrophyScreen(bool a);
    virtual void ShowAdventureScreen(bool a);
    virtual void ShowTrophyRoom(int destination);
    virtual void ShowCreditsScreen();
    virtual void ShowMoreGamesScreen();
    virtual void ShowUpdateAvailibleScreen();
    // Covers the screen below with the help screen; nothing when it is open.
    virtual void ShowHelpScreen(bool returnToBoard, bool);
    void EndHelpScreen();

    // Starting games and level progression.
    // Sets the current level pack (this and the process-wide one) and the profile's stage range.
    void SetLevelPack(int pack);
    // The adventure entry of the level-pack choice: mode 1 or 8; other modes do nothing.
    virtual void StartGame(int mode);
    // Starts the current profile's adventure of the mode (nothing without a profile).
    virtual void StartAdventureGame(GameMode mode);
    // The profile's last position in the current pack's adventure, clamped to the catalogue.
    void GoToLastAdventurePosition();
    // Builds a new board over every screen; with reset it starts the current level, and a level
    // that fails to load leads back to the main menu with its error shown.
    virtual void ShowBoard(bool, bool reset, bool);
    // Moves the adventure by delta levels; nothing for a stage the catalogue lacks.
    virtual void IncLevel(int delta);
    int GetMaxLevel() const;
    int GetCurLevel() const { return 5 * mCurStage + mCurLevel; }
    bool OnMaxLevel() const;
    // Opens the story screen for a new rank or the aced ending; whether it did.
    bool TryShowNewTrophy();

    // Dialogs.
    Dialog* NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                      const std::wstring& footer, int buttonMode) override;
    // Opens a game dialog through the registry (replacing one under the same id) and slides it
    // in from above; null when the registry made no game dialog.
    virtual SkelvDialog* DoDialogScroll(DialogId id, bool isModal, const std::wstring& header,
                                        const std::wstring& lines, const std::wstring& footer,
                                        int buttonMode);
    // Slides the dialog registered under id off; nothing when none is.
    void DoScrollOff(DialogId id);
    // Raises the topmost options dialog above everything; nothing without one.
    virtual void BringDialogsToFront();
    // Routes a dialog's answer by its id; yes is the first button (1000).
    void DialogButtonDepress(int dialogId, int buttonId) override;
    using VaskAppBase::DialogButtonDepress;
    // 1 shuts the application down (the host leaves its loop); 3 switches the screen mode.
    void ButtonDepress(int buttonId) override;
    // The level of the current stage and level, or null when the catalogue lacks either.
    virtual LevelInfo* GetCurLevelInfo();
    // The highest master the player may meet.
    int GetMaxUnlockedCharacter() const { return 20; }

    // Replays.
    // Opens the replay browser over a cleared screen; fresh starts at the newest replay, else
    // where the last Play left the list.
    virtual void DoReplayFileDialog(bool, bool fresh);
    // The main menu's replays: the replays tip when it is due, else the browser at once.
    virtual void ViewReplaysWithTip();
    // The profile's colour-blind option, game mode 5, a fresh browser.
    void ViewReplays();
    // Whether the replays folder holds any "*.qrl*" file.
    bool DoReplaysExist();
    // Shows the replay file named by mReplayFileName in a board in replay mode.
    virtual void ShowReplay(bool closeDialogs);
    // Shows a tip (DialogId::Tip) when it is due; whether it did.
    bool DoTipDialog(int tip);
    virtual void FinishTipDialog(bool yes);
    // Rewrites a replay file's caption, keeping its time and every snapshot; false when the file
    // can't be read, is older than the counted layout, or can't be written.
    bool ChangeReplayCaption(const std::string& path, const std::wstring& caption);

    // Restore point.
    void ReadRestoreInfo();
    void WriteRestoreInfo();
    void ResetTwoPlayerStats();
    // Reopens the restore point's saved game without asking; whether a board is open after it.
    virtual bool RestoreGame();

    // Questions and the options dialog. Each Finish operation is the answer of its dialog; yes
    // is its first button.
    virtual void DoConfirmQuitDialog();
    virtual void FinishConfirmQuitDialog(bool yes);
    // Asks before leaving a game only while the profile has confirmed fewer than three times.
    virtual void DoConfirmMainMenuDialog();
    virtual void FinishConfirmMainMenuDialog(bool yes);
    // y below 1: centred over an options dialog, else slid down to that y.
    virtual void DoConfirmRestartLevelDialog(int y);
    virtual void FinishConfirmRestartLevelDialog(bool yes);
    virtual void DoConfirmNewChallengeDialog();
    virtual void FinishConfirmNewChallengeDialog(bool yes);
    // Asked by the main menu before an adventure the profile has just completed starts anew.
    virtual void DoConfirmRestartAdventureDialog();
    virtual void FinishConfirmRestartAdventureDialog(bool yes);
    // Opens the options dialog over the menu or the board, holding one pause of the board.
    virtual void DoOptionsDialog();
    // Closes the options dialog (applying its check boxes when asked) and gives the pause back;
    // nothing at all when none is open.
    virtual void FinishOptionsDialog(bool apply, bool slide);
    // The back key: the top dialog's back button, or on the board with no dialog open its menu.
    bool BackRequested() override;

    // Profiles.
    // The name entry for a new profile (DialogId::CreateProfile), centred.
    virtual void DoCreateUserDialog();
    virtual void FinishCreateUserDialog(bool yes);
    // The answer of a name error (CreateNameError after a new profile's entry, RenameNameError
    // after a rename): the entry takes the keys again.
    virtual void FinishNameErrorDialog(DialogId id);
    virtual void DoUserDialog();
    virtual void FinishUserDialog(bool yes);
    virtual void DoConfirmDeleteUserDialog(const std::string& name);
    virtual void FinishConfirmDeleteUserDialog(bool yes);
    // The name entry for a rename (DialogId::RenameProfile), prefilled with the name, 10 pixels below the
    // top.
    virtual void DoRenameUserDialog(const std::string& name);
    virtual void FinishRenameUserDialog(bool yes);

    // Saved games. A valid saved game of the current mode and pack is offered in the continue
    // question, or resumed at once (resumeAtOnce, or an adventure before its first shot or
    // without ask); false when there is none, and the caller starts the mode anew.
    virtual bool CheckSaveGame(bool ask, bool resumeAtOnce);
    // Tells the player, once the loading screen is gone, of damaged player files moved aside
    // and, once per run, of a failed save. Called every frame.
    void ReportPlayerFileProblems();
    // Erases the saved game, then loads it onto a new board or starts the mode anew.
    virtual void FinishContinueDialog(bool continueGame);

    // Operations of screens and dialogs that later work builds. Until then they do nothing and
    // answer as if nothing was open or due.
    // The level-pack choice (DialogId::LevelPackChoice) for the type (a GameSelectDialogType), slid in by the
    // mover.
    virtual void ShowGameSelectDialog(int type);
    // Slides the level-pack choice off and shows the main menu anew; nothing when it is not open.
    virtual void FinishGameSelectDialog();

    // Achievements: the current profile's awards reported as complete, again on every sync.
    static constexpr int kNumAchievements = 29;
    virtual void SyncGameCenterAchievements();
    // The achievement's identifier; empty outside 0 to 28.
    static std::string GetAchievementGameCenterID(int row);
    // Offers the sign-in once a run (or again when forced); the first offer on a device only
    // leaves the notice file "game_center.dat" in the documents folder.
    virtual void ShowGameCenterLogin(bool force);
    // Whether the notice file exists; creates it when it does not.
    bool IsGameCenterUserNotifed();

    // The rate prompt: arms the main menu's invitation when it is due, and opens the prompt.
    virtual void CheckConditionsToRate();
    virtual void ShowRateView();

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
    CharacterMgr* mCharacterMgr; // owned
    HighScoreMgr* mHighScoreMgr; // owned
    ImageMgr* mImageMgr;         // owned
    ProfileMgr* mProfileMgr;     // owned
    StageMgr* mStageMgr;         // owned
    StatsMgr* mStatsMgr;         // owned
    StatsMgr* mCheatStatsMgr;    // owned
    TrophyMgr* mTrophyMgr;       // owned
    WidgetMover* mWidgetMover;   // owned
    // Localises floating texts; the board's text metrics use it.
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
    // Writes the roster; a failure is logged and the profiles in memory stay as they are.
    void SaveRoster();
    std::vector<std::string> mDamagedFilesToReport;
    bool mSaveFailureToReport = false;
    bool mSaveFailureReported = false;
    // Makes the profile current; the statistics take its name when they have none.
    void SetCurrentProfile(PlayerInfo* profile);
    // Opens a name error message over the entry that stays open under it.
    void ShowNameError(DialogId id, int header, const wchar_t* headerText, int button);
    // The two players' lines of a summary, from the text firstId on.
    std::wstring SavedGameScores(const SavedGameHeader& header, int firstId);
};

// Whole hours from one calendar time to another, counted as the settings do: a 365-day year.
int HoursBetweenLaunches(const int first[4], const std::tm& now);
// Puts every resource global back to its start value (fonts and images null, sounds 0), for
// when the resource manager that filled them is gone.
void ClearResourceGlobals();
// Merges the stored furthest position with the one in memory.
void MergeMaxStage(int& stage, int& level, int memoryStage, int memoryLevel);

} // namespace Vask
