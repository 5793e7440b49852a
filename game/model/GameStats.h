#pragma once

#include "game/model/StyleShot.h"

namespace Vask
{

class DataSync;

// The statistics of one game or a sum of games.
class GameStats
{
  public:
    GameStats() { Reset(); }

    void Reset();
    // Reads or writes the record; reading zeroes the record first. A stored count of style
    // shots above 24 keeps the first 24 and skips the rest; a negative count is a damaged record.
    void SyncState(DataSync& sync);
    void CheckBestShot(int score);
    // Adds the counters; the best shot and best fever take the larger value.
    void Add(const GameStats& other);
    int GetTotalFreeBalls() const;
    int GetTotalStyleShots() const;
    // Each style shot's count times its points in ordinary play.
    int GetTotalStylePoints() const;

    int mNumShots;
    int mBestShot;
    int mBestFever;
    int mFreeBalls[4]; // bucket and lucky spin; extra balls at 25,000, 75,000 and 125,000
    int mStyleShotCounts[NUM_STYLESHOTS];
};

} // namespace Vask
