/*
 * Decodes a whole sound file into memory, so that channels can read its packets without touching
 * the file, and keeps the defaults a channel starts with. Load must succeed before the data is
 * played; it sets the default frequency to the file's own rate.
 */
#include "platform/audio/AudioEngineSound.h"

#include "platform/audio/AudioFileReader.h"

namespace Vask
{

namespace
{

// The largest sound the engine decodes.
constexpr uint64_t kMaxBytes = uint64_t(1) << 28;

} // namespace

bool AudioEngineSound::Load(const std::string& path)
{
    AudioFileReader reader;
    if (!reader.Open(path))
    {
        mError = reader.GetError();
        return false;
    }
    const uint64_t bytes = uint64_t(reader.GetAudioByteCount());
    // Checked before the buffer is allocated, so the size a file claims cannot demand more than
    // 256 MiB.
    if (bytes > kMaxBytes)
    {
        mError = path + ": too large";
        return false;
    }
    mFormat = reader.GetFormat();
    mData.assign(bytes, 0);
    uint32_t packets = uint32_t(reader.GetPacketCount());
    uint32_t read = 0;
    // packets goes in as the number wanted and comes back as the number read; a short read counts
    // as a failure.
    if (!reader.ReadPackets(0, &packets, mData.data(), &read) || read != bytes)
    {
        mError = path + ": cannot read the audio data";
        mData.clear();
        return false;
    }
    mPacketCount = packets;
    mFrequency = float(mFormat.mSampleRate);
    return true;
}

int AudioEngineSound::GetDefaults(float* frequency, float* volume, float* pan, int* priority) const
{
    if (frequency != nullptr)
        *frequency = mFrequency;
    if (volume != nullptr)
        *volume = mVolume;
    if (pan != nullptr)
        *pan = mPan;
    if (priority != nullptr)
        *priority = mPriority;
    return 0;
}

int AudioEngineSound::SetDefaults(float frequency, float volume, float pan, int priority)
{
    mFrequency = frequency;
    mVolume = volume;
    mPan = pan;
    mPriority = priority;
    return 0;
}

} // namespace Vask
