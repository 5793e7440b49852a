#pragma once

#include <cstdint>
#include <vector>

namespace Vask
{

// Where one packet lies in a buffer of packets of varying size.
struct AudioPacketDescription
{
    int64_t mStartOffset = 0;
    uint32_t mVariableFramesInPacket = 0;
    uint32_t mDataByteSize = 0;
};

// One buffer of a buffer queue: storage of a fixed capacity, the bytes of it in use, and room
// for packet descriptions. Made and freed by its queue.
struct AudioQueueBuffer
{
    uint32_t mAudioDataBytesCapacity = 0;
    void* mAudioData = nullptr;
    uint32_t mAudioDataByteSize = 0;
    void* mUserData = nullptr;
    uint32_t mPacketDescriptionCapacity = 0;
    AudioPacketDescription* mPacketDescriptions = nullptr;
    uint32_t mPacketDescriptionCount = 0;

    std::vector<uint8_t> mStorage;
    std::vector<AudioPacketDescription> mDescriptionStorage;
};

} // namespace Vask
