/*
 * Checks the launch, event and rating state kept in preferences for each bundle version, and the
 * achievement session that works on a local store file. Counting calls can return before their
 * result is stored, so WaitForPendingCounts has to come before any check of a counter. The first
 * count under a changed bundle version starts the counters afresh. The achievement session runs in
 * a fixed order: authentication, then loading, then reporting; a failed authentication stops the
 * rest. The two halves share the stored flag that says whether achievements were loaded.
 */
#include "framework/app/VaskGameCenter.h"
#include "framework/app/VaskPlatform.h"
#include "framework/app/VaskTracker.h"
#include "platform/LocalGameCenter.h"

#include "TestApp.h"
#include "support/FileContents.h"
#include "support/PipeReads.h"

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

namespace fs = std::filesystem;

struct Tracker : AppTest
{
    void SetUp() override
    {
        AppTest::SetUp();
        SetVersion("100");
    }
    // The version is pasted into the JSON without escaping, so it must not hold quotes or
    // backslashes; "100" gives {"CFBundleVersion": "100"}.
    void SetVersion(const std::string& version)
    {
        fs::create_directories(home / "bundle");
        WriteFile(home / "bundle/Info.json", R"({"CFBundleVersion": ")" + version + R"("})");
    }
    // Waits after the launch, so a test can read the counters as soon as this returns.
    void Launch()
    {
        VaskTracker::appLaunched();
        VaskTracker::WaitForPendingCounts();
    }
    void Event()
    {
        VaskTracker::eventTriggered();
        VaskTracker::WaitForPendingCounts();
    }
    // The stored value as a new process would read it.
    Preferences::Value Stored(const std::string& key)
    {
        // A fresh Preferences object reads what was saved, not the tracker's memory. A missing key
        // fails the test and yields a placeholder string, so the comparison that follows fails too
        // instead of reading an empty optional.
        auto value = Preferences(home / "config").Get(key);
        EXPECT_TRUE(value.has_value()) << key;
        return value.value_or(Preferences::Value(std::string("missing")));
    }
    static double Now()
    {
        using namespace std::chrono;
        // Seconds since the system clock's epoch as a double, the unit in which the first launch
        // date is stored.
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

} // namespace

TEST_F(Tracker, LaunchesCountPerVersion)
{
    double before = Now();
    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 1);
    EXPECT_EQ(Stored("kVaskAppCurrentVersion"), Preferences::Value(std::string("100")));
    // The stored type counts as well as the number: variants are equal only if they hold the same
    // alternative, hence the explicit int32_t.
    EXPECT_EQ(Stored("kVaskAppExecutionsNoReset"), Preferences::Value(int32_t(1)));
    EXPECT_EQ(Stored("kVaskAppRated"), Preferences::Value(false));
    EXPECT_EQ(Stored("kVaskAppDeclinedToRate"), Preferences::Value(false));
    double firstLaunch = std::get<double>(Stored("kVaskAppFirstLaunchDate"));
    // The launch date must fall between the two clock readings, with one second of slack on each
    // side.
    EXPECT_GE(firstLaunch, before - 1.0);
    EXPECT_LE(firstLaunch, Now() + 1.0);

    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 2);
    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 3);
    Event();
    Event();
    EXPECT_EQ(VaskTracker::sharedInstance()->eventCount(), 2);
    EXPECT_EQ(std::get<double>(Stored("kVaskAppFirstLaunchDate")), firstLaunch) << "kept within a version";

    // Declining holds only for the current version; the launch under 101 below lifts it.
    AppDidDeclineToRate();
    EXPECT_FALSE(IsAppReadyToRate());

    SetVersion("101");
    // Without the reset this launch would give 4 launches and 4 executions and leave 2 events.
    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 1);
    EXPECT_EQ(VaskTracker::sharedInstance()->executionCount(), 1);
    EXPECT_EQ(Stored("kVaskAppCurrentVersion"), Preferences::Value(std::string("101")));
    EXPECT_EQ(Stored("kVaskAppLaunchCount"), Preferences::Value(int32_t(1)));
    EXPECT_EQ(Stored("kVaskAppEventCount"), Preferences::Value(int32_t(0)));
    EXPECT_TRUE(IsAppReadyToRate()) << "a new version may be rated again";
}

TEST_F(Tracker, ResetLaunchCountKeepsTheExecutions)
{
    Launch();
    Launch();
    Launch();
    // Only the launch count goes back to zero. After the next launch it is 1, while the executions
    // have gone from 3 to 4.
    ResetAppLaunchCount();
    EXPECT_EQ(GetAppLaunchCount(), 0);
    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 1);
    EXPECT_EQ(VaskTracker::sharedInstance()->executionCount(), 4);
}

TEST_F(Tracker, AnEventOfANewVersionResetsTheOtherCounters)
{
    Launch();
    Launch();
    SetVersion("200");
    // This event is the first count under version 200, so it clears the two launches, the
    // executions and the date before counting itself as 1. The date stays 0.0, meaning not set,
    // because an event is not a launch.
    Event();
    EXPECT_EQ(VaskTracker::sharedInstance()->eventCount(), 1);
    EXPECT_EQ(Stored("kVaskAppLaunchCount"), Preferences::Value(int32_t(0)));
    EXPECT_EQ(Stored("kVaskAppExecutionsNoReset"), Preferences::Value(int32_t(0)));
    EXPECT_EQ(Stored("kVaskAppFirstLaunchDate"), Preferences::Value(0.0));
    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 1);
    EXPECT_GT(std::get<double>(Stored("kVaskAppFirstLaunchDate")), 0.0) << "set by the next launch";
}

TEST_F(Tracker, ConcurrentCountsAreNotLost)
{
    // Calls the tracker directly instead of through Launch and Event, which wait after each call,
    // so that counts can overlap. The single wait at the end covers both kinds.
    for (int i = 0; i < 12; ++i)
        VaskTracker::appLaunched();
    for (int i = 0; i < 5; ++i)
        VaskTracker::eventTriggered();
    VaskTracker::WaitForPendingCounts();
    EXPECT_EQ(Stored("kVaskAppLaunchCount"), Preferences::Value(int32_t(12)));
    EXPECT_EQ(Stored("kVaskAppEventCount"), Preferences::Value(int32_t(5)));
}

TEST_F(Tracker, RatingOpensTheReviewPageOnce)
{
    EXPECT_TRUE(IsAppReadyToRate());
    std::vector<std::string> opened;
    PlatformEnvironment::SetURLOpener(
        [&opened](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    // Keeps the log of the opened address out of the test output; the text is dropped.
    testing::internal::CaptureStdout();
    AppDidRate();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(IsAppReadyToRate());
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

TEST_F(Tracker, AchievementsLoadedFlag)
{
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
    // The query has a side effect: with nothing stored yet, it writes false.
    EXPECT_EQ(Stored("kGameCenterAchievementsLoaded"), Preferences::Value(false)) << "stored on first ask";
    VaskTracker::appDidLoadGameCenterAchievements();
    EXPECT_TRUE(IsGameCenterAchievementsLoaded());
    // Clears the flag again, so a later authentication loads the achievements anew.
    AppDidSyncWithGameCenterAchievements();
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
}

namespace
{

struct GameCenter : AppTest
{
    void SetUp() override
    {
        AppTest::SetUp();
        PlatformEnvironment::SetSystemVersion("5.0");
    }
    void SetModel(const std::string& machine)
    {
        // The model is cached, so the new identifier has no effect without the reset that follows.
        PlatformEnvironment::SetMachineIdentifier(machine);
        VaskDevice::ResetDeviceModelCache();
    }
    std::map<std::string, double> Reported()
    {
        // An empty map is a valid store without achievements; an empty optional means that the
        // store could not be read and fails the test.
        auto stored = LocalGameCenter::LoadAchievements();
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(std::map<std::string, double>{});
    }
};

} // namespace

TEST_F(GameCenter, AvailabilityNeedsANewEnoughSystemAndDevice)
{
    // Both conditions must hold. "iPhone1,1" is refused even with system 9.3, and "iPod2,1" is
    // accepted with 4.1 but not with 4.0.2.
    const struct
    {
        const char* machine;
        const char* system;
        bool available;
    } cases[] = {
        {"iPhone1,2", "5.0", false},   {"iPhone1,1", "9.3", false}, {"iPod1,1", "5.0", false},
        {"iPod2,1", "4.1", true},      {"iPod2,1", "4.0.2", false}, {"iPhone4,1", "4.10", true},
        {"linux-x86_64", "6.1", true},
    };
    for (const auto& c : cases)
    {
        SetModel(c.machine);
        PlatformEnvironment::SetSystemVersion(c.system);
        EXPECT_EQ(GameCenter_IsGameCenterAvailable(), c.available) << c.machine << " " << c.system;
    }
}

TEST_F(GameCenter, UnavailableOnModelCode2DoesNothing)
{
    SetModel("iPhone1,2");
    GameCenter_AuthenticateLocalPlayer();
    GameCenter_ReportAchievementIdentifier("skelv.first_win");
    EXPECT_FALSE(IsGameCenterAchievementsLoaded()) << "no authentication, so no load";
    EXPECT_FALSE(fs::exists(LocalGameCenter::AchievementsPath()));
}

TEST_F(GameCenter, SignedInPlayerLoadsAndReportsAchievements)
{
    // Written straight to the store, past the session, so that the load after authentication has
    // something to find.
    ASSERT_TRUE(LocalGameCenter::ReportAchievement("skelv.old", 50.0));
    VaskGameCenter center;
    center.reportAchievementWithIdentifier("skelv.too_early");
    EXPECT_EQ(Reported().count("skelv.too_early"), 0u) << "nothing is reported before authentication";

    center.authenticateLocalPlayer();
    EXPECT_TRUE(center.isAuthenticated());
    EXPECT_TRUE(IsGameCenterAchievementsLoaded());
    EXPECT_TRUE(center.isGameCenterAchievementAvailable());
    EXPECT_TRUE(center.isGameCenterAchievementAvailable("skelv.old"));
    EXPECT_EQ(center.getAchievementFromIdentifier("skelv.old").percentComplete, 50.0);
    EXPECT_FALSE(center.isGameCenterAchievementAvailable("skelv.new"));
    // Asking for an unknown identifier creates its entry, so the check for absence has to come
    // before this call.
    EXPECT_EQ(center.getAchievementFromIdentifier("skelv.new").identifier, "skelv.new");
    EXPECT_TRUE(center.isGameCenterAchievementAvailable("skelv.new")) << "created and kept";

    // A report without a percentage counts as 100. The older entry keeps its 50, so saving adds to
    // the store instead of replacing it.
    center.reportAchievementWithIdentifier("skelv.first_win");
    auto reported = Reported();
    EXPECT_EQ(reported["skelv.first_win"], 100.0);
    EXPECT_EQ(reported["skelv.old"], 50.0);
    EXPECT_EQ(ReadFile(LocalGameCenter::AchievementsPath()).find("XXXXXX"), std::string::npos);

    center.resetAchievements();
    EXPECT_TRUE(Reported().empty());
}

TEST_F(GameCenter, PlayerNeverSignedInEndsTheSequence)
{
    // With sign-in refused, the loaded flag stays false and the later report is dropped without
    // creating a store file.
    PlatformEnvironment::SetLocalPlayerSignedIn(false);
    VaskGameCenter center;
    center.authenticateLocalPlayer();
    EXPECT_FALSE(center.isAuthenticated());
    EXPECT_FALSE(IsGameCenterAchievementsLoaded()) << "no load after a failed authentication";
    center.reportAchievementWithIdentifier("skelv.first_win");
    EXPECT_FALSE(fs::exists(LocalGameCenter::AchievementsPath()));
}

// A damaged store, a pipe no one writes and a store larger than any written (white space after a
// whole store): none is waited on, each is logged, none is saved over.
TEST_F(GameCenter, DamagedUnreadableAndHugeAchievementFilesAreKept)
{
    // The folder has to exist before the test places its own files and pipe there.
    fs::create_directories(home / "documents");
    const std::string path = LocalGameCenter::AchievementsPath();
    std::string huge = R"({"skelv.old": 50})";
    // One byte over the limit. The text would still parse as a store, so only its size can cause
    // the refusal.
    huge.resize(LocalGameCenter::kMaxFileSize + 1, ' ');
    const struct
    {
        const char* what;
        std::string bytes; // empty: a pipe
        std::string logged;
    } cases[] = {
        {"damaged", "{broken", "Damaged achievements file"},
        {"pipe", "", "Cannot read " + path},
        {"huge", huge, "larger than"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous round's file has to go first: mkfifo fails on an existing name, and opening
        // a leftover pipe for writing would block without a reader.
        fs::remove(path);
        if (c.bytes.empty())
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            WriteFile(path, c.bytes);
        // The previous round left the flag set. Clearing it makes this round load again and gives
        // the check of the flag below its meaning.
        AppDidSyncWithGameCenterAchievements();
        VaskGameCenter center;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(EndsWithoutAWriter(path,
                                       [&]
                                       {
                                           // The report follows the failed load because it is the
                                           // step that could save, and so the one that could
                                           // overwrite the unread store.
                                           center.authenticateLocalPlayer();
                                           center.reportAchievementWithIdentifier("skelv.first_win");
                                       }));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.logged), std::string::npos) << out;
        EXPECT_TRUE(IsGameCenterAchievementsLoaded()) << "marked loaded whatever the outcome";
        // The flag says that a load was attempted, not that it brought any achievements.
        EXPECT_FALSE(center.isGameCenterAchievementAvailable());
        // The pipe is checked by its type, since reading it without a writer would block.
        if (c.bytes.empty())
            EXPECT_TRUE(fs::is_fifo(path));
        else
            EXPECT_TRUE(ReadFile(path) == c.bytes) << "kept as it was";
    }
}

TEST_F(GameCenter, FreeFunctionsReachTheSharedSession)
{
    // The free functions do nothing on a device that is not supported, so a supported model is set
    // first.
    SetModel("iPhone4,1");
    // No session object is passed, so the authentication made here must carry over to the separate
    // report calls below.
    GameCenter_AuthenticateLocalPlayer();
    GameCenter_ReportAchievementIdentifier("skelv.fever");
    // The two escaped bytes are the UTF-8 form of one accented letter. This report is dropped,
    // which leaves a single entry in the store.
    GameCenter_ReportAchievementIdentifier("skelv.caf\xC3\xA9");
    auto reported = Reported();
    EXPECT_EQ(reported.size(), 1u) << "identifiers are ASCII";
    EXPECT_EQ(reported["skelv.fever"], 100.0);
}
