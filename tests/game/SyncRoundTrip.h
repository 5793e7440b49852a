#pragma once

#include "TarnLib/DataSync.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace VaskTest
{

using StreamBytes = std::vector<uint8_t>;

// Runs records on a writing stream of the given version and returns the bytes written.
inline StreamBytes WriteStream(int version, const std::function<void(Vask::DataSync&)>& records)
{
    Vask::DataSync sync;
    Vask::DataWriter* writer = sync.StartWriteMemory(64);
    sync.SetVersion(version);
    records(sync);
    sync.SyncPointers();
    const auto* data = static_cast<const uint8_t*>(writer->GetDataPtr());
    return StreamBytes(data, data + writer->GetDataLen());
}

// Runs records on a reading stream of the given version over bytes.
inline void ReadStream(int version, const StreamBytes& bytes,
                       const std::function<void(Vask::DataSync&)>& records)
{
    Vask::DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    records(sync);
    sync.SyncPointers();
}

// Every proper prefix of bytes, read by a fresh Record, fails with DataReaderException.
template <class Record> void ExpectEveryCutThrows(int version, const StreamBytes& bytes)
{
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        StreamBytes part(bytes.begin(), bytes.begin() + long(cut));
        Record record;
        EXPECT_THROW(ReadStream(version, part, [&](Vask::DataSync& s) { record.SyncState(s); }),
                     Vask::DataReaderException)
            << "cut at " << cut;
    }
}

} // namespace VaskTest
