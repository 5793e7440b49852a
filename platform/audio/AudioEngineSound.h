#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

// A sound of the audio engine: the whole file decoded into memory, with the defaults a channel
// starts with (frequency in Hz, volume 0 to 1, pan -1 to 1, priority).
class AudioEngineSound
{
  public:
    // Decodes the file; false with GetError() set.
    bool Load(const std::string& path);

    int GetDefaults(float* frequency, float* volume, float* pan, int* priority) const;
    int SetDefaults(float frequency, float volume, float pan, int priority);

    const AudioFormat& GetFormat() const { return mFormat; }
    const uint8_t* GetData() const { return mData.data(); }
    uint64_t GetPacketCount() const { return mPacketCount; }
    const std::string& GetError() const { return mError; }

  private:
    AudioFormat mFormat;
    std::vector<uint8_t> mData;
    uint64_t mPacketCount = 0;
    float mFrequency = 0.0f;
    float mVolume = 1.0f;
    float mPan = 0.0f;
    int mPriority = 128;
    std::string mError;
};

} // namespace Vask
