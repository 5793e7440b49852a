#pragma once

#include "framework/audio/SoundManager.h"

#include <string>

namespace Vask
{

// A sound manager without output: it keeps its switch and volumes and the table of loaded
// numbers (a number is taken when its file could be opened), so resource loading behaves as
// with a real manager; it never hands out a voice.
class NullSoundManager : public SoundManager
{
  public:
    void Enable(bool enable) override { mEnabled = enable; }
    bool Initialized() override { return mEnabled; }
    bool LoadSound(unsigned int id, const std::string& path) override;
    int LoadSound(const std::string& path) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override { mVolume = volume; }
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }
    void ReleaseSounds() override;
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override { mMasterVolume = volume; }
    void Flush() override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override;
    int GetNumSounds() override;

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
