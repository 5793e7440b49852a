#pragma once

#include <cstdint>

namespace Vask
{

class DataSync;

// The tally of one level: wins and losses with their scores, balls left near the end, the best
// winning score and the master who made it.
class LevelStats
{
  public:
    LevelStats() { Clear(); }

    void Clear();
    void SyncState(DataSync& sync);
    // Adds the counters; a higher best score (unsigned) brings its master along.
    void Add(const LevelStats& other);

    int mNumWins;
    int mNumLosses;
    int mWinScoreK;
    int mLossScoreK;
    int mBallsLeft[4]; // balls left when the orange pegs remaining came down to 0 to 3
    int mGoalPegsLeft;
    uint32_t mBestScore;
    int mBestCharacter;
};

} // namespace Vask
