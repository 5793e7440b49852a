/*
 * Builds the two PCM layouts the code works with, checks whether a format is one of them and words
 * a format for messages. Both factories go through Interleaved, so their byte counts agree with
 * each other and pass the check in IsSupportedPCM when rate and channels are positive.
 */
#include "platform/audio/AudioFormat.h"

namespace Vask
{

namespace
{

AudioFormat Interleaved(double sampleRate, uint32_t channels, uint32_t bytes, uint32_t flags)
{
    AudioFormat format;
    format.mSampleRate = sampleRate;
    format.mFormatId = AudioFormat::kFormatLinearPCM;
    format.mFormatFlags = flags;
    // One frame makes a packet, so both sizes are equal: stereo float gives 4 * 2 = 8 bytes.
    format.mBytesPerPacket = bytes * channels;
    format.mFramesPerPacket = 1;
    format.mBytesPerFrame = bytes * channels;
    format.mChannelsPerFrame = channels;
    format.mBitsPerChannel = bytes * 8;
    return format;
}

} // namespace

AudioFormat AudioFormat::Int16(double sampleRate, uint32_t channels)
{
    return Interleaved(sampleRate, channels, 2, kFlagSignedInteger);
}

AudioFormat AudioFormat::Float32(double sampleRate, uint32_t channels)
{
    return Interleaved(sampleRate, channels, 4, kFlagFloat);
}

bool AudioFormat::IsSupportedPCM() const
{
    if (mFormatId != kFormatLinearPCM || IsNonInterleaved() || mChannelsPerFrame == 0 || mSampleRate <= 0.0 ||
        mFramesPerPacket != 1)
        return false;
    // Without the float flag the samples must be 16 bits wide, so 24-bit integers fail the next
    // test.
    const uint32_t bytes = IsFloat() ? 4 : 2;
    return mBitsPerChannel == bytes * 8 && mBytesPerFrame == bytes * mChannelsPerFrame &&
           mBytesPerPacket == mBytesPerFrame;
}

std::string AudioFormat::Describe() const
{
    std::string text =
        std::to_string(int(mSampleRate)) + " Hz, " + std::to_string(mChannelsPerFrame) + " ch, ";
    if (mFormatId != kFormatLinearPCM)
        return text + "not linear PCM";
    text += IsFloat() ? "float" : "int";
    text += std::to_string(mBitsPerChannel);
    if (mBytesPerPacket == 0)
        text += ", variable packets";
    return text;
}

} // namespace Vask
