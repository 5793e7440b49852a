#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vask
{

// One sound slot of the mixer's sound manager: a whole decoded sound in memory with its format,
// the file it came from, and the base volume and pan new voices copy. Occupied exactly while it
// holds data.
class CoreAudioSoundBuffer
{
  public:
    // The largest sound a slot takes, so a bad header cannot ask for any size.
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 28;

    // Room for n packets of the slot's format; false (and no data) for a format of varying packet
    // size or a size beyond kMaxBytes.
    bool AllocateWithPacketCount(uint64_t packets);
    // Drops the data and the path; base volume and pan stay.
    void Free();
    bool IsLoaded() const { return mData != nullptr; }

    uint8_t* GetInterleavedDataPtr() const { return mData.get(); }
    uint64_t GetInterleavedDataSize() const { return mSize; }
    uint64_t GetPacketCount() const
    {
        return mFormat.mBytesPerPacket > 0 ? mSize / mFormat.mBytesPerPacket : 0;
    }

    std::string mPath;   // the file opened into the slot
    AudioFormat mFormat; // of the data as read
    double mBaseVolume = 1.0;
    int mBasePan = 0;

  private:
    std::unique_ptr<uint8_t[]> mData;
    uint64_t mSize = 0;
};

} // namespace Vask
