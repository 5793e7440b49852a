#pragma once

#include "framework/audio/CoreAudioSoundBuffer.h"
#include "framework/audio/SoundManager.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class AudioDevice;
class AudioMixer;
class CoreAudioSoundInstance;

// The sound manager on the software mixer: 256 slots of sounds decoded whole into memory, and
// up to 32 voices, voice i on mixer bus i. The mixer is attached to the output device while the
// manager is enabled. After every render cycle each active voice applies the requests the main
// thread left for it. Voices a caller may still hold are never deleted behind its back: the
// manager detaches them and its holder's Release deletes them.
class CoreAudioSoundManager : public SoundManager
{
  public:
    static constexpr int kChannelCount = 32;
    // The longest the main thread waits for the render thread to let go of a voice before it
    // takes the mixer off the device to detach the voice itself.
    static constexpr int kReleaseWaitMs = 500;

    // Without a device the manager loads sounds but never opens an output.
    explicit CoreAudioSoundManager(AudioDevice* device);
    ~CoreAudioSoundManager() override;

    void Enable(bool enable) override;
    bool Initialized() override { return mMixerUnit != nullptr; }
    bool LoadSound(unsigned int id, const std::string& path) override;
    int LoadSound(const std::string& path) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override;
    void Flush() override {}
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // The mixer while the output is open, else null.
    AudioMixer* GetMixer() const { return mMixerUnit.get(); }
    const CoreAudioSoundBuffer& GetSound(unsigned int id) const { return mSounds[id]; }
    CoreAudioSoundInstance* GetChannel(int channel) const { return mChannels[channel].load(); }
    // Voices taken back from their channels while their holders may still use them.
    size_t GetDetachedVoiceCount() const { return mDetached.size(); }
    // A detached voice given back by its holder.
    void DeleteDetachedVoice(CoreAudioSoundInstance* voice);
    // The last load's error ("<path>: <reason>"), empty after a good load.
    const std::string& GetLastError() const { return mLastError; }

  private:
    void CreateAudioUnits();
    void ReleaseAudioUnits();
    static void RenderNotificationProc(void* context, uint32_t actionFlags, uint32_t frames);
    void RenderNotification(uint32_t actionFlags);
    int FindFreeChannel();
    bool LoadCoreAudioFile(unsigned int id, const std::string& path);
    bool TryLockChannel(int channel);
    void UnlockChannel(int channel);
    // The device is pulling the mixer: voices change only on the render thread.
    bool OutputIsPulling();
    // Takes the voice of a channel whose lock is held out of it: deleted, or detached and kept
    // while its holder may still use it.
    void TakeBack(int channel);
    // Ends every voice for which `which` is true and takes it back, waiting a bounded time for
    // the render thread; then takes the mixer off the device for those that did not end.
    template <typename Which> void ReclaimVoices(Which which);

    AudioDevice* mDevice;
    bool mEnabled = false;
    std::unique_ptr<AudioMixer> mMixerUnit;
    std::atomic<CoreAudioSoundInstance*> mChannels[kChannelCount] = {};
    CoreAudioSoundBuffer mSounds[MAX_SOUNDS];
    std::atomic<double> mSoundVolume{0.8};
    double mMasterVolume = 1.0;
    std::atomic<bool> mChannelLocks[kChannelCount] = {};
    std::vector<CoreAudioSoundInstance*> mDetached;
    std::string mLastError;
};

} // namespace Vask
