#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/model/LevelStats.h"
#include "game/records/TrophyStats.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vask
{

class DataSync;

// Play statistics of the device: per level, per challenge and per master, stored in
// "userdata/stat_<name>_<number>.dat" (or a given file) under the documents folder.
class StatsMgr
{
  public:
    static constexpr int VERSION = 3;

    StatsMgr() { Clear(); }

    // Empties the maps and counters, no name, a new number from the clock.
    void Clear();
    void SyncState(DataSync& sync);
    // Without a path the newest "userdata/stat_*.dat"; a relative path is under the documents
    // folder. False when no file was read: missing, or damaged (the statistics are then cleared).
    bool Load(const char* path);
    // Without a path "userdata/stat_<name>_<number>.dat"; a relative path is under the documents
    // folder. Written through a temporary file. False when it could not be written, or when the
    // file is one of a newer version that was loaded (it is kept).
    bool Save(const char* path);
    std::string GetDefaultPath() const;

    LevelStats& GetStatsForLevel(const std::string& level) { return mLevelStats[level]; }
    LevelStats& GetStageStatsForLevel(const std::string& level) { return mStageLevelStats[level]; }
    TrophyStats& GetStatsForTrophy(int id) { return mTrophyStats[id]; }

    void IncCharacterCount(int master);
    void IncTrophyCharacterCount(int master);
    void IncCharacterWinCount(int master);
    void IncCharacterLossCount(int master);
    void IncStageCharacterWinCount(int master);
    void IncStageCharacterLossCount(int master);

    std::map<std::string, LevelStats, StringLessNoCase> mLevelStats;
    std::map<std::string, LevelStats, StringLessNoCase> mStageLevelStats;
    std::string mName;
    uint32_t mId;
    int mCharacterCounts[12];
    int mTrophyCharacterCounts[12];
    int mCharacterWins[16];
    int mStageCharacterWins[16];
    int mCharacterLosses[16];
    int mStageCharacterLosses[16];
    int mNumGames;
    std::map<int, TrophyStats> mTrophyStats;
    // The file of a newer version that was loaded; Save leaves it alone.
    std::string mNewerFile;
};

} // namespace Vask
