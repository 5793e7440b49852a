#pragma once

#include <string>

namespace Vask
{

class SoundInstance;

// The sound-effect interface the application object drives. Sounds are numbered 0 to 255.
class SoundManager
{
  public:
    static constexpr unsigned int MAX_SOUNDS = 256;

    virtual ~SoundManager() = default;

    virtual void Enable(bool enable) = 0;
    // Volume 0..1 applied to every sound effect.
    virtual void SetVolume(double volume) = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    // A new instance of loaded sound id on a free channel; null when there is none.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;

    // The lowest number under which no sound is loaded; -1 when all are taken. A manager that
    // cannot load sounds has no free number.
    virtual int GetFreeSoundId() { return -1; }
    // Loads the file at the full path under the number; false when it cannot.
    virtual bool LoadSound(unsigned int, const std::string&) { return false; }
    // Base volume and pan of a number; numbers from MAX_SOUNDS on are ignored.
    virtual void SetBaseVolume(unsigned int, double) {}
    virtual void SetBasePan(unsigned int, int) {}
    // Stops the number's voices and frees its data; a number with no sound is left alone.
    virtual void ReleaseSound(unsigned int) {}
};

} // namespace Vask
