#pragma once

#include "framework/audio/MusicFade.h"
#include "framework/audio/MusicInterface.h"
#include "platform/audio/AudioFormat.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Vask
{

class AudioBufferQueue;
class AudioDevice;
struct AudioQueueBuffer;
class CoreAudioMusicStream;

// The streamed music player: one track at a time through one buffer queue on the output device,
// with fades stepped by Update (100 a second) and seamless loops. Switching tracks fades the
// playing one out, waits until the queue reports it stopped, and fades the new one in. All
// tracks share the format of the first one loaded. The queue's callbacks run on the device's
// notification thread; the current track and the streams they read are guarded by one lock.
class CoreAudioMusicInterface : public MusicInterface
{
  public:
    using MusicInterface::PlayMusic;
    using MusicInterface::StopMusic;

    // Without a device tracks load but never play.
    explicit CoreAudioMusicInterface(AudioDevice* device);
    ~CoreAudioMusicInterface() override;

    void Enable(bool enable) override;
    bool LoadMusic(int track, const std::string& path) override;
    // The offset is not used.
    void PlayMusic(int track, int offset, float fadeOut, float fadeIn, bool loop) override;
    void StopMusic(float fadeOut) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void UnloadMusic(int track) override;
    void UnloadAllMusic() override;
    bool IsPlaying(int track) override;
    void SetVolume(float volume) override;
    void Update() override;

    // The gain applied to the queue now, and its change per update.
    double GetGain() const { return mGain; }
    double GetStep() const { return mFade.GetStep(); }
    // The queue's running state as its listener last reported it.
    bool IsQueueRunning() const { return mQueueRunning.load() != 0; }
    AudioBufferQueue* GetQueue() const { return mQueue.get(); }
    const AudioFormat& GetFormat() const { return mFormat; }
    CoreAudioMusicStream* GetStream(int track) const;
    int GetLastTrack() const { return mLastTrack; }

  private:
    void CreateQueue();
    void DisposeQueue();
    void Stop();
    void FadeOut(float seconds);
    void FadeIn(CoreAudioMusicStream* stream, float seconds, bool loop);
    void Start(CoreAudioMusicStream* stream, bool loop);
    void SetQueueVolume(double volume);
    void SetVolumeTarget(double target, double seconds);
    void FeedAudioQueue(AudioBufferQueue* queue, AudioQueueBuffer* buffer);
    void PropertyChanged(AudioBufferQueue* queue);
    static void AudioQueueCallbackStub(void* context, AudioBufferQueue* queue, AudioQueueBuffer* buffer);
    static void AudioQueuePropertyListenerStub(void* context, AudioBufferQueue* queue);

    AudioDevice* mDevice;
    bool mEnabled = false;
    AudioFormat mFormat; // of the first track loaded; format id 0 until then
    std::unique_ptr<AudioBufferQueue> mQueue;
    std::atomic<uint32_t> mQueueRunning{0};
    std::map<int, std::unique_ptr<CoreAudioMusicStream>> mTracks;
    std::mutex mLock;                         // the current track and the streams' reading
    CoreAudioMusicStream* mCurrent = nullptr; // feeding the queue
    CoreAudioMusicStream* mPending = nullptr; // starts once the current one has stopped
    bool mPendingLoop = false;
    float mPendingFadeIn = 0.0f;
    int mLastTrack = -1; // replayed by Enable(true); -1 after StopMusic
    bool mLastLoop = false;
    float mLastFadeIn = 0.0f;
    double mVolume = 0.0; // the target of every fade-in
    double mGain = 0.0;   // applied to the queue now
    MusicFade mFade;
};

} // namespace Vask
