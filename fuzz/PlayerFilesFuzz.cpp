// Reads arbitrary bytes as each of the player's record files (profile details, roster,
// statistics, high scores). A record that reads without an error is written again, and that
// stream must read back to the same bytes.

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StatsMgr.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Vask;

namespace
{

template <class Record> std::string Write(Record& record)
{
    DataSync sync;
    sync.StartWriteMemory(64);
    record.SyncState(sync);
    return std::string(static_cast<const char*>(sync.GetWriter()->GetDataPtr()),
                       sync.GetWriter()->GetDataLen());
}

template <class Record> bool Read(Record& record, const std::string& bytes)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), static_cast<unsigned long>(bytes.size()), false);
    try
    {
        record.SyncState(sync);
    }
    catch (const DataReaderException&)
    {
        return false;
    }
    return true;
}

// Read, write, read the written stream, write again: both writes must agree.
template <class Record> void RoundTrip(const std::string& bytes)
{
    Record first;
    if (!Read(first, bytes))
        return;
    const std::string written = Write(first);
    Record second;
    if (!Read(second, written) || Write(second) != written)
        std::abort();
}

// The details record through the profile's own routine.
struct Details
{
    PlayerInfo mProfile;
    void SyncState(DataSync& sync) { mProfile.SyncDetails(sync); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4)
    {
    case 0:
        RoundTrip<Details>(bytes);
        break;
    case 1:
        RoundTrip<ProfileMgr>(bytes);
        break;
    case 2:
        RoundTrip<StatsMgr>(bytes);
        break;
    default:
        RoundTrip<HighScoreMgr>(bytes);
        break;
    }
    return 0;
}
