#pragma once

#include <cstdint>
#include <string>

namespace Vask
{

// The description of a stream of linear PCM audio: samples of one type, interleaved unless
// kFlagNonInterleaved is set. A packet is the smallest unit a reader hands out; 0 bytes per
// packet marks a format whose packets vary in size.
struct AudioFormat
{
    static constexpr uint32_t kFormatLinearPCM = 0x6C70636D; // 'lpcm'
    static constexpr uint32_t kFlagFloat = 0x1;
    static constexpr uint32_t kFlagSignedInteger = 0x4;
    static constexpr uint32_t kFlagNonInterleaved = 0x20;

    double mSampleRate = 0.0;     // frames per second
    uint32_t mFormatId = 0;       // kFormatLinearPCM, 0 while unknown
    uint32_t mFormatFlags = 0;    // kFlag* bits
    uint32_t mBytesPerPacket = 0; // 0: packets of varying size
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;

    // Interleaved signed 16-bit or 32-bit float samples, one frame a packet.
    static AudioFormat Int16(double sampleRate, uint32_t channels);
    static AudioFormat Float32(double sampleRate, uint32_t channels);

    bool IsFloat() const { return (mFormatFlags & kFlagFloat) != 0; }
    bool IsNonInterleaved() const { return (mFormatFlags & kFlagNonInterleaved) != 0; }
    // Interleaved int16 or float32 linear PCM with 1 or more channels: what the converter reads.
    bool IsSupportedPCM() const;

    bool operator==(const AudioFormat& other) const = default;
    // "22050 Hz, 1 ch, int16" and the like, for messages.
    std::string Describe() const;
};

} // namespace Vask
