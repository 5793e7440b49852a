#pragma once

#include <atomic>

namespace Vask
{

// The counters behind the rate-this-app prompt and the flag that asks the game to synchronise
// its awards with Game Center, kept per application version ("CFBundleVersion") in the user
// defaults (the shared Preferences store).
class VaskTracker
{
  public:
    VaskTracker() = default;
    VaskTracker(const VaskTracker&) = delete;
    VaskTracker& operator=(const VaskTracker&) = delete;

    static VaskTracker* sharedInstance();

    // Count one launch or event of the shared instance on a new detached thread.
    static void appLaunched();
    static void eventTriggered();
    // Blocks until every counting thread started so far has finished.
    static void WaitForPendingCounts();

    // Count at once, on the calling thread. Counting is serialised, so concurrent calls never
    // lose a count.
    void increaseLaunchCount();
    void increaseEventCount();

    static void resetLaunchCount();
    static bool isAppReadyToRate();
    // Remembers the rating and opens the store's review page.
    static void appDidRate();
    static void appDidDeclineToRate();
    static bool isGameCenterAchievementsLoaded();
    static void appDidLoadGameCenterAchievements();
    static void appDidSyncWithGameCenterAchievements();

    // The last values the counters wrote (0 until the first count of this process).
    int launchCount() const { return mLaunchCount; }
    int eventCount() const { return mEventCount; }
    int executionCount() const { return mExecutionCount; }
    void setLaunchCount(int count) { mLaunchCount = count; }
    void setEventCount(int count) { mEventCount = count; }
    void setExecutionCount(int count) { mExecutionCount = count; }

  private:
    std::atomic<int> mLaunchCount{0};
    std::atomic<int> mEventCount{0};
    std::atomic<int> mExecutionCount{0};
};

// The game's access to the counters.
int GetAppLaunchCount();
bool IsAppReadyToRate();
void ResetAppLaunchCount();
void AppDidRate();
void AppDidDeclineToRate();
bool IsGameCenterAchievementsLoaded();
void AppDidSyncWithGameCenterAchievements();

} // namespace Vask
