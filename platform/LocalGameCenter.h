#pragma once

#include <map>
#include <optional>
#include <string>

namespace Vask
{

// The achievement service of this port: the local player's achievements, identifier to percent
// complete, kept in "GameCenterAchievements.json" in the documents folder and replaced
// atomically on every change. Thread-safe.
class LocalGameCenter
{
  public:
    static std::string AchievementsPath();

    // The stored achievements; empty when none were reported yet; none (and a console line) when
    // the file cannot be read or is damaged.
    static std::optional<std::map<std::string, double>> LoadAchievements();
    // Stores the percentage of one achievement. False when the file is damaged (it is then left
    // as it is) or cannot be written.
    static bool ReportAchievement(const std::string& identifier, double percentComplete);
    // Removes every achievement. False when the file cannot be replaced.
    static bool ResetAchievements();
};

} // namespace Vask
