#pragma once

#include <cstddef>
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
    // The largest file read, far above any written (a game's few dozen achievements take a few
    // kilobytes).
    static constexpr size_t kMaxFileSize = 1u << 20;

    static std::string AchievementsPath();

    // The stored achievements; empty when none were reported yet; none (and a console line) when
    // the file cannot be read (not a regular file, larger than kMaxFileSize) or is damaged.
    static std::optional<std::map<std::string, double>> LoadAchievements();
    // Stores the percentage of one achievement. False when the file is damaged (it is then left
    // as it is) or cannot be written.
    static bool ReportAchievement(const std::string& identifier, double percentComplete);
    // Removes every achievement. False when the file cannot be replaced.
    static bool ResetAchievements();
};

} // namespace Vask
