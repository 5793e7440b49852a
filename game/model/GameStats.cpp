/*
 * Keeps the shot statistics of a game, stores them and folds games together. SyncState runs the
 * same calls in the same order for reading and writing, so that order is the stored format. Only
 * raw counters and maxima are kept; the totals are worked out from them on each request.
 */
#include "game/model/GameStats.h"

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "game/model/StyleShot.h"

#include <algorithm>
#include <cstdint>

namespace Vask
{

namespace
{

// A count of shots, free balls or style shots: far past any player's totals, small enough that
// the totals of many games add within an int.
constexpr IntRange kCountTally{-10000000, 10000000};
// A shot's or a fever's points; a total of points reaches no further either.
constexpr IntRange kPointsTally{-100000000, 100000000};

} // namespace

void GameStats::Reset()
{
    mNumShots = 0;
    mBestShot = 0;
    mBestFever = 0;
    std::fill(std::begin(mFreeBalls), std::end(mFreeBalls), 0);
    std::fill(std::begin(mStyleShotCounts), std::end(mStyleShotCounts), 0);
}

// A reader on the sync object means loading, otherwise the fields are written out. Reset comes
// first when loading, so style shots that a shorter record lacks stay 0.
void GameStats::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        Reset();
    int version = 1;
    sync.SyncByte(version);
    sync.SyncLong(mNumShots, kCountTally);
    sync.SyncLong(mBestShot, kPointsTally);
    sync.SyncLong(mBestFever, kPointsTally);
    for (int& count : mFreeBalls)
        sync.SyncLong(count, kCountTally);
    // Writing always stores 24 here; reading replaces it with the record's own count, which then
    // drives the loop below.
    int count = NUM_STYLESHOTS;
    sync.SyncLong(count);
    if (reading)
    {
        if (count < 0)
            throw DataReaderException(L"Bad count of style shots");
        sync.CheckReadCount(count);
    }
    for (int i = 0; i < count; ++i)
    {
        // Takes the entries past the table when reading, so the stream still ends up behind the
        // whole record.
        int value = 0;
        if (i < NUM_STYLESHOTS)
            sync.SyncLong(mStyleShotCounts[i], kCountTally);
        else
            sync.SyncLong(value);
    }
}

void GameStats::CheckBestShot(int score)
{
    // The best starts at 0, so a negative score is never recorded.
    mBestShot = std::max(mBestShot, score);
}

void GameStats::Add(const GameStats& other)
{
    mNumShots += other.mNumShots;
    for (int i = 0; i < 4; ++i)
        mFreeBalls[i] += other.mFreeBalls[i];
    for (int i = 0; i < NUM_STYLESHOTS; ++i)
        mStyleShotCounts[i] += other.mStyleShotCounts[i];
    mBestShot = std::max(mBestShot, other.mBestShot);
    mBestFever = std::max(mBestFever, other.mBestFever);
}

int GameStats::GetTotalFreeBalls() const
{
    int total = 0;
    for (int count : mFreeBalls)
        total += count;
    return total;
}

int GameStats::GetTotalStyleShots() const
{
    int total = 0;
    for (int count : mStyleShotCounts)
        total += count;
    return total;
}

int GameStats::GetTotalStylePoints() const
{
    // Summed in 64 bits: 10,000,000 shots at 100,000 points make 10^12, which an int can't hold.
    // The clamp then brings that down to 100,000,000.
    int64_t total = 0;
    for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
        total += int64_t(mStyleShotCounts[shot]) * GetStyleShotScore(static_cast<StyleShot>(shot), false, 0);
    return int(std::clamp<int64_t>(total, kPointsTally.mLow, kPointsTally.mHigh));
}

} // namespace Vask
