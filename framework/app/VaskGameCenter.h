#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Vask
{

// One achievement of the local player.
struct GameCenterAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
};

// The local player's Game Center session: authentication, the loaded achievements and
// achievement reports. On this port the service is LocalGameCenter (platform/): the player is
// signed in or not by setting, and reports land in a file of the documents folder.
// Completions run on the calling thread.
class VaskGameCenter
{
  public:
    VaskGameCenter() = default;
    VaskGameCenter(const VaskGameCenter&) = delete;
    VaskGameCenter& operator=(const VaskGameCenter&) = delete;

    static VaskGameCenter* sharedInstance();
    // System 4.1 or later and a device of model code 3 or more.
    static bool isGameCenterAvailable();

    // On success registers for authentication changes and loads the achievements.
    void authenticateLocalPlayer();
    bool isAuthenticated() const;
    void registerForAuthenticationNotification();
    // Re-reads the authenticated state (called when the platform reports a change).
    void authenticationChanged();
    // Marks the achievements as loaded for the tracker whatever the outcome, then keeps every
    // achievement that came back.
    void loadAchievements();
    // Reports one achievement as 100 % complete; only for an authenticated player, nothing is
    // queued for later.
    void reportAchievementWithIdentifier(const std::string& identifier);
    // The achievement of an identifier, created and kept when missing.
    GameCenterAchievement getAchievementFromIdentifier(const std::string& identifier);
    bool isGameCenterAchievementAvailable(const std::string& identifier) const;
    bool isGameCenterAchievementAvailable() const;
    // Resets every achievement of an authenticated player.
    void resetAchievements();

    std::map<std::string, GameCenterAchievement> achievementsDictionary() const;

  private:
    mutable std::mutex mMutex;
    std::map<std::string, GameCenterAchievement> mAchievements;
    bool mAuthenticated = false;
    bool mRegistered = false;
};

// The game's access: each does nothing (and reports false) when Game Center is unavailable.
void GameCenter_AuthenticateLocalPlayer();
void GameCenter_ReportAchievementIdentifier(const std::string& identifier);
bool GameCenter_IsGameCenterAvailable();

} // namespace Vask
