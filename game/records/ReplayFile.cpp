#include "game/records/ReplayFile.h"

#include "TarnLib/DataReader.h"
#include "TarnLib/DataSync.h"

namespace Vask::ReplayFile
{

bool ReadSnapshots(DataSync& sync, unsigned long count, std::vector<std::vector<uint8_t>>* snapshots)
{
    DataReader& reader = *sync.GetReader();
    for (unsigned long i = 0; i < count; ++i)
    {
        unsigned long length = 0;
        sync.SyncLong(length);
        if (length > reader.GetBitsLeft() / 8)
            return false;
        std::vector<uint8_t> snapshot(length);
        sync.SyncBytes(snapshot.data(), length);
        snapshots->push_back(std::move(snapshot));
    }
    return true;
}

} // namespace Vask::ReplayFile
