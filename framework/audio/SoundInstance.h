#pragma once

namespace Vask
{

// One playing (or ready) sound on a mixer channel.
class SoundInstance
{
  public:
    virtual ~SoundInstance() = default;

    virtual void SetPan(int pan) = 0;
    // With autoRelease the instance frees itself when it finishes.
    virtual void Play(bool looping, bool autoRelease) = 0;
};

} // namespace Vask
