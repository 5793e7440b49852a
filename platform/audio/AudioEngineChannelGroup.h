#pragma once

#include <atomic>

namespace Vask
{

// A group of the audio engine's channels sharing one volume; groups nest under the master group.
// The volume may change while the render thread reads it.
class AudioEngineChannelGroup
{
  public:
    explicit AudioEngineChannelGroup(AudioEngineChannelGroup* parent = nullptr) : mParent(parent) {}

    int SetVolume(float volume);
    float GetVolume() const { return mVolume.load(); }
    // The product of this group's volume and its parents'.
    float GetAudibleVolume() const;

  private:
    AudioEngineChannelGroup* mParent;
    std::atomic<float> mVolume{1.0f}; // read by the render thread
};

} // namespace Vask
