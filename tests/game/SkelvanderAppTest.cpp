// The game's application object in this process: layout class, settings, start-up groups and
// profile, the loading thread over the generated bundle, focus and the colour-blind option.
#include "BoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"

#include "framework/app/AppServices.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/audio/SoundInstance.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/SkelvanderApp.h"
#include "game/model/DialogId.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/host/HostTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Vask::DialogId;

namespace
{

namespace fs = std::filesystem;

// Settings and documents in a scratch folder for the test's lifetime.
class AppFolders
{
  public:
    // Both folders are process-wide settings, so this object has to exist before an application
    // reads its settings or documents. Declared ahead of the application, it is also destroyed
    // after it, and the application still finds the scratch folders while it shuts down.
    AppFolders()
    {
        Vask::Preferences::SetSharedDirectory((fs::path(mDir.Path()) / "config").string());
        Vask::PlatformEnvironment::SetDocumentsDir((fs::path(mDir.Path()) / "docs").string());
    }
    // Also puts back the clock and the bundle folder, which tests set on their own, so that
    // nothing carries over into the next test. The body runs before mDir is destroyed, so the
    // settings no longer point at the folder by then.
    ~AppFolders()
    {
        Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
        Vask::PlatformEnvironment::SetDocumentsDir("");
        Vask::PlatformEnvironment::SetLocalTime(std::nullopt);
        Vask::PlatformEnvironment::SetBundleDir("");
    }
    fs::path Docs() const { return fs::path(mDir.Path()) / "docs"; }

  private:
    VaskTest::TempDir mDir;
};

// Builds a calendar time from ordinary numbers: tm counts years from 1900 and months from zero, so
// December 2024 is stored as 124 and 11.
std::tm LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    // Called for its side effect: it fills in the day of the year, 365 for 31 December 2024, which
    // the launch-hour count needs. Reading the fields as UTC keeps daylight saving from shifting
    // the hour.
    timegm(&time);
    return time;
}

struct DisplayCase
{
    // The sides are given as the display reports them, upright; the application lies on its side,
    // so the long one becomes its width.
    int shortSide;
    int longSide;
    int resolutionType;
    const char* prefix;
    // The strip left at either side when the display is wider than its layout: (1136 - 960) / 2 =
    // 88. The other displays fill theirs and have none.
    int gutter;
    int scale;
};

class SkelvanderAppDisplay : public ::testing::TestWithParam<DisplayCase>
{
  protected:
    // The display size and the layout constants outlive the application of the test, so later
    // tests would inherit the last case without this.
    void TearDown() override
    {
        Vask::PlatformEnvironment::SetDisplaySize(320, 480);
        Vask::ResetLayoutConstantsForTesting();
    }
};

TEST_P(SkelvanderAppDisplay, PicksTheLayoutClassFromTheDisplay)
{
    const DisplayCase c = GetParam();
    // The size has to be set before the application is constructed, because the constructor alone
    // picks the layout class; no Init follows.
    Vask::PlatformEnvironment::SetDisplaySize(c.shortSide, c.longSide);
    Vask::SkelvanderApp app;
    EXPECT_EQ(Vask::VaskAppBase::mResoultionType, c.resolutionType);
    EXPECT_EQ(Vask::VaskAppBase::mResPathPrefix, c.prefix);
    EXPECT_EQ(Vask::VaskAppBase::mLayoutScaleFactor, c.scale);
    EXPECT_EQ(app.mDisplay.gutterWidth, c.gutter);
    EXPECT_EQ(app.mDisplay.physicalHeight, c.shortSide);
    EXPECT_EQ(app.mWidth, c.longSide);
    EXPECT_EQ(app.mHeight, c.shortSide);
    EXPECT_EQ(app.mProductName, "Borrin");
    // The fallback is empty, so this text can only come from the loaded string table.
    EXPECT_EQ(app.GetString("UP_TO_DATE_TITLE", L""), L"Up to Date");
}

INSTANTIATE_TEST_SUITE_P(Displays, SkelvanderAppDisplay,
                         ::testing::Values(DisplayCase{320, 480, 0, "480x320/", 0, 1},
                                           DisplayCase{640, 960, 2, "960x640/", 0, 2},
                                           DisplayCase{640, 1136, 2, "960x640/", 88, 2},
                                           DisplayCase{768, 1024, 1, "1024x768/", 0, 2}));

// The stored furthest position merged with the in-memory default (stage 1, level 5), and the
// fever volume read and written back in whole percent.
TEST(SkelvanderAppSettings, MergesTheFurthestPositionAndRoundsTheFeverVolume)
{
    struct Case
    {
        int storedStage, storedLevel, stage, level;
    };
    // The later stage wins, and at equal stages the later level: 1/2 against 1/5 gives 1/5. A
    // stored stage behind the default is raised but keeps its own level, so 0/4 gives 1/4.
    for (const Case& c : {Case{3, 2, 3, 2}, Case{1, 2, 1, 5}, Case{0, 4, 1, 4}, Case{0, 0, 1, 0}})
    {
        int stage = c.storedStage;
        int level = c.storedLevel;
        // Stage and level are changed in place; the last two arguments are the default they are
        // merged with.
        Vask::MergeMaxStage(stage, level, 1, 5);
        EXPECT_EQ(stage, c.stage) << c.storedStage << "/" << c.storedLevel;
        EXPECT_EQ(level, c.level) << c.storedStage << "/" << c.storedLevel;
    }

    // 29 and 58 are awkward on purpose: as doubles, 0.29 * 100 and 0.58 * 100 fall just below the
    // whole number, and cutting off the fraction would store 28 and 57.
    for (int percent : {29, 58, 50, 85})
    {
        AppFolders folders;
        Vask::SkelvanderApp app;
        app.RegistryWriteInteger("FeverVolume", percent);
        app.ReadFromRegistry();
        app.WriteToRegistry();
        // Starts at a value that is no percentage, so a failed read cannot pass for a stored one.
        int32_t stored = -1;
        EXPECT_TRUE(app.RegistryReadInteger("FeverVolume", &stored));
        EXPECT_EQ(stored, percent);
    }
}

TEST(SkelvanderAppSettings, FirstLaunchIsStoredAndHoursCountByTheCalendar)
{
    AppFolders folders;
    Vask::PlatformEnvironment::SetLocalTime(LocalTime(2024, 12, 31, 10, 0));
    {
        // The first application ends with this block. The second one starts from what was stored,
        // as a later launch would.
        Vask::SkelvanderApp app;
        app.ReadFromRegistry();
        EXPECT_EQ(app.mNextReplayId, 0);
        EXPECT_EQ(app.mMaxStage, 1);
        EXPECT_EQ(app.mMaxLevel, 0);
        EXPECT_DOUBLE_EQ(app.mFeverVolume, 0.85);
        EXPECT_FALSE(app.mFirstLaunchDayPassed);
        int32_t day = -1;
        // Nothing but ReadFromRegistry has run, so reading the settings for the first time is what
        // stores the launch day.
        EXPECT_TRUE(app.RegistryReadInteger("FirstLaunchTimeDay", &day));
        EXPECT_EQ(day, 365); // a leap year's last day
    }
    // Exactly 24 hours later. The day of the year drops from 365 to 0, so subtracting days without
    // the year would give a negative span.
    Vask::PlatformEnvironment::SetLocalTime(LocalTime(2025, 1, 1, 10, 0));
    Vask::SkelvanderApp app;
    app.ReadFromRegistry();
    EXPECT_TRUE(app.mFirstLaunchDayPassed) << "a whole day has passed across the new year";

    struct Case
    {
        std::tm first;
        std::tm now;
        int hours;
    };
    // The rows cover the turn of a leap year and of a common year, a span one hour short of a day,
    // and a clock set back by three days, which gives a negative count instead of zero.
    const Case cases[] = {
        {LocalTime(2024, 12, 31, 10, 0), LocalTime(2025, 1, 1, 10, 0), 24},
        {LocalTime(2025, 12, 31, 23, 0), LocalTime(2026, 1, 1, 0, 0), 1},
        {LocalTime(2025, 3, 4, 10, 0), LocalTime(2025, 3, 5, 9, 0), 23},
        {LocalTime(2025, 3, 4, 10, 0), LocalTime(2025, 3, 1, 10, 0), -72},
    };
    for (const Case& c : cases)
    {
        // The stored order is hour, day of the year, month, year; the function takes the four
        // numbers by position.
        const int first[4] = {c.first.tm_hour, c.first.tm_yday, c.first.tm_mon, c.first.tm_year};
        EXPECT_EQ(Vask::HoursBetweenLaunches(first, c.now), c.hours)
            << c.first.tm_year << "/" << c.first.tm_yday;
    }
}

#ifdef VASK_BUNDLE_DIR

// Init on the generated bundle, with the start-up groups written down instead of loaded.
struct RecordingApp : Vask::SkelvanderApp
{
    // Does not call the base method, so no art is loaded. The names are kept in call order, and
    // the comparison with the expected list checks that order too.
    void LoadGroup(const std::string& group) override { mGroups.push_back(group); }
    std::vector<std::string> mGroups;
};

TEST(SkelvanderAppInit, EveningStartPicksTheSecondPacksArt)
{
    struct Case
    {
        int hour, minute;
        std::vector<std::string> groups;
        const char* menuGroup;
    };
    // The two rows lie one minute apart, on either side of 19:00, which already counts as evening.
    const Case cases[] = {
        {18, 59, {"LoadCommon", "Load", "Sunglow"}, "MainMenuBorrin"},
        {19, 0, {"LoadCommon", "LoadDusklen", "DusklenForeground"}, "MainMenuDusklen"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each row. Its destructor resets the clock and the bundle folder, so the
        // second row does not start with the first one's time.
        AppFolders folders;
        Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
        // Bundle and clock are set before Init, which reads both while choosing the art.
        Vask::PlatformEnvironment::SetLocalTime(LocalTime(2025, 6, 1, c.hour, c.minute));
        RecordingApp app;
        app.Init();
        EXPECT_EQ(app.mEveningStart, c.hour >= 19);
        EXPECT_EQ(app.mGroups, c.groups);
        // The menu's group is the sixth entry of the list. Init has not asked for it yet; it is
        // one of those left for later loading.
        EXPECT_EQ(app.LoadingGroups()[5], c.menuGroup);
        EXPECT_NE(app.mLoadingScreen, nullptr);
        app.Shutdown();
    }
}

TEST(SkelvanderAppInit, CurUserNamingADeletedProfileTakesTheFirst)
{
    // Bob is in the roster and has to be taken; Zed is not, so the application falls back on a
    // profile that exists.
    for (const std::string& stored : {std::string("Bob"), std::string("Zed")})
    {
        AppFolders folders;
        Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
        {
            // This manager writes the roster to the scratch documents and is gone before the
            // application reads it.
            Vask::ProfileMgr profiles;
            ASSERT_NE(profiles.AddProfile("Ann"), nullptr);
            ASSERT_NE(profiles.AddProfile("Bob"), nullptr);
            ASSERT_TRUE(profiles.Save());
        }
        RecordingApp app;
        // Has to be stored before Init, which picks the profile by this setting.
        app.RegistryWriteString("CurUser", stored);
        app.Init();
        ASSERT_NE(app.mPlayerInfo, nullptr);
        // The roster is read again from disk, and the fallback is compared with what GetAnyProfile
        // answers there, so the test does not rely on the order in which profiles are kept.
        Vask::ProfileMgr reread;
        reread.Load();
        const std::string expected = stored == "Bob" ? "Bob" : reread.GetAnyProfile()->mName;
        EXPECT_EQ(app.mPlayerInfo->mName, expected) << stored;
        app.Shutdown();
    }
}

TEST(SkelvanderAppInit, StartClearsStaleTemporariesAndKeepsADamagedRosterAside)
{
    AppFolders folders;
    Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
    const fs::path userdata = folders.Docs() / "userdata";
    // Creates userdata along with replays, so files can be written in both.
    fs::create_directories(userdata / "replays");
    for (const fs::path& path :
         {userdata / "users.dat", userdata / "users.dat.saving-Ab12Cd",
          userdata / "replays/Replay3.qrl.saving-x0Y9zz", userdata / "replays/Replay3.qrl",
          userdata / "user1.dat.backup", userdata / "replays/Replay1.qrl.backup"})
        std::ofstream(path) << "\x7f damaged";
    RecordingApp app;
    app.Init();
    EXPECT_FALSE(fs::exists(userdata / "users.dat.saving-Ab12Cd"));
    EXPECT_FALSE(fs::exists(userdata / "replays/Replay3.qrl.saving-x0Y9zz"));
    EXPECT_TRUE(fs::exists(userdata / "replays/Replay3.qrl")) << "a finished file stays";
    // These names end in .backup and not in the .saving- suffix of an unfinished write, so the
    // clearing has to pass them by.
    for (const char* own : {"user1.dat.backup", "replays/Replay1.qrl.backup"})
        EXPECT_TRUE(fs::exists(userdata / own)) << own << ": the player's own file only looks alike";
    // The roster's content cannot be read, so it leaves its place and is found again below under
    // another name.
    EXPECT_FALSE(fs::exists(userdata / "users.dat"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(userdata))
        kept += entry.path().filename().string().rfind("users.dat.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
    app.Shutdown();
}

// The loading thread's procedure run on this thread over the 480x320 bundle, with a real
// renderer on a headless display.
class SkelvanderAppLoading : public VaskTest::HeadlessScreenTest
{
  protected:
    // Counts what the framework reports as each resource loads.
    struct WatchedManager : Vask::ResourceManager
    {
        // Takes the application as well, because the counters to be watched are kept there and not
        // in the manager.
        WatchedManager(Vask::ResourceLoader* loader, Vask::VaskAppBase* app)
            : ResourceManager(loader), mApp(app)
        {
        }
        // Before each resource: how many are loaded, and the progress reported for that.
        bool LoadNextResource() override
        {
            // Recorded ahead of the load, so the first entry has a count of zero and later ones
            // show the progress as it stood with that many resources done.
            mProgress.emplace_back(mApp->mCompletedLoadingThreadTasks.load(),
                                   mApp->GetLoadingThreadProgress());
            return ResourceManager::LoadNextResource();
        }
        Vask::VaskAppBase* mApp;
        std::vector<std::pair<int, double>> mProgress;
    };

    void SetUp() override
    {
        VaskTest::HeadlessScreenTest::SetUp();
        Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
        mApp = std::make_unique<Vask::SkelvanderApp>();
        Vask::AppServices::Install(mApp.get());
        // The loader is taken from the old manager while that still exists, and the replacement
        // goes on using it.
        mManager = new WatchedManager(mApp->mResourceManager->GetLoader(), mApp.get());
        delete mApp->mResourceManager;
        mApp->mResourceManager = mManager;
        // The new manager starts without the resource maps; the counts and the atlas lookups in
        // the tests need them.
        mManager->ReadAllMaps();
        // No thread is started: the tests call the procedure themselves, and the flag gives the
        // application the state it would have with one.
        mApp->mLoadingThreadStarted = true;
    }

    // Marks the pretended thread as finished before the application is destroyed, since it was
    // marked as started. One test destroys the application itself, hence the check for null. The
    // base fixture goes last, so its display is still there while the application releases its
    // images.
    void TearDown() override
    {
        if (mApp)
            mApp->mLoadingThreadCompleted = true;
        mApp.reset();
        VaskTest::HeadlessScreenTest::TearDown();
    }

    // Adds up images, sounds, fonts and atlases from kFirstThreadGroup to the end of the list.
    // Groups before that are loaded at start-up and would make the total too large.
    int CountToLoad() const
    {
        int total = 0;
        const auto groups = mApp->LoadingGroups();
        for (int i = Vask::SkelvanderApp::kFirstThreadGroup; i < Vask::SkelvanderApp::kNumLoadingGroups; ++i)
        {
            const std::string& group = groups[size_t(i)];
            total += mManager->GetNumImages(group) + mManager->GetNumSounds(group) +
                     mManager->GetNumFonts(group) + mManager->GetNumAtlas(group);
        }
        return total;
    }

    // Declared before the application, so it is built first and destroyed after it.
    AppFolders mFolders;
    std::unique_ptr<Vask::SkelvanderApp> mApp;
    WatchedManager* mManager = nullptr; // owned by the application
};

TEST_F(SkelvanderAppLoading, ProgressCountsGroupsFourToElevenAndTheUpdateIsInstalledLast)
{
    // Counted before the run, from the maps, so the procedure's own total is checked against an
    // independent one.
    const int total = CountToLoad();
    ASSERT_GT(total, 2);
    mApp->LoadingThreadProc();
    EXPECT_FALSE(mApp->mLoadingFailed);
    EXPECT_EQ(mApp->mNumLoadingThreadTasks, total);
    // With exactly half of the counted resources loaded the progress is a half.
    auto atHalf = std::find_if(mManager->mProgress.begin(), mManager->mProgress.end(),
                               [&](const auto& entry) { return 2 * entry.first >= total; });
    ASSERT_NE(atHalf, mManager->mProgress.end());
    // The entry is the first with at least half loaded: of 8 resources that is 4 and exactly 0.5,
    // of 7 it is 4 and 4/7. The exact half is therefore expected below for an even total.
    EXPECT_DOUBLE_EQ(atHalf->second, double(atHalf->first) / double(total));
    if (total % 2 == 0)
    {
        EXPECT_DOUBLE_EQ(atHalf->second, 0.5);
    }
    for (const char* group : {"Dialog", "MainMenuBorrin", "Fever", "Character"})
        EXPECT_TRUE(mManager->IsGroupLoaded(group)) << group;
    // The board's art is left to the screen that needs it, as the next test does by loading the
    // group directly.
    EXPECT_FALSE(mManager->IsGroupLoaded("Game"));
    EXPECT_EQ(mApp->mCompletedLoadingThreadTasks, total) << "every counted resource was loaded";
    EXPECT_TRUE(fs::exists(mFolders.Docs() / "net_content")) << "the live content was installed";
}

TEST_F(SkelvanderAppLoading, ArtAScreenCannotLoadIsShownNamingTheResource)
{
    mApp->LoadGroup("Dialog");
    ASSERT_TRUE(mManager->IsGroupLoaded("Dialog"));
    auto atlas = mManager->mAtlasMap.find("IMAGE_BOARD");
    ASSERT_NE(atlas, mManager->mAtlasMap.end());
    // The path is changed before the group is loaded, so the failure happens in the load itself;
    // the Dialog group is complete by then.
    atlas->second->mPath = "images/480x320/IMAGE_BOARD_MISSING.png";

    mApp->LoadGroup("Game");
    EXPECT_FALSE(mManager->IsGroupLoaded("Game"));
    // LoadGroup leaves the failure with the manager, and the dialog appears with this call.
    mApp->ReportResourceError();
    Vask::Dialog* shown = mApp->GetDialog(DialogId::LoadError);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mDialogHeader, L"Load Error");
    EXPECT_NE(shown->mDialogLines.find(L"IMAGE_BOARD_MISSING.png"), std::wstring::npos)
        << shown->mDialogLines;
    mApp->KillDialog(DialogId::LoadError);
    // The dialog is closed first, so finding none afterwards means the second report stayed
    // silent.
    mApp->ReportResourceError();
    EXPECT_EQ(mApp->GetDialog(DialogId::LoadError), nullptr) << "shown once";
}

TEST_F(SkelvanderAppLoading, AMissingFeverResourceStopsTheLoadBeforeTheUpdate)
{
    // The file of the group's atlas is not in the bundle.
    auto atlas = mManager->mAtlasMap.find("IMAGE_FEVER_LOC");
    ASSERT_NE(atlas, mManager->mAtlasMap.end());
    atlas->second->mPath = "images/480x320/IMAGE_FEVER_LOC_MISSING";

    // The failure comes back as a flag and the procedure returns normally, so the state it leaves
    // behind can be checked.
    mApp->LoadingThreadProc();
    EXPECT_TRUE(mApp->mLoadingFailed);
    for (const char* group : {"Dialog", "MainMenuBorrin", "Interface"})
        EXPECT_TRUE(mManager->IsGroupLoaded(group)) << group;
    // Groups that come after the failed one are not attempted, while those loaded before it stay
    // loaded.
    for (const char* group : {"Fever", "MainMenuCommon", "LuckySpin", "LoadingThread", "Character"})
        EXPECT_FALSE(mManager->IsGroupLoaded(group)) << group;
    // The star images belong to the failed group, so the pointers have to stay null and not point
    // at something half loaded.
    for (Vask::Image* star : mApp->mFeverStars)
        EXPECT_EQ(star, nullptr);
    EXPECT_FALSE(fs::exists(mFolders.Docs() / "net_content")) << "no content update after a failed load";

    // The globals held what the application's manager loaded: they go with it.
    ASSERT_NE(Vask::IMAGE_DIALOG, nullptr);
    mApp->mLoadingThreadCompleted = true;
    mApp.reset();
    EXPECT_EQ(Vask::IMAGE_DIALOG, nullptr);
}

#endif

// Focus over a board: looping ball sounds come back on new instances; the pause is balanced.
struct CountingVoice : Vask::SoundInstance
{
    // The counter belongs to the supply and is shared, so it shows the total over several voices,
    // including one a test makes itself.
    explicit CountingVoice(int* plays) : mPlays(plays) {}
    bool Play(bool looping, bool autoRelease) override
    {
        // Restarted loops are recognised by both flags being set; a single-flag or one-shot play
        // is not counted.
        if (looping && autoRelease)
            ++*mPlays;
        return true;
    }
    bool Play(bool) override { return true; }
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    void Stop() override {}
    // Answers that it is playing, so a loop held by a ball counts as active when focus is lost.
    bool IsPlaying() override { return true; }
    bool IsDormant() override { return false; }
    double GetVolume() override { return 1.0; }
    int* mPlays;
};

struct VoiceSupply : Vask::NullSoundManager
{
    Vask::SoundInstance* GetSoundInstance(unsigned int) override
    {
        // Stands for a sound system with no voice free, a case the caller has to cope with.
        if (!mSupply)
            return nullptr;
        // Each voice is allocated on its own, so pointers handed out earlier stay valid when the
        // vector grows.
        mVoices.push_back(std::make_unique<CountingVoice>(&mPlays));
        return mVoices.back().get();
    }
    bool mSupply = true;
    int mPlays = 0;
    std::vector<std::unique_ptr<CountingVoice>> mVoices;
};

class SkelvanderAppFocus : public VaskTest::BoardFixture
{
  protected:
    void SetUp() override
    {
        mSounds = new VoiceSupply();
        mApp.mSoundManager = mSounds; // the application deletes it
        // The application only borrows the board. The fixture owns it, which is why TearDown
        // clears the pointer before the two are destroyed.
        mApp.mBoard = mBoard.get();
        // The two loops get different ids, standing in for the ones that loading the sounds would
        // assign.
        Vask::SOUND_FIREBALLLOOP = 3;
        Vask::SOUND_LIGHTNING_LOOP = 4;
    }
    void TearDown() override { mApp.mBoard = nullptr; }

    VoiceSupply* mSounds = nullptr;
};

TEST_F(SkelvanderAppFocus, AFireballLoopRestartsOnANewInstanceAndThePauseIsKept)
{
    Vask::Ball* ball = AddBall(300, 300);
    // Lives in the test and not in the supply, so a voice handed out later is sure to have another
    // address.
    CountingVoice old(&mSounds->mPlays);
    ball->mFireballSound = &old;
    // Taken as a baseline, because the board may already be paused for other reasons; losing focus
    // adds one and regaining it takes that one away.
    const int pauses = Vask::BoardTestAccess::Of(mBoard)->mPause.mCount;

    mApp.LostFocus();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mCount, pauses + 1);
    mApp.GotFocus();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mCount, pauses);
    ASSERT_NE(ball->mFireballSound, nullptr);
    EXPECT_NE(ball->mFireballSound, &old);
    // One play in total: the new voice was started once, and the old one was not started again.
    EXPECT_EQ(mSounds->mPlays, 1);
    EXPECT_EQ(ball->mLightningSound, nullptr) << "no lightning loop was playing";

    // Without a voice to give, nothing plays and the ball holds none.
    mSounds->mSupply = false;
    // The ball now holds the voice from the first round, so this round has a loop to bring back
    // and no voice for it.
    mApp.LostFocus();
    mApp.GotFocus();
    // The old pointer has to be dropped too, or the ball would keep a voice that focus loss had
    // stopped.
    EXPECT_EQ(ball->mFireballSound, nullptr);
    EXPECT_EQ(mSounds->mPlays, 1);
}

TEST(SkelvanderAppOptions, SetColorblindAnswersWhetherItChanged)
{
    Vask::SkelvanderApp app;
    // The option is static and shared by the whole process, so its value is kept and put back at
    // the end. It is set to false in between to make the first call a real change.
    const bool before = Vask::RirInfo::mColorblind;
    Vask::RirInfo::mColorblind = false;
    EXPECT_TRUE(app.SetColorblind(true));
    // The value is already true, so the same call now reports that nothing changed.
    EXPECT_FALSE(app.SetColorblind(true));
    EXPECT_TRUE(Vask::RirInfo::mColorblind);
    Vask::RirInfo::mColorblind = before;
}

} // namespace
