/*
 * Tallies the results of one level and merges two such tallies. The sequence of calls in SyncState
 * is the stored layout, and it differs from the order of the fields in the class.
 */
#include "game/model/LevelStats.h"

#include "TarnLib/DataSync.h"

namespace Vask
{

void LevelStats::Clear()
{
    mNumWins = mNumLosses = mWinScoreK = mLossScoreK = mGoalPegsLeft = mBestCharacter = 0;
    mBallsLeft[0] = mBallsLeft[1] = mBallsLeft[2] = mBallsLeft[3] = 0;
    mBestScore = 0;
}

void LevelStats::SyncState(DataSync& sync)
{
    sync.SyncLong(mNumWins);
    sync.SyncLong(mNumLosses);
    sync.SyncLong(mWinScoreK);
    sync.SyncLong(mLossScoreK);
    sync.SyncLong(mGoalPegsLeft);
    // The value passes through an unsigned long because a uint32_t can't bind to a reference of
    // that type where the two differ.
    unsigned long best = mBestScore;
    sync.SyncLong(best);
    mBestScore = static_cast<uint32_t>(best);
    sync.SyncLong(mBestCharacter);
    for (int& balls : mBallsLeft)
        sync.SyncLong(balls);
}

void LevelStats::Add(const LevelStats& other)
{
    mNumWins += other.mNumWins;
    mNumLosses += other.mNumLosses;
    mWinScoreK += other.mWinScoreK;
    mLossScoreK += other.mLossScoreK;
    mGoalPegsLeft += other.mGoalPegsLeft;
    for (int i = 0; i < 4; ++i)
        mBallsLeft[i] += other.mBallsLeft[i];
    // On equal scores the master already recorded stays.
    if (other.mBestScore > mBestScore)
    {
        mBestScore = other.mBestScore;
        mBestCharacter = other.mBestCharacter;
    }
}

} // namespace Vask
