/*
 * Starts the game, keeps its settings and restore point, and takes it down again. The constructor
 * picks the display and builds the managers; Init then checks for the bundle, loads texts,
 * resource groups and music, fills the managers, chooses a profile and puts up the loading screen.
 * The board and the current profile are shared by most steps and may be null, so they are tested
 * before use. Settings and restore point travel through the registry calls, with the same keys on
 * the reading and the writing side. At the end, screens go before the managers, because their
 * destructors still reach them.
 */
#include "game/SkelvanderApp.h"

#include "TarnLib/ParserException.h"
#include "framework/app/VaskPlatform.h"
#include "framework/audio/MusicInterface.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/SoundManager.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/RirInfo.h"
#include "game/Tessel/TesselMgr.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/screens/LoadingScreen.h"
#include "game/ui/DisplayClassSetup.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/ImageMgr.h"
#include "game/ui/SkelvDialog.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace Vask
{

namespace
{

struct DefaultProperty
{
    const char* key;
    const wchar_t* text;
};

// Fallback wording that InitPropertiesHook copies into mStringProperties. The entries are
// literals, so bare pointers stay valid for the whole run.
const DefaultProperty kDefaultProperties[] = {
    {"UPDATE_CHECK_TITLE", L"Update Check"},
    {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", L"Up to Date"},
    {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", L"New Version"},
    {"NEW_VERSION_BODY",
     L"There is an update available for this product.  Would you like to visit the web site to download it?"},
};

// Runs one manager's load; a damaged catalogue is one console line, and start-up goes on.
void LoadReported(const char* what, const std::function<void()>& load)
{
    // Only ParserException is handled here; any other exception passes on to the caller. Whatever
    // the manager had read before the throw is not undone here.
    try
    {
        load();
    }
    catch (const ParserException& e)
    {
        std::printf("%s: %s\n", what, VaskCommon::WStringToUTF8String(e.mMessage).c_str());
    }
}

} // namespace

// Walks the ids from 0 to NUM_RESOURCE_IDS - 1 and clears each one through the setter for its
// kind. The globals outlive the application object, so a pointer left in them would outlast the
// resource it names.
void ClearResourceGlobals()
{
    for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
    {
        switch (GetResourceKindById(id))
        {
        case ResourceKind::Font:
            SetFontById(id, nullptr);
            break;
        case ResourceKind::Image:
        // Atlases are cleared through the image setter, so both kinds share this branch.
        case ResourceKind::Atlas:
            SetImageById(id, nullptr);
            break;
        case ResourceKind::Sound:
            SetSoundById(id, 0);
            break;
        case ResourceKind::None:
            break;
        }
    }
}

// Minutes are ignored: 10:59 to 11:00 counts as one hour. From hour 22 on day 364 of a 365-day
// year to hour 21 on day 0 of the next, the result is 23. A clock set back gives a negative
// number.
int HoursBetweenLaunches(const int first[4], const std::tm& now)
{
    // Both as calendar times: the stored day of the year counts from 1 January of its year.
    std::tm start{};
    // The array holds hour, day of the year, month and year, as ReadFromRegistry fills it. The
    // month is not needed: a stored day 32 becomes 33 January, which timegm normalises to 2
    // February.
    start.tm_year = first[3];
    start.tm_mon = 0;
    start.tm_mday = first[1] + 1;
    start.tm_hour = first[0];
    std::tm end{};
    end.tm_year = now.tm_year;
    end.tm_mon = 0;
    end.tm_mday = now.tm_yday + 1;
    end.tm_hour = now.tm_hour;
    // timegm applies no time zone or daylight saving, so the difference is in plain clock hours
    // even when the clocks changed between the launches.
    const double seconds = std::difftime(timegm(&end), timegm(&start));
    return int(std::floor(seconds / 3600.0));
}

void MergeMaxStage(int& stage, int& level, int memoryStage, int memoryLevel)
{
    if (stage < memoryStage)
        stage = memoryStage;
    else if (stage == memoryStage && level < memoryLevel)
        level = memoryLevel;
}

SkelvanderApp::SkelvanderApp()
{
    // The display class: landscape screen size, layout scale, resource folder, gutter.
    mDisplay = SetUpDisplayClass(this).layout;
    UsePaletteCodeColors(true);
    mProductName = "Borrin";
    mTitle = L"Skelvander";
    // The application owns these managers through plain pointers and the destructor deletes them
    // one by one, so a manager added here needs its delete there.
    mCharacterMgr = new CharacterMgr();
    mHighScoreMgr = new HighScoreMgr();
    mImageMgr = new ImageMgr();
    mProfileMgr = new ProfileMgr();
    mStageMgr = new StageMgr(this);
    mStatsMgr = new StatsMgr();
    mCheatStatsMgr = new StatsMgr();
    mTrophyMgr = new TrophyMgr(this);
    mWidgetMover = new WidgetMover(mWidgetManager);
    SOUND_PEGHIT = -1;
    // A virtual call inside a constructor runs this class's own version, so the default texts are
    // in place before Init.
    InitPropertiesHook();
    // Seeds random() from the clock in whole seconds; two runs started within the same second draw
    // the same sequence.
    srandom(unsigned(std::time(nullptr)));
    TesselMgr::EnableTracking(true);
}

SkelvanderApp::~SkelvanderApp()
{
    // The loading procedure uses this object's members and groups: it ends before they go.
    SkelvanderApp::Shutdown();
    WaitForLoadingThread();
    UsePaletteCodeColors(false);
    // Screens and the board queued for deletion reach the managers from their destructors:
    // they go first, then the slides that still hold widgets.
    ProcessSafeDeleteList();
    if (mWidgetMover != nullptr)
        mWidgetMover->Clear();
    // Whatever clearing the slides has queued is deleted now, while the managers below still
    // exist.
    ProcessSafeDeleteList();
    delete mCharacterMgr;
    delete mHighScoreMgr;
    delete mImageMgr;
    delete mProfileMgr;
    delete mStageMgr;
    delete mStatsMgr;
    delete mCheatStatsMgr;
    delete mTrophyMgr;
    delete mWidgetMover;
    // The base class destructor runs after this body; code reached from it finds null here rather
    // than a deleted manager.
    mCharacterMgr = nullptr;
    mHighScoreMgr = nullptr;
    mImageMgr = nullptr;
    mProfileMgr = nullptr;
    mStageMgr = nullptr;
    mStatsMgr = nullptr;
    mCheatStatsMgr = nullptr;
    mTrophyMgr = nullptr;
    mWidgetMover = nullptr;
    mFeverStars.fill(nullptr);
    ClearResourceGlobals();
}

// Adds only the keys that are not there yet, so a text set earlier wins and a repeated call
// changes nothing.
void SkelvanderApp::InitPropertiesHook()
{
    for (const DefaultProperty& property : kDefaultProperties)
    {
        if (mStringProperties.find(property.key) == mStringProperties.end())
            mStringProperties[property.key] = property.text;
    }
}

// Looks for each map file under data_res and the resource prefix. The first one without a path or
// a file is named on stderr and ends the check, so a single missing map is enough to refuse the
// start.
bool SkelvanderApp::HasBundle()
{
    for (const ResourceManager::MapFile& map : ResourceManager::kMapFiles)
    {
        const std::string name = "data_res/" + mResPathPrefix + map.mName;
        if (GetResourceDir(name).empty() || !FileExists(GetResourceDir(name)))
        {
            std::fprintf(stderr, "skelvander: no game bundle in %s (%s is missing)\n",
                         PlatformEnvironment::BundleDir().c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

// The later steps build on each other: the groups need the maps, ChooseProfile needs the managers'
// data, and CheckMaxStage needs the chosen profile. A repeated call, or one after shutdown, does
// nothing.
void SkelvanderApp::Init()
{
    if (mShutdown || mInitialized)
        return;
    // Without the bundle's maps there is no game to start: Init stops before anything is set up.
    if (!HasBundle())
        return;
    VaskAppBase::Init();
    LoadProperties();
    mLaunchTime = PlatformEnvironment::LocalTime();
    // True from 19:00 to 23:59 local time. A start at 02:00 counts as day and loads the day groups
    // below.
    mEveningStart = mLaunchTime.tm_hour >= 19;

    DIALOG_YES_STRING = mLoc.GetString(8000, L"YES");
    DIALOG_NO_STRING = mLoc.GetString(8001, L"NO");
    DIALOG_OK_STRING = mLoc.GetString(8002, L"OK");
    DIALOG_CANCEL_STRING = mLoc.GetString(8003, L"CANCEL");
    const std::wstring comma = mLoc.GetString(10000, L",");
    // Only the first character of the localised text is used; an empty text falls back to a plain
    // comma, since there is no first character to take.
    SetCommaSeparator(comma.empty() ? L',' : comma[0]);

    ReadRestoreInfo();
    AddEnumModVals();
    mResourceManager->ReadAllMaps();
    if (mResourceManager->HadError())
        ShowResourceError(true);

    LoadGroup("LoadCommon");
    if (!mEveningStart)
    {
        LoadGroup("Load");
        LoadGroup("Sunglow");
    }
    else
    {
        LoadGroup("LoadDusklen");
        LoadGroup("DusklenForeground");
    }

    LoadMusic(0, "music/finale.caf");
    LoadMusic(2, "music/opening.caf");
    // Files 01 to 12 go to tracks 3 to 14, clear of tracks 0 and 2 loaded above. The two-digit
    // format turns 1 into music/01.caf.
    for (int file = 1; file <= 12; ++file)
    {
        char path[32];
        std::snprintf(path, sizeof path, "music/%02d.caf", file);
        LoadMusic(file + 2, path);
    }

    LoadManagers();
    ChooseProfile();
    CheckMaxStage();
    ShowLoadingScreen();
}

void SkelvanderApp::LoadManagers()
{
    LoadReported("Masters", [this] { mCharacterMgr->Load(); });
    // Temporaries of saves that a killed run left behind.
    for (const char* folder : {"userdata", "userdata/replays"})
        RemoveStaleTemporaries(DocumentsPath(folder));
    // The settings were read before: a damaged or unreadable store is told of with the others.
    const Preferences& settings = Preferences::Shared();
    // A damaged store is noted together with the path it was kept under; an unreadable one gets an
    // empty string in that place.
    const Preferences::LoadProblem problem = settings.GetLoadProblem();
    if (problem.mKind == Preferences::LoadProblem::DAMAGED)
        NotePlayerFileProblem({PlayerFileProblem::DAMAGED, settings.GetPath(), problem.mKeptAs});
    else if (problem.mKind == Preferences::LoadProblem::UNREADABLE)
        NotePlayerFileProblem({PlayerFileProblem::UNREADABLE, settings.GetPath(), std::string()});
    mHighScoreMgr->Load();
    mProfileMgr->Load();
    LoadReported("Stages", [this] { mStageMgr->Load(nullptr); });
    mStatsMgr->Load(nullptr);
    // The same class with a file of its own, so the two sets of statistics stay apart.
    mCheatStatsMgr->Load("LevelEditor/stats_cheat.dat");
    // The challenges name masters: those just read from the bundle.
    mTrophyMgr->SetCharacterLookup([characters = mCharacterMgr](const std::wstring& name)
                                   { return characters->GetCharacterIdByName(name); });
    // Comes after the lookup is set, which in turn needs the masters loaded at the top. The lookup
    // holds the mCharacterMgr pointer itself, and the destructor deletes that manager before
    // mTrophyMgr, so it must not be called from then on.
    LoadReported("Challenges", [this] { mTrophyMgr->Load(nullptr); });
}

// Tries the stored name first and falls back to any profile when there is no such name or no such
// profile. With no profile at all mPlayerInfo stays null, which is why its users test it.
void SkelvanderApp::ChooseProfile()
{
    std::string name;
    if (RegistryReadString("CurUser", &name))
        mPlayerInfo = mProfileMgr->GetProfile(name);
    if (mPlayerInfo == nullptr)
        mPlayerInfo = mProfileMgr->GetAnyProfile();
    // Works from the stage and high score data, so both managers must be loaded by now.
    if (mPlayerInfo != nullptr)
        mPlayerInfo->UpdateBorrinAcedLevels(*mStageMgr, *mHighScoreMgr);
    // Statistics that already carry a name keep it; only nameless ones take the profile's.
    if (mStatsMgr->mName.empty() && mPlayerInfo != nullptr)
        mStatsMgr->mName = mPlayerInfo->mName;
}

// Raises the application's furthest position to the profile's, comparing stage first and level
// second. From 3/5, a profile at 4/1 gives 4/1 and one at 3/7 gives 3/7, while 2/9 changes
// nothing.
void SkelvanderApp::CheckMaxStage()
{
    if (mPlayerInfo == nullptr)
        return;
    const int stage = mPlayerInfo->mMaxStage[0];
    const int level = mPlayerInfo->mMaxLevel[0];
    if (stage > mMaxStage)
    {
        mMaxStage = stage;
        mMaxLevel = level;
    }
    else if (stage == mMaxStage && level > mMaxLevel)
    {
        mMaxLevel = level;
    }
}

void SkelvanderApp::ShowLoadingScreen()
{
    // Both flags are set so that the board and the main menu are cleaned up too, before the
    // loading screen is added and takes the focus.
    CleanupScreens(true, true);
    mLoadingScreen = new LoadingScreen(this);
    mLoadingScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mLoadingScreen);
    mWidgetManager->SetFocus(mLoadingScreen);
}

// Runs once per frame. The two reports are polled here because a problem found during loading can
// only be shown once the loading screen is gone.
void SkelvanderApp::UpdateFrames()
{
    VaskAppBase::UpdateFrames();
    ReportPlayerFileProblems();
    ReportResourceError();
    mWidgetMover->Update();
    UpdateMusic();
}

// Settings ---------------------------------------------------------------------------------

void SkelvanderApp::ReadFromRegistry()
{
    VaskAppBase::ReadFromRegistry();
    // Volume in percent for when none is stored; it is kept as a fraction, so 85 becomes 0.85.
    int32_t fever = 85;
    RegistryReadInteger("FeverVolume", &fever);
    mFeverVolume = fever * 0.01;
    int32_t stage = 0;
    int32_t level = 0;
    int32_t replay = 0;
    RegistryReadInteger("MaxStage", &stage);
    RegistryReadInteger("MaxLevel", &level);
    RegistryReadInteger("NextReplayId", &replay);
    int mergedStage = stage;
    int mergedLevel = level;
    MergeMaxStage(mergedStage, mergedLevel, mMaxStage, mMaxLevel);
    mMaxStage = mergedStage;
    mMaxLevel = mergedLevel;
    mNextReplayId = replay;

    mLaunchTime = PlatformEnvironment::LocalTime();
    mFirstLaunchDayPassed = false;
    const char* const keys[4] = {"FirstLaunchTimeHour", "FirstLaunchTimeDay", "FirstLaunchTimeMonth",
                                 "FirstLaunchTimeYear"};
    for (int i = 0; i < 4; ++i)
    {
        int32_t value = 0;
        RegistryReadInteger(keys[i], &value);
        mFirstLaunchTime[i] = value;
    }
    // Four zeros mean that no first launch is stored. A real one cannot look like that, even at
    // hour 0 on 1 January, because tm_year counts from 1900. The current time is then written as
    // the first launch, and the day counts as not yet passed.
    if (mFirstLaunchTime[0] == 0 && mFirstLaunchTime[1] == 0 && mFirstLaunchTime[2] == 0 &&
        mFirstLaunchTime[3] == 0)
    {
        RegistryWriteInteger(keys[0], mLaunchTime.tm_hour);
        RegistryWriteInteger(keys[1], mLaunchTime.tm_yday);
        RegistryWriteInteger(keys[2], mLaunchTime.tm_mon);
        RegistryWriteInteger(keys[3], mLaunchTime.tm_year);
        return;
    }
    // Becomes true at 24 whole hours; a result of 23, or a negative one after the clock was set
    // back, leaves it false.
    mFirstLaunchDayPassed = HoursBetweenLaunches(mFirstLaunchTime, mLaunchTime) >= 24;
}

void SkelvanderApp::WriteToRegistry()
{
    VaskAppBase::WriteToRegistry();
    // Rounded, so that a stored 29 comes back as 29.
    RegistryWriteInteger("FeverVolume", int32_t(std::lround(mFeverVolume * 100.0)));
    RegistryWriteInteger("MaxStage", mMaxStage);
    RegistryWriteInteger("MaxLevel", mMaxLevel);
    RegistryWriteInteger("NextReplayId", mNextReplayId);
    // Without a profile the stored CurUser stays as it was. The name written here is the one
    // ChooseProfile looks up at the next start.
    if (mPlayerInfo != nullptr)
    {
        RegistryWriteString("CurUser", mPlayerInfo->mName);
        mPlayerInfo->SaveIfDirty();
    }
}

// Each member is assigned only when its key could be read, so a missing key leaves the current
// value. The location is the exception and starts from 0.
void SkelvanderApp::ReadRestoreInfo()
{
    int32_t value = 0;
    mRestoreLocation = 0;
    if (RegistryReadInteger("RestoreLocation", &value))
        mRestoreLocation = value;
    // The mode is read only for location 1, since WriteRestoreInfo writes it only when there is a
    // board; otherwise the stored mode may date from an earlier run.
    if (mRestoreLocation == 1 && RegistryReadInteger("RestoreGameMode", &value))
        mRestoreGameMode = value;
    if (RegistryReadInteger("RestoreGameLevelPack", &value))
        mRestoreGameLevelPack = value;
    // Pairs each key with the member it fills. WriteRestoreInfo spells out the same eight keys, so
    // a change here must be made there too. The per-player mStats are not stored.
    const std::pair<const char*, int*> tallies[] = {
        {"mTwoPlayerWins0", &mDuelTally.mWins[0]},     {"mTwoPlayerWins1", &mDuelTally.mWins[1]},
        {"mTwoPlayerFevers0", &mDuelTally.mFevers[0]}, {"mTwoPlayerFevers1", &mDuelTally.mFevers[1]},
        {"mTwoPlayerPoints0", &mDuelTally.mPoints[0]}, {"mTwoPlayerPoints1", &mDuelTally.mPoints[1]},
        {"mTwoPlayerWinner", &mDuelTally.mWinner},     {"mTwoPlayerWinStreak", &mDuelTally.mWinStreak}};
    for (const auto& [key, member] : tallies)
    {
        if (RegistryReadInteger(key, &value))
            *member = value;
    }
}

void SkelvanderApp::WriteRestoreInfo()
{
    // A touch under way when the application left is over.
    if (mBoard != nullptr)
        mBoard->mIsDown = false;
    if (Dialog* masters = GetDialog(DialogId::MasterSelection))
        masters->mIsDown = false;
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();
    // Location 1 means that a board was open and 0 that there was none; ReadRestoreInfo relies on
    // this to decide whether a game mode belongs to it.
    const int location = mBoard != nullptr ? 1 : 0;
    if (location == 1)
        RegistryWriteInteger("RestoreGameMode", mGameMode);
    RegistryWriteInteger("RestoreLocation", location);
    RegistryWriteInteger("RestoreGameLevelPack", mGameLevelPack);
    RegistryWriteInteger("mTwoPlayerWins0", mDuelTally.mWins[0]);
    RegistryWriteInteger("mTwoPlayerWins1", mDuelTally.mWins[1]);
    RegistryWriteInteger("mTwoPlayerFevers0", mDuelTally.mFevers[0]);
    RegistryWriteInteger("mTwoPlayerFevers1", mDuelTally.mFevers[1]);
    RegistryWriteInteger("mTwoPlayerPoints0", mDuelTally.mPoints[0]);
    RegistryWriteInteger("mTwoPlayerPoints1", mDuelTally.mPoints[1]);
    RegistryWriteInteger("mTwoPlayerWinner", mDuelTally.mWinner);
    RegistryWriteInteger("mTwoPlayerWinStreak", mDuelTally.mWinStreak);
}

void SkelvanderApp::ResetTwoPlayerStats()
{
    for (int player = 0; player < 2; ++player)
    {
        mDuelTally.mWins[player] = 0;
        mDuelTally.mFevers[player] = 0;
        mDuelTally.mPoints[player] = 0;
        mDuelTally.mStats[player].Reset();
    }
    // Players are numbered 0 and 1, so -1 stands for no winner yet.
    mDuelTally.mWinner = -1;
    mDuelTally.mWinStreak = 0;
}

// Focus, shutdown ----------------------------------------------------------------------------

void SkelvanderApp::InitHook()
{
    SetIdleTimerDisabled(true);
}

void SkelvanderApp::ShutdownHook()
{
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();
    if (mMusicInterface != nullptr)
        mMusicInterface->StopMusic();
    // Shutdown waits here until a loading thread that was started reports its completion, as the
    // thread still uses this object. If none was started the loop is passed at once.
    while (mLoadingThreadStarted && !mLoadingThreadCompleted)
        Sleep(10000);
}

// The guard lets the destructor call this again after a normal shutdown without repeating the
// work.
void SkelvanderApp::Shutdown()
{
    if (mShutdown)
        return;
    VaskAppBase::Shutdown();
    CleanupScreens(true, true);
    mWidgetMover->Clear();
    // No update ends the slide of a dialog leaving to its deletion: it goes now.
    const WidgetContainer::WidgetList widgets = mWidgetManager->mWidgets;
    // Goes through a copy of the list, because RemoveWidget changes the manager's own list during
    // the loop.
    for (Widget* widget : widgets)
    {
        auto* dialog = dynamic_cast<SkelvDialog*>(widget);
        // Both flags are needed: a dialog that slides off without being due for deletion is left
        // alone. Widgets of other classes give null from the cast and are skipped.
        if (dialog != nullptr && dialog->mSlidingOff && dialog->mDeleteWhenOff)
        {
            // The dialog leaves the manager before it is queued, so the manager does not keep a
            // pointer to it when the list is processed below.
            mWidgetManager->RemoveWidget(dialog);
            SafeDeleteWidget(dialog);
        }
    }
    ProcessSafeDeleteList();
}

void SkelvanderApp::GotFocus()
{
    Win32Emulation::SetGenesis();
    VaskAppBase::GotFocus();
    if (mBoard == nullptr)
        return;
    // The loops get their new instances before the board is released from its pause. Without a
    // board neither step applies, and the method has already returned.
    ResumeAudioSFX();
    PauseBoard(false);
}

void SkelvanderApp::LostFocus()
{
    VaskAppBase::LostFocus();
    if (mBoard != nullptr)
        PauseBoard(true);
}

void SkelvanderApp::PauseBoard(bool pause)
{
    if (mBoard != nullptr)
        mBoard->Pause(pause);
}

namespace
{

// A looping sound of a ball that played before the focus went: a new instance in its place.
void RestartLoop(SoundManager* sounds, SoundInstance*& voice, int sound)
{
    // A null voice means that the ball had no such loop, so none is started for it.
    if (voice == nullptr)
        return;
    // The reference lets the ball's own pointer be replaced. With no sound manager, a negative
    // sound number or no instance to be had, it ends up null, and a later call then leaves the
    // ball silent.
    voice = sounds != nullptr && sound >= 0 ? sounds->GetSoundInstance(unsigned(sound)) : nullptr;
    if (voice != nullptr)
        voice->Play(true, true);
}

} // namespace

void SkelvanderApp::ResumeAudioSFX()
{
    if (mBoard == nullptr)
        return;
    auto restart = [this](Ball* ball)
    {
        RestartLoop(mSoundManager, ball->mLightningSound, SOUND_LIGHTNING_LOOP);
        RestartLoop(mSoundManager, ball->mFireballSound, SOUND_FIREBALLLOOP);
    };
    for (auto& ball : mBoard->Field().mBalls)
    {
        if (ball.get() != nullptr && ball->GetClass() == 4)
            restart(ball.get());
    }
    // The ball in the gun is reached through the gun and not through mBalls, so it is handled
    // separately. Both the gun and its ball may be absent.
    if (mBoard->Field().mGun.get() != nullptr && mBoard->Field().mGun->mBall.get() != nullptr)
        restart(mBoard->Field().mGun->mBall.get());
}

bool SkelvanderApp::ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation)
{
    // Only narrows the base class's answer: an orientation the base refuses stays refused,
    // whatever its number.
    return VaskAppBase::ShouldAutorotateToInterfaceOrientation(orientation) &&
           (orientation == 3 || orientation == 4);
}

DDImage* SkelvanderApp::GetImage(const std::string& path, bool flag)
{
    return VaskAppBase::GetImage(path, flag);
}

// The option is a static of RirInfo and not a member of the application. The result lets a caller
// act only on a real change.
bool SkelvanderApp::SetColorblind(bool on)
{
    if (RirInfo::mColorblind == on)
        return false;
    RirInfo::mColorblind = on;
    return true;
}

} // namespace Vask
