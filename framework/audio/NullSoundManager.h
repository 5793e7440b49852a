#pragma once

#include "framework/audio/SoundManager.h"

namespace Vask
{

// A sound manager without output: it keeps its switch and volumes and has no sounds loaded.
class NullSoundManager : public SoundManager
{
public:
    void Enable(bool enable) override { mEnabled = enable; }
    void SetVolume(double volume) override { mVolume = volume; }
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override { mMasterVolume = volume; }
    SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }

    bool mEnabled = true;
    double mVolume = 1.0;
    double mMasterVolume = 1.0;
};

} // namespace Vask
