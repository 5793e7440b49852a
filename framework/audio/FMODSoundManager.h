#pragma once

#include "framework/audio/FMODSoundInstance.h"
#include "framework/audio/SoundManager.h"

#include <string>

namespace Vask
{

class AudioDevice;
class AudioEngineChannelGroup;
class AudioEngineSound;
class AudioEngineSystem;

// The process's engine system of the vendor-engine back end, made on the first call on the device
// set before (none: the system never opens).
AudioEngineSystem* sharedFMODSystem();
void SetSharedFMODDevice(AudioDevice* device);

// The sound manager of the vendor-engine back end, beside the mixer's manager and never selected
// by the application. Sound files are named by their path with ".wav" appended; the engine's
// sounds exist while the manager is enabled. The sound volume and the master volume are one.
class FMODSoundManager : public SoundManager
{
  public:
    static constexpr int kChannelCount = 32;
    static constexpr unsigned int kSampleMode = 0x200;

    explicit FMODSoundManager(AudioEngineSystem* system = sharedFMODSystem());
    ~FMODSoundManager() override;

    void Enable(bool enable) override;
    bool Initialized() override { return mSystem != nullptr; }
    bool LoadSound(unsigned int id, const std::string& path) override;
    int LoadSound(const std::string& path) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override { SetMasterVolume(volume); }
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override;
    void Flush() override {}
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    const std::string& GetName(unsigned int id) const { return mNames[id]; }
    AudioEngineSound* GetSound(unsigned int id) const { return mSounds[id]; }

  private:
    bool CreateSound(unsigned int id);
    void ReloadSounds();
    void UnloadSounds();

    bool mEnabled = false;
    double mMasterVolume = 1.0;
    AudioEngineSystem* mSystem;
    AudioEngineChannelGroup* mMasterGroup = nullptr;
    std::string mNames[MAX_SOUNDS];
    AudioEngineSound* mSounds[MAX_SOUNDS] = {};
    FMODSoundInstance mVoices[kChannelCount];
};

} // namespace Vask
