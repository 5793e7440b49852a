// Reads arbitrary bytes as the rules engine's saved record, as a saved game or a replay snapshot
// holds it: its state, counters, player records with their power charges, the peg lists through
// the class factory, then the shot's tap and ball-position logs. The first byte picks the stream
// version (1 to 87). A record that reads without an error is written again at the current
// version, and that stream must read back and write the same bytes.

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "game/LogicMgr.h"
#include "game/PhysObj.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Vask;

namespace
{

constexpr int kCurrentVersion = 87;

std::string Write(LogicMgr& rules, int version)
{
    DataSync sync;
    sync.StartWriteMemory(64);
    sync.SetVersion(version);
    rules.SyncState(sync);
    rules.SyncClickTimes(sync);
    sync.SyncPointers();
    return std::string(static_cast<const char*>(sync.GetWriter()->GetDataPtr()),
                       sync.GetWriter()->GetDataLen());
}

bool Read(LogicMgr& rules, const std::string& bytes, int version)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), static_cast<unsigned long>(bytes.size()), false);
    sync.SetVersion(version);
    try
    {
        rules.SyncState(sync);
        rules.SyncClickTimes(sync);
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
    if (size < 1)
        return 0;
    PhysObj::mSyncType = 0;
    PhysObj::mFastLoad = true;
    const int version = 1 + data[0] % kCurrentVersion;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    LogicMgr first(nullptr);
    if (!Read(first, bytes, version))
        return 0;
    const std::string written = Write(first, kCurrentVersion);
    LogicMgr second(nullptr);
    if (!Read(second, written, kCurrentVersion))
        std::abort();
    if (Write(second, kCurrentVersion) != written)
        std::abort();
    return 0;
}
