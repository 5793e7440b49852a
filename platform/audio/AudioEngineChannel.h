#pragma once

#include "platform/audio/AudioConverter.h"

#include <atomic>
#include <cstdint>

namespace Vask
{

class AudioEngineChannelGroup;
class AudioEngineSound;
class AudioMixer;

// One channel of the audio engine, always attached to one bus of the engine's mixer. A played
// sound is bound to it until it is stopped; the render thread reads the binding under the
// channel's lock (try-lock: a busy channel is silent for that cycle).
class AudioEngineChannel
{
  public:
    using Callback = int (*)(AudioEngineChannel* channel, int type, void* data1, void* data2);

    AudioEngineChannel(AudioMixer* mixer, int index, AudioEngineChannelGroup* master);
    ~AudioEngineChannel();
    AudioEngineChannel(const AudioEngineChannel&) = delete;
    AudioEngineChannel& operator=(const AudioEngineChannel&) = delete;

    // Binds the sound from its start with its defaults, paused or not; false when the converter
    // cannot read its format.
    bool Bind(AudioEngineSound* sound, bool paused);
    // Idle: no sound bound, or its play has ended.
    bool IsFree() const;
    bool Plays(const AudioEngineSound* sound) const { return mSound == sound; }
    bool IsInGroup(const AudioEngineChannelGroup* group) const { return mGroup.load() == group; }

    int SetVolume(float volume);
    int GetVolume(float* volume) const;
    // -1 left to 1 right; beyond is held at the side.
    int SetPan(float pan);
    int SetFrequency(float frequency);
    // -1 repeats until stopped, 0 plays once.
    int SetLoopCount(int count);
    int SetPaused(bool paused);
    int Stop();
    int IsPlaying(bool* playing) const;
    int GetIndex(int* index) const;
    int SetCallback(Callback callback);
    int SetUserData(void* data);
    int GetUserData(void** data) const;
    // Only position 0 of PCM sounds can be set here.
    int SetPosition(unsigned int position, unsigned int unit);
    int SetChannelGroup(AudioEngineChannelGroup* group);

  private:
    static int32_t RenderProc(void* context, uint32_t* actionFlags, uint32_t frames, float* out);
    static int32_t InputProc(void* context, uint32_t* ioPackets, const void** data);
    int32_t Render(uint32_t* actionFlags, uint32_t frames, float* out);
    int32_t Input(uint32_t* ioPackets, const void** data);
    void Lock();
    void Unlock() { mLock.store(false, std::memory_order_release); }

    AudioMixer* mMixer;
    int mIndex;
    AudioEngineChannelGroup* mMaster;
    std::atomic<AudioEngineChannelGroup*> mGroup;
    std::atomic<bool> mLock{false};
    AudioEngineSound* mSound = nullptr; // under the lock
    AudioConverter mConverter;          // under the lock
    uint64_t mPosition = 0;             // render thread, under the lock
    float mDefaultFrequency = 0.0f;
    std::atomic<float> mVolume{1.0f};
    std::atomic<int> mLoopCount{0};
    std::atomic<bool> mPaused{false};
    std::atomic<bool> mFinished{false};
    Callback mCallback = nullptr;
    void* mUserData = nullptr;
};

} // namespace Vask
