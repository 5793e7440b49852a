/*
 * Counts launches and events per bundle version in the shared Preferences store, and keeps the
 * rating and achievement flags beside them. appLaunched and eventTriggered start a detached thread
 * that ends up in Count, which either adds to the stored numbers or restarts them when the bundle
 * version has changed. gCountMutex covers the store accesses, while gPendingMutex guards only the
 * number of counts still under way, on which WaitForPendingCounts sleeps. The atomics in the
 * shared instance mirror the last numbers written, so reading them needs no lock.
 */
#include "framework/app/VaskTracker.h"

#include "framework/app/VaskPlatform.h"
#include "framework/core/CDetachedThread.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace Vask
{

namespace
{

const char* const kCurrentVersion = "kVaskAppCurrentVersion";
const char* const kFirstLaunchDate = "kVaskAppFirstLaunchDate";
const char* const kLaunchCount = "kVaskAppLaunchCount";
const char* const kEventCount = "kVaskAppEventCount";
const char* const kExecutionsNoReset = "kVaskAppExecutionsNoReset";
const char* const kRated = "kVaskAppRated";
const char* const kDeclinedToRate = "kVaskAppDeclinedToRate";
const char* const kAchievementsLoaded = "kGameCenterAchievementsLoaded";

// The store's review page of the application.
const char* const kReviewURL = "https://store.skelvander.invalid/app/skelvander/review";

// Serialises every read-modify-write of the counters.
std::mutex gCountMutex;

// Kept apart from gCountMutex so that finishing or awaiting a count does not contend with the
// store work.
std::mutex gPendingMutex;
std::condition_variable gPendingDone;
// Counts requested but not finished; guarded by gPendingMutex.
int gPending = 0;

// Missing keys read as 0 or false; numbers of the other kinds convert as the user defaults do.
int ReadInt(Preferences& store, const char* key)
{
    auto value = store.Get(key);
    if (!value)
        return 0;
    if (auto* i = std::get_if<int32_t>(&*value))
        return *i;
    // The fraction is dropped: a stored 3.7 reads as 3.
    if (auto* d = std::get_if<double>(&*value))
        return int(*d);
    if (auto* b = std::get_if<bool>(&*value))
        return *b ? 1 : 0;
    return 0;
}

double ReadDouble(Preferences& store, const char* key)
{
    auto value = store.Get(key);
    if (!value)
        return 0.0;
    if (auto* d = std::get_if<double>(&*value))
        return *d;
    if (auto* i = std::get_if<int32_t>(&*value))
        return *i;
    return 0.0;
}

bool ReadBool(Preferences& store, const char* key)
{
    // Going through ReadInt means a stored number also works as a flag, with anything but 0 true.
    return ReadInt(store, key) != 0;
}

double Now()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string BundleVersion()
{
    return PlatformEnvironment::BundleInfoString("CFBundleVersion").value_or(std::string());
}

void SetBool(const char* key, bool value)
{
    // gCountMutex is not recursive, so SetBool must not be called by code that already holds it,
    // such as the functions passed to Count.
    std::lock_guard<std::mutex> lock(gCountMutex);
    Preferences& store = Preferences::Shared();
    store.Set(key, value);
    store.Synchronize();
}

// Steps shared by both counters: the tracked version (the bundle's when none is stored yet) and
// the rating flags present.
std::string PrepareStore(Preferences& store, const std::string& bundleVersion)
{
    // The caller holds gCountMutex. On a first run the bundle's version is stored here and then
    // read back, so Count sees equal versions and takes the counting path, where missing counters
    // read as 0 and become 1.
    if (!store.Contains(kCurrentVersion))
        store.Set(kCurrentVersion, bundleVersion);
    if (!store.Contains(kRated))
        store.Set(kRated, false);
    if (!store.Contains(kDeclinedToRate))
        store.Set(kDeclinedToRate, false);
    auto tracked = store.Get(kCurrentVersion);
    auto* text = tracked ? std::get_if<std::string>(&*tracked) : nullptr;
    // A stored version that is not a string reads as empty, which Count treats as a change of
    // version unless the bundle's version is empty too.
    return text ? *text : std::string();
}

// The counters of a version seen for the first time, rating flags cleared.
void RestartCounts(Preferences& store, double firstLaunchDate, int launches, int events, int executions)
{
    // kAchievementsLoaded is not touched, so that flag carries over to the new version.
    store.Set(kFirstLaunchDate, firstLaunchDate);
    store.Set(kLaunchCount, int32_t(launches));
    store.Set(kEventCount, int32_t(events));
    store.Set(kRated, false);
    store.Set(kDeclinedToRate, false);
    store.Set(kExecutionsNoReset, int32_t(executions));
}

// One count under the counters' lock: `counted` while the stored version is the bundle's, else
// the version is updated and `restarted` runs; then the store is saved.
template <typename Counted, typename Restarted> void Count(Counted counted, Restarted restarted)
{
    void* pool = CreateAutoReleasePool();
    std::string bundleVersion = BundleVersion();
    {
        std::lock_guard<std::mutex> lock(gCountMutex);
        Preferences& store = Preferences::Shared();
        std::string tracked = PrepareStore(store, bundleVersion);
        if (tracked == bundleVersion)
        {
            // 0.0 stands for "no launch date yet". It is found on a first run, and also after an
            // event was the first thing counted for a new version.
            if (ReadDouble(store, kFirstLaunchDate) == 0.0)
                store.Set(kFirstLaunchDate, Now());
            counted(store);
        }
        else
        {
            // Both the version and the counters change under one lock, so another count cannot see
            // the new version with the old numbers.
            store.Set(kCurrentVersion, bundleVersion);
            restarted(store);
        }
        store.Synchronize(); // a failure is the store's to log
    }
    DestroyAutoReleasePool(pool);
}

void CountFinished()
{
    // The decrement happens under the mutex so that a waiter cannot miss the wake-up between
    // testing gPending and going to sleep.
    std::lock_guard<std::mutex> lock(gPendingMutex);
    --gPending;
    gPendingDone.notify_all();
}

void LaunchThread(void*)
{
    // CountFinished must come last: once gPending reaches 0, WaitForPendingCounts returns and its
    // caller may rely on the stored count.
    VaskTracker::sharedInstance()->increaseLaunchCount();
    CountFinished();
}

void EventThread(void*)
{
    VaskTracker::sharedInstance()->increaseEventCount();
    CountFinished();
}

void StartCounting(ThreadFunction function)
{
    {
        // Raised before the thread exists. If the thread did this itself, WaitForPendingCounts
        // could run first, find 0 and return too early.
        std::lock_guard<std::mutex> lock(gPendingMutex);
        ++gPending;
    }
    CDetachedThread thread(function, nullptr, 1.0f);
    if (!thread.Started())
    {
        // Count on this thread rather than lose the count.
        function(nullptr);
    }
}

} // namespace

VaskTracker* VaskTracker::sharedInstance()
{
    static VaskTracker instance;
    return &instance;
}

void VaskTracker::appLaunched()
{
    StartCounting(LaunchThread);
}

void VaskTracker::eventTriggered()
{
    StartCounting(EventThread);
}

void VaskTracker::WaitForPendingCounts()
{
    // wait releases the mutex while it sleeps and tests gPending again after each wake-up, so with
    // two counts running the first one's notification does not end the wait.
    std::unique_lock<std::mutex> lock(gPendingMutex);
    gPendingDone.wait(lock, [] { return gPending == 0; });
}

void VaskTracker::increaseLaunchCount()
{
    Count(
        [this](Preferences& store)
        {
            // Reads the stored number rather than the member, which is 0 at process start: with 4
            // stored, the first launch of this process gives 5.
            mLaunchCount = ReadInt(store, kLaunchCount) + 1;
            store.Set(kLaunchCount, int32_t(mLaunchCount));
            mExecutionCount = ReadInt(store, kExecutionsNoReset) + 1;
            store.Set(kExecutionsNoReset, int32_t(mExecutionCount));
        },
        [this](Preferences& store)
        {
            mLaunchCount = 1;
            mExecutionCount = 1;
            // The launch that brings in the new version is itself the first: one launch, no
            // events, one execution.
            RestartCounts(store, Now(), 1, 0, 1);
        });
}

void VaskTracker::increaseEventCount()
{
    Count(
        [this](Preferences& store)
        {
            mEventCount = ReadInt(store, kEventCount) + 1;
            store.Set(kEventCount, int32_t(mEventCount));
        },
        [this](Preferences& store)
        {
            mEventCount = 1;
            // An event came first for this version, so launches and executions start at 0 and the
            // date stays 0.0 until the next count fills it in.
            RestartCounts(store, 0.0, 0, 1, 0);
        });
}

void VaskTracker::resetLaunchCount()
{
    std::lock_guard<std::mutex> lock(gCountMutex);
    Preferences& store = Preferences::Shared();
    // Only the launch count goes back to 0; the execution count under kExecutionsNoReset carries
    // on, so the two can differ afterwards.
    store.Set(kLaunchCount, int32_t(0));
    store.Synchronize();
    sharedInstance()->setLaunchCount(0);
}

bool VaskTracker::isAppReadyToRate()
{
    std::lock_guard<std::mutex> lock(gCountMutex);
    Preferences& store = Preferences::Shared();
    // Either answer, rated or declined, ends the prompting until a new version clears both flags.
    return !ReadBool(store, kRated) && !ReadBool(store, kDeclinedToRate);
}

void VaskTracker::appDidRate()
{
    // The flag is saved, and the lock released, before the page is opened, so the rating is
    // remembered whatever OpenURL returns.
    SetBool(kRated, true);
    OpenURL(kReviewURL);
}

void VaskTracker::appDidDeclineToRate()
{
    SetBool(kDeclinedToRate, true);
}

bool VaskTracker::isGameCenterAchievementsLoaded()
{
    std::lock_guard<std::mutex> lock(gCountMutex);
    Preferences& store = Preferences::Shared();
    // The first query also writes the flag, so the key exists in the store from then on.
    if (!store.Contains(kAchievementsLoaded))
    {
        store.Set(kAchievementsLoaded, false);
        store.Synchronize();
        return false;
    }
    return ReadBool(store, kAchievementsLoaded);
}

void VaskTracker::appDidLoadGameCenterAchievements()
{
    SetBool(kAchievementsLoaded, true);
}

void VaskTracker::appDidSyncWithGameCenterAchievements()
{
    // Clears the flag once the awards are synchronised, so the query gives false until
    // achievements are loaded again.
    SetBool(kAchievementsLoaded, false);
}

int GetAppLaunchCount()
{
    return VaskTracker::sharedInstance()->launchCount();
}

bool IsAppReadyToRate()
{
    return VaskTracker::isAppReadyToRate();
}

void ResetAppLaunchCount()
{
    VaskTracker::resetLaunchCount();
}

void AppDidRate()
{
    VaskTracker::appDidRate();
}

void AppDidDeclineToRate()
{
    VaskTracker::appDidDeclineToRate();
}

bool IsGameCenterAchievementsLoaded()
{
    return VaskTracker::isGameCenterAchievementsLoaded();
}

void AppDidSyncWithGameCenterAchievements()
{
    VaskTracker::appDidSyncWithGameCenterAchievements();
}

} // namespace Vask
