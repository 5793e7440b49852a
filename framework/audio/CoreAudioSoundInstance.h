#pragma once

#include "framework/audio/SoundInstance.h"
#include "platform/audio/AudioConverter.h"
#include "platform/audio/AudioFormat.h"

#include <atomic>
#include <cstdint>

namespace Vask
{

class AudioMixer;
class CoreAudioSoundBuffer;
class CoreAudioSoundManager;

// One voice of the mixer's sound manager, bound to one mixer bus and one sound slot. The main
// thread changes fields and posts request bits; after each render cycle the render thread
// applies them (DoPostRenderMaintenance), so playback starts, stops and changes one cycle after
// the request. A voice the manager takes back while its caller may still hold it is detached
// (Zombify): every operation on it then does nothing, and its holder's Release deletes it.
class CoreAudioSoundInstance : public SoundInstance
{
  public:
    enum State : uint32_t
    {
        kDormant = 0,
        kPlayRequested = 1,
        kPlaying = 2,
        kFinished = 3,
    };
    enum Request : int
    {
        kPlay = 0,
        kStop = 1,
        kRelease = 2,
        kPan = 3,
        kVolume = 4,
        kPitch = 5,
    };
    static constexpr float kMinRate = 0.5f;
    static constexpr float kMaxRate = 1.1f;

    CoreAudioSoundInstance(CoreAudioSoundManager* manager, CoreAudioSoundBuffer* sound,
                           const AudioFormat& outputFormat, std::atomic<bool>* lock);
    ~CoreAudioSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsDormant() override;
    double GetVolume() override { return mVolume; }

    void RehupVolume() { SetMaintenanceFlag(kVolume); }
    void RehupPan() { SetMaintenanceFlag(kPan); }
    // Reclaimable and dormant: the manager may take the channel.
    bool IsFree();
    bool IsAutoRelease() const { return mReclaimable && mPendingAutoRelease; }
    // The caller may still hold the pointer: neither given back nor played with auto-release.
    bool MayBeHeld() const { return !mGivenBack && !mDropped; }
    // Asks the render thread to detach the voice and make it reclaimable, without giving it
    // back for its holder (the manager's own release of a voice).
    void RequestRelease() { SetMaintenanceFlag(kRelease); }
    // Dormant and detached from slot, bus and lock; no thread touches it any more.
    void Zombify();
    bool IsDetached() const { return mSound == nullptr; }
    bool Plays(const CoreAudioSoundBuffer* sound) const { return mSound == sound; }

    // Render thread: applies the posted requests to bus `bus` of the mixer.
    int32_t DoPostRenderMaintenance(AudioMixer* mixer, int bus, double soundVolume);
    float GetAppliedRate() const { return mAppliedRate; }

    void SetMaintenanceFlag(int request) { mRequests.fetch_or(1u << request); }
    bool TestMaintenanceFlag(int request)
    {
        return (mRequests.fetch_and(~(1u << request)) & (1u << request)) != 0;
    }
    bool ReadMaintenanceFlag(int request) const { return (mRequests.load() & (1u << request)) != 0; }

  private:
    static int32_t RenderProc(void* context, uint32_t* actionFlags, uint32_t frames, float* out);
    static int32_t ConverterProc(void* context, uint32_t* ioPackets, const void** data);
    int32_t FeedAudioUnit(uint32_t* actionFlags, uint32_t frames, float* out);
    int32_t FeedConverter(uint32_t* ioPackets, const void** data);

    CoreAudioSoundManager* mManager;
    CoreAudioSoundBuffer* mSound; // null once detached
    AudioFormat mOutputFormat;
    AudioConverter mConverter;
    uint64_t mPosition = 0; // next packet of the slot to feed
    bool mLooping = false;
    std::atomic<bool> mReclaimable{true};
    bool mPendingLooping = false;
    bool mPendingAutoRelease = false;
    bool mGivenBack = false; // the holder has called Release
    bool mDropped = false;   // played with auto-release: the caller has let go
    int mBasePan;
    int mPan = 0;
    double mBaseVolume;
    double mVolume = 1.0;
    double mRate = 1.0;
    float mAppliedRate = 1.0f;
    std::atomic<uint32_t> mState{kDormant};
    std::atomic<uint32_t> mRequests{0};
    std::atomic<bool>* mLock; // the channel's lock; null once detached
};

} // namespace Vask
