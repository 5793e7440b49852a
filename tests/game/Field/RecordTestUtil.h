#pragma once

#include "TarnLib/DataSync.h"
#include "game/Field/PhysObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VaskTest
{

using Bytes = std::vector<unsigned char>;

// Writes what syncs does into a memory stream of the given version and sync type.
inline Bytes WriteRecord(int version, int syncType, const std::function<void(Vask::DataSync&)>& syncs)
{
    Vask::PhysObj::mSyncType = syncType;
    Vask::DataSync sync;
    Vask::DataWriter* writer = sync.StartWriteMemory(64);
    sync.SetVersion(version);
    syncs(sync);
    auto* data = static_cast<const unsigned char*>(writer->GetDataPtr());
    return Bytes(data, data + writer->GetDataLen());
}

// Reads bytes with syncs; true when every byte was used.
inline bool ReadRecord(const Bytes& bytes, int version, int syncType,
                       const std::function<void(Vask::DataSync&)>& syncs)
{
    Vask::PhysObj::mSyncType = syncType;
    Vask::DataSync sync;
    Vask::DataReader* reader = sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    syncs(sync);
    return !reader->CanReadBytes(1);
}

// Every cut of a record short of its full length fails with the reader's exception.
inline void ExpectEveryCutThrows(const Bytes& bytes, int version, int syncType,
                                 const std::function<void(Vask::DataSync&)>& syncs)
{
    for (size_t len = 0; len < bytes.size(); ++len)
    {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
        EXPECT_THROW(ReadRecord(cut, version, syncType, syncs), Vask::DataReaderException)
            << "cut at " << len;
    }
}

inline std::string Hex(const Bytes& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char b : bytes)
    {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// Puts the field objects' process-wide settings back after each test.
class FieldObjectTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        Vask::PhysObj::mSyncType = 0;
        Vask::PhysObj::mFastLoad = false;
        Vask::PhysObj::mImageCache = nullptr;
        Vask::PhysObj::mGravity = Vask::PhysObj::mDefaultGravity;
    }
};

} // namespace VaskTest
