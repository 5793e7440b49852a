// Reads arbitrary bytes as a list of field-object records, as a level file, a saved game or the
// opponent's copy of the field holds them: each object through the class factory (lines,
// polygons, balls and round pegs, bricks, launchers, holes), with their paths and rir records.
// The first byte picks the sync type, the second the stream version. A stream of the current
// versions (85 on) that reads without an error is written again, and that stream must read back
// to the same bytes; older level files carry bits that are read but never written.

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "game/Field/Hole.h"
#include "game/Field/PhysObj.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

constexpr int kMaxObjects = 64;

struct Field
{
    std::vector<SmartPtr<PhysObj>> mObjects;

    // Holes' exits may loop and then keep each other alive: unlinked before the field goes.
    ~Field() { Hole::UnlinkExits(mObjects); }

    void SyncState(DataSync& sync)
    {
        int count = static_cast<int>(mObjects.size());
        sync.SyncLong(count);
        if (sync.GetReader())
        {
            if (count < 0 || count > kMaxObjects)
                throw DataReaderException(L"too many objects");
            mObjects.resize(static_cast<size_t>(count));
        }
        for (SmartPtr<PhysObj>& obj : mObjects)
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
    }
};

std::string Write(Field& field, int version)
{
    DataSync sync;
    sync.StartWriteMemory(64);
    sync.SetVersion(version);
    field.SyncState(sync);
    sync.SyncPointers();
    return std::string(static_cast<const char*>(sync.GetWriter()->GetDataPtr()),
                       sync.GetWriter()->GetDataLen());
}

bool Read(Field& field, const std::string& bytes, int version)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), static_cast<unsigned long>(bytes.size()), false);
    sync.SetVersion(version);
    try
    {
        field.SyncState(sync);
        sync.SyncPointers();
    }
    catch (const DataReaderException&)
    {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    PhysObj::mSyncType = data[0] % 4;
    PhysObj::mFastLoad = true;
    const int version = 80 + data[1] % 8;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    Field first;
    if (!Read(first, bytes, version) || version < 85)
        return 0;
    const std::string written = Write(first, version);
    Field second;
    if (!Read(second, written, version))
        std::abort();
    if (Write(second, version) != written)
        std::abort();
    return 0;
}
