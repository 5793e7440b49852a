#pragma once

#include "game/Tessel/TesselMgr.h"

namespace Vask
{

class Board;

// The game's side of the analytics bridge: reads a finished board, its rules engine, the
// application's current level and profile into the bridge's snapshot and reports it.
class BoardAnalytics
{
  public:
    // The values the bridge reports, as the board and its rules engine stand now.
    static TesselMgr::BoardStats Snapshot(Board& board);
    // Reports a finished board (`result` 1 cleared, 2 lost) as the bridge's six custom events;
    // always true. Without a board there is nothing to report.
    static bool BoardEndLogStats(Board* board, int result);
};

} // namespace Vask
