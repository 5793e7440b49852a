#include "framework/audio/CoreAudioSoundBuffer.h"

#include <new>

namespace Vask
{

bool CoreAudioSoundBuffer::AllocateWithPacketCount(uint64_t packets)
{
    mData.reset();
    mSize = 0;
    const uint64_t perPacket = mFormat.mBytesPerPacket;
    if (perPacket == 0 || packets > kMaxBytes / perPacket)
        return false;
    // One byte at least, so that a sound of no packets still occupies its slot.
    const uint64_t bytes = packets * perPacket;
    mData.reset(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
    if (mData == nullptr)
        return false;
    mSize = bytes;
    return true;
}

void CoreAudioSoundBuffer::Free()
{
    mData.reset();
    mSize = 0;
    mPath.clear();
}

} // namespace Vask
