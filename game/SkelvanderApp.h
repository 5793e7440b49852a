#pragma once

#include "game/roles/AppRoles.h"

#include <array>
#include <ctime>
#include <string>
#include <utility>

namespace Vask
{

class Dialog;
struct SavedGameHeader;
class StructuredData;

// Remote and local notification callbacks; the game leaves them empty.
class NotificationListener
{
  public:
    virtual ~NotificationListener() = default;
    virtual void DidRegisterForRemoteNotifications(const std::string&) {}
    virtual void DidReceiveRemoteNotification(const StructuredData*) {}
    virtual void DidReceiveLocalNotification(const StructuredData*) {}
};

// The game's application object: builds the application-wide managers, picks the layout class,
// reads the game's settings, loads the start-up groups and music, shows the loading screen, runs
// the loading thread's groups, moves between screens, and shuts everything down in order.
//
// Operations the board and the later screens call are virtual so that a test can watch them.
class SkelvanderApp : public AppRoles, public NotificationListener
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
    // The loading thread's groups in one pass; false when it stopped (shut down or failed).
    bool LoadThreadGroups();
    void MakeFeverStars() override;
    void GetResourceData() {}

    // Focus.
    void PauseBoard(bool pause);
    void ResumeAudioSFX() override;
    // Stores the colour-blind option; false when it already had that value.
    bool SetColorblind(bool on);

    // Music.
    void LoadMusic(int track, const std::string& path);
    void PlayMusic(int track, bool loop) override;
    void PlayMenuMusic() override;
    void StopMusic() override;
    void PlayLevelMusicTrack() override;
    void PlayVictoryTrack() override;
    void PlayChallengeTrack() override;
    void UpdateMusic() {}
    void SetMusicSpeed(float) {}
    void SetMusicIntensityIncreasePending(int level) override;
    int GetMusicOrder(int) { return -1; }

    // Resource groups by screen.
    void LoadGameResources() override;
    void UnloadGameResources() override;
    void LoadMainMenuResources() override;
    void UnloadMainMenuResources() override;
    void LoadQuickplayResources() override;
    void UnloadQuickplayResources() override;
    void LoadCharSelectResources() override;
    void UnloadCharSelectResources() override;
    void UnloadLoadingBarResources() override;
    // Loads a group unless it is loaded and fills its globals; failures print the manager's text
    // and are kept for ReportResourceError.
    virtual void LoadGroup(const std::string& group);
    // Once the loading screen is gone: a group that failed to load stops the board that needs
    // it (back to the main menu) and the player is shown the error naming the resource. Called
    // every frame.
    void ReportResourceError();
    std::string mResourceErrorToReport;
    void UnloadGroups(std::initializer_list<const char*> groups) override;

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
    void CleanupScreens(bool board, bool mainMenu) override;
    void CheckScrollOff(Widget* screen, WidgetScroll direction, bool remove) override;
    void ScrollOn(Widget* screen) override;
    // Places a new full-screen widget: sized from left, added with the focus, slid in.
    void PlaceScreen(Widget* screen, int left, bool slide = true);
    // Slides the screens off with removal, clears the slots (the main menu's when asked), and
    // builds and places the new screen.
    Widget* SwitchToScreen(std::initializer_list<std::pair<Widget*, WidgetScroll>> slideOff, bool mainMenu,
                           AppScreen kind, int a, int b, int left, bool slide = true);
    void ShowMainMenu() override;
    void DoToMenu() override;
    void ShowStoryScreen(bool a, bool b) override;
    Widget* ShowProgressScreen(int closeTo) override;
    void EndProgressScreen() override;
    void ShowLevelScreen(bool noSlide, bool a, bool b) override;
    void ShowTrophyScreen(bool a) override;
    void ShowAdventureScreen(bool a) override;
    void ShowTrophyRoom(int destination) override;
    void ShowCreditsScreen() override;
    void ShowMoreGamesScreen() override;
    void ShowUpdateAvailibleScreen() override;
    void ShowHelpScreen(bool returnToBoard, bool) override;
    void EndHelpScreen() override;

    void SetLevelPack(int pack) override;
    void StartGame(int mode) override;
    void StartAdventureGame(GameMode mode) override;
    // The profile's last position in the current pack's adventure, clamped to the catalogue.
    void GoToLastAdventurePosition();
    void ShowBoard(bool, bool reset, bool) override;
    void IncLevel(int delta) override;
    int GetMaxLevel() const;
    bool OnMaxLevel() const;
    bool TryShowNewTrophy() override;

    // Dialogs.
    Dialog* NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                      const std::wstring& footer, int buttonMode) override;
    SkelvDialog* DoDialogScroll(DialogId id, bool isModal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode) override;
    void DoScrollOff(DialogId id) override;
    // Raises the topmost options dialog above everything; nothing without one.
    virtual void BringDialogsToFront();
    // Routes a dialog's answer by its id; yes is the first button (1000).
    void DialogButtonDepress(int dialogId, int buttonId) override;
    using VaskAppBase::DialogButtonDepress;
    // 1 shuts the application down (the host leaves its loop); 3 switches the screen mode.
    void ButtonDepress(int buttonId) override;
    LevelInfo* GetCurLevelInfo() override;

    void DoReplayFileDialog(bool, bool fresh) override;
    void ViewReplaysWithTip() override;
    // The profile's colour-blind option, game mode 5, a fresh browser.
    void ViewReplays();
    // Whether the replays folder holds any "*.qrl*" file.
    bool DoReplaysExist();
    void ShowReplay(bool closeDialogs) override;
    // Shows a tip (DialogId::Tip) when it is due; whether it did.
    bool DoTipDialog(int tip);
    virtual void FinishTipDialog(bool yes);
    bool ChangeReplayCaption(const std::string& path, const std::wstring& caption) override;

    // Restore point.
    void ReadRestoreInfo();
    void WriteRestoreInfo();
    void ResetTwoPlayerStats();
    bool RestoreGame() override;

    // Questions and the options dialog. Each Finish operation is the answer of its dialog; yes
    // is its first button.
    virtual void DoConfirmQuitDialog();
    virtual void FinishConfirmQuitDialog(bool yes);
    void DoConfirmMainMenuDialog() override;
    virtual void FinishConfirmMainMenuDialog(bool yes);
    void DoConfirmRestartLevelDialog(int y) override;
    virtual void FinishConfirmRestartLevelDialog(bool yes);
    void DoConfirmNewChallengeDialog() override;
    void FinishConfirmNewChallengeDialog(bool yes) override;
    void DoConfirmRestartAdventureDialog() override;
    virtual void FinishConfirmRestartAdventureDialog(bool yes);
    void DoOptionsDialog() override;
    void FinishOptionsDialog(bool apply, bool slide) override;
    // The back key: the top dialog's back button, or on the board with no dialog open its menu.
    bool BackRequested() override;

    void DoCreateUserDialog() override;
    virtual void FinishCreateUserDialog(bool yes);
    // The answer of a name error (CreateNameError after a new profile's entry, RenameNameError
    // after a rename): the entry takes the keys again.
    virtual void FinishNameErrorDialog(DialogId id);
    void DoUserDialog() override;
    void FinishUserDialog(bool yes) override;
    void DoConfirmDeleteUserDialog(const std::string& name) override;
    virtual void FinishConfirmDeleteUserDialog(bool yes);
    void DoRenameUserDialog(const std::string& name) override;
    virtual void FinishRenameUserDialog(bool yes);

    bool CheckSaveGame(bool ask, bool resumeAtOnce) override;
    // Tells the player, once the loading screen is gone, of damaged player files moved aside,
    // of files that could not be read and, once per run each, of a failed save and of settings
    // that could not be written. Called every frame.
    // Files moved aside stay to be told of, in the next runs too, until the player answers the
    // message.
    void ReportPlayerFileProblems();
    // The player answered the message of ReportPlayerFileProblems.
    void FinishPlayerFileProblems();
    void FinishContinueDialog(bool continueGame) override;

    void ShowGameSelectDialog(int type) override;
    void FinishGameSelectDialog() override;
    void LeaveWithMainMenu(Widget* cover) override;

    // Achievements: the current profile's awards reported as complete, again on every sync.
    static constexpr int kNumAchievements = 29;
    void SyncGameCenterAchievements() override;
    // The achievement's identifier; empty outside 0 to 28.
    static std::string GetAchievementGameCenterID(int row);
    // Offers the sign-in once a run (or again when forced); the first offer on a device only
    // leaves the notice file "game_center.dat" in the documents folder.
    virtual void ShowGameCenterLogin(bool force);
    // Whether the notice file exists; creates it when it does not.
    bool IsGameCenterUserNotifed();

    void CheckConditionsToRate() override;
    void ShowRateView() override;

  private:
    // Whether the bundle has the resolution folder's maps; prints the folder when it has not.
    bool HasBundle();
    // Reads the manager files in start-up order; a damaged catalogue is reported, not fatal.
    void LoadManagers();
    void ChooseProfile();
    // Writes the roster; a failure is logged and the profiles in memory stay as they are.
    void SaveRoster();
    // A file problem to tell the player of: 'd' a damaged file kept aside, 's' a saved game that
    // cannot be continued, kept aside, 'u' a file that could not be read, the path to show; 'f'
    // a profile listed again under a placeholder name after the roster did not read, the name.
    struct FileReport
    {
        char mKind;
        std::string mPath;
        bool operator==(const FileReport&) const = default;
    };
    std::vector<FileReport> mFileReports;      // not yet shown
    std::vector<FileReport> mFileReportsShown; // in the message on screen, until it is answered
    bool mFileReportsRestored = false;         // those of earlier runs are read
    // Keeps the reports of files moved aside in the settings until the player has answered.
    void StoreFileReports();
    // A saved game that cannot be continued: moved aside and noted for the player; false.
    bool SetSavedGameAside(const std::string& path);
    bool mSaveFailureToReport = false;
    bool mSaveFailureReported = false;
    bool mSettingsFailureToReport = false;
    bool mSettingsFailureReported = false;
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
