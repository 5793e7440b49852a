/*
 * Stores an entry's fields; their order here fixes the file layout.
 */
#include "game/records/HighScoreEntry.h"

#include "TarnLib/DataSync.h"

namespace Vask
{

void HighScoreEntry::SyncState(DataSync& sync)
{
    sync.SyncString(mName);
    sync.SyncLong(mScore);
}

} // namespace Vask
