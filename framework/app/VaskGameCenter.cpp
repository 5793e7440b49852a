/*
 * Keeps the local player's sign-in state and a cache of achievements, and passes reports and
 * resets on to LocalGameCenter. authenticateLocalPlayer comes first: it reads the sign-in state
 * and, on success, fills the cache; until the player is signed in, reports and resets are dropped.
 * mMutex guards the flags and the map. The free functions at the end add the availability check
 * before they use the shared instance.
 */
#include "framework/app/VaskGameCenter.h"

#include "framework/app/VaskDevice.h"
#include "framework/app/VaskTracker.h"
#include "platform/LocalGameCenter.h"
#include "platform/PlatformEnvironment.h"

namespace Vask
{

VaskGameCenter* VaskGameCenter::sharedInstance()
{
    static VaskGameCenter instance;
    return &instance;
}

bool VaskGameCenter::isGameCenterAvailable()
{
    // The local-player service always exists on this port.
    bool systemOk = VaskDevice::CompareVersions(PlatformEnvironment::SystemVersion(), "4.1") >= 0;
    // Code 3 is "iPod2,1", so the three models before it are refused, while unlisted models (12)
    // pass.
    return systemOk && VaskDevice::getDeviceModel() >= 3;
}

void VaskGameCenter::authenticateLocalPlayer()
{
    bool signedIn = PlatformEnvironment::IsLocalPlayerSignedIn();
    {
        // The block releases the lock before the calls below, which take the same non-recursive
        // mutex and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(mMutex);
        mAuthenticated = signedIn;
    }
    if (!signedIn)
        return; // authentication failed: the sequence ends here
    registerForAuthenticationNotification();
    loadAchievements();
}

bool VaskGameCenter::isAuthenticated() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAuthenticated;
}

void VaskGameCenter::registerForAuthenticationNotification()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRegistered = true;
}

void VaskGameCenter::authenticationChanged()
{
    // Only the flag is refreshed here; achievements are loaded by authenticateLocalPlayer alone.
    bool signedIn = PlatformEnvironment::IsLocalPlayerSignedIn();
    std::lock_guard<std::mutex> lock(mMutex);
    mAuthenticated = signedIn;
}

void VaskGameCenter::loadAchievements()
{
    auto loaded = LocalGameCenter::LoadAchievements();
    // The tracker is told even when loading failed, and before the map is filled. The lock is not
    // held yet, so the tracker can call back into this object.
    VaskTracker::appDidLoadGameCenterAchievements();
    if (!loaded)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    // Merges: loaded entries replace those with the same identifier, others stay.
    for (const auto& [identifier, percent] : *loaded)
        mAchievements[identifier] = GameCenterAchievement{identifier, percent};
}

void VaskGameCenter::reportAchievementWithIdentifier(const std::string& identifier)
{
    // Without a signed-in player the report is dropped, not queued. A report that is sent leaves
    // the cached percentage as it was until the next load.
    if (!isAuthenticated())
        return;
    // Report errors are ignored, as the service's completion would.
    LocalGameCenter::ReportAchievement(identifier, 100.0);
}

GameCenterAchievement VaskGameCenter::getAchievementFromIdentifier(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mAchievements.find(identifier);
    if (it == mAchievements.end())
        it = mAchievements.emplace(identifier, GameCenterAchievement{identifier, 0.0}).first;
    return it->second;
}

bool VaskGameCenter::isGameCenterAchievementAvailable(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAchievements.count(identifier) != 0;
}

bool VaskGameCenter::isGameCenterAchievementAvailable() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mAchievements.empty();
}

void VaskGameCenter::resetAchievements()
{
    if (!isAuthenticated())
        return;
    // Goes to the service only; the entries in mAchievements stay.
    LocalGameCenter::ResetAchievements();
}

std::map<std::string, GameCenterAchievement> VaskGameCenter::achievementsDictionary() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The copy is made under the lock, so the caller can walk it while other threads change the
    // map.
    return mAchievements;
}

void GameCenter_AuthenticateLocalPlayer()
{
    if (VaskGameCenter::isGameCenterAvailable())
        VaskGameCenter::sharedInstance()->authenticateLocalPlayer();
}

void GameCenter_ReportAchievementIdentifier(const std::string& identifier)
{
    if (!VaskGameCenter::isGameCenterAvailable())
        return;
    // Identifiers are ASCII; any other text cannot name an achievement.
    for (char c : identifier)
    {
        // The cast is needed where char is signed: byte 0xC3 would be negative there and pass as
        // ASCII.
        if (static_cast<unsigned char>(c) > 0x7F)
            return;
    }
    VaskGameCenter::sharedInstance()->reportAchievementWithIdentifier(identifier);
}

bool GameCenter_IsGameCenterAvailable()
{
    return VaskGameCenter::isGameCenterAvailable();
}

} // namespace Vask
