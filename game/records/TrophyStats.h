#pragma once

namespace Vask
{

class DataSync;

// Wins and losses of one challenge.
class TrophyStats
{
  public:
    void SyncState(DataSync& sync);

    int mNumWins = 0;
    int mNumLosses = 0;
};

} // namespace Vask
