#pragma once

#include <string>

namespace Vask
{

class DataSync;

// One line of a top-ten list.
class HighScoreEntry
{
  public:
    // Name, then score; the fresh flag is not stored.
    void SyncState(DataSync& sync);

    std::string mName;
    int mScore = 0;
    bool mIsFresh = false; // the entry the player has just earned
};

} // namespace Vask
