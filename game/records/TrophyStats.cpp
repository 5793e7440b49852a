/*
 * Syncs wins before losses, an order that stored data depends on.
 */
#include "game/records/TrophyStats.h"

#include "TarnLib/DataSync.h"

namespace Vask
{

void TrophyStats::SyncState(DataSync& sync)
{
    sync.SyncLong(mNumWins);
    sync.SyncLong(mNumLosses);
}

} // namespace Vask
