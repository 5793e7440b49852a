#pragma once

#include "framework/audio/SoundManager.h"

#include <string>

namespace Vask
{

// A sound manager without output: it keeps its switch and volumes and the table of loaded
// numbers (a number is taken when its file could be opened), so resource loading behaves as
// with a real manager.
class NullSoundManager : public SoundManager
{
  public:
    void Enable(bool enable) override { mEnabled = enable; }
    void SetVolume(double volume) override { mVolume = volume; }
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override { mMasterVolume = volume; }
    SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }

    int GetFreeSoundId() override;
    bool LoadSound(unsigned int id, const std::string& path) override;
    void SetBaseVolume(unsigned int id, double volume) override;
    void SetBasePan(unsigned int id, int pan) override;
    void ReleaseSound(unsigned int id) override;

    bool mEnabled = true;
    double mVolume = 1.0;
    double mMasterVolume = 1.0;

    struct Slot
    {
        bool mLoaded = false;
        std::string mPath;
        double mBaseVolume = 1.0;
        int mBasePan = 0;
    };
    Slot mSlots[MAX_SOUNDS];
};

} // namespace Vask
