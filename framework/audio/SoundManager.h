#pragma once

namespace Vask
{

class SoundInstance;

// The sound-effect interface the application object drives.
class SoundManager
{
public:
    virtual ~SoundManager() = default;

    virtual void Enable(bool enable) = 0;
    // Volume 0..1 applied to every sound effect.
    virtual void SetVolume(double volume) = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    // A new instance of loaded sound id on a free channel; null when there is none.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
};

} // namespace Vask
