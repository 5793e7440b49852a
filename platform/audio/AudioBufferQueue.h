#pragma once

#include "platform/audio/AudioConverter.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioNotificationClient.h"
#include "platform/audio/AudioQueueBuffer.h"
#include "platform/audio/AudioRenderSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Vask
{

class AudioDevice;

// A queue of buffers that play one after another on an output device, each trimmed by a number
// of frames at its start and end. It starts, pauses, stops at once or after the queued audio,
// and has a volume. A finished buffer goes back to the output callback and a change of the
// running state to the running listener, both on the device's notification thread, never on
// the render thread. Buffers hold linear PCM of the queue's format.
class AudioBufferQueue : public AudioRenderSource, public AudioNotificationClient
{
  public:
    static constexpr int32_t kErrorInvalidBuffer = -66687;
    static constexpr int32_t kErrorQueueFull = -66686;
    static constexpr int32_t kErrorStaleBuffer = -66685;
    static constexpr int32_t kErrorBadFormat = -66683;
    static constexpr int kMaxQueued = 32;

    using OutputCallback = void (*)(void* context, AudioBufferQueue* queue, AudioQueueBuffer* buffer);
    using RunningListener = void (*)(void* context, AudioBufferQueue* queue);

    // The queue attaches to the device at once; IsValid() is false when the device cannot play
    // the format.
    AudioBufferQueue(AudioDevice& device, const AudioFormat& format, OutputCallback callback, void* context);
    // Stops at once, detaches from the device and frees every buffer.
    ~AudioBufferQueue() override;

    bool IsValid() const { return mConverter.IsValid(); }
    const AudioFormat& GetFormat() const { return mFormat; }

    AudioQueueBuffer* AllocateBuffer(uint32_t bytes, uint32_t packetDescriptions = 0);
    // A buffer still queued is taken out first.
    void FreeBuffer(AudioQueueBuffer* buffer);

    // Queues the buffer to play after those already queued. A buffer handed back by the output
    // callback of a play that was stopped at once meanwhile is refused (kErrorStaleBuffer).
    int32_t Enqueue(AudioQueueBuffer* buffer, uint32_t trimFramesAtStart = 0, uint32_t trimFramesAtEnd = 0);
    int32_t Start();
    int32_t Pause();
    // Immediate: drop every queued buffer (none goes back to the callback) and stop now;
    // otherwise stop once the queued audio has played (also when asked before Start).
    int32_t Stop(bool immediate);
    // Queued audio plays out completely; nothing is held back here, so this only succeeds.
    int32_t Flush() { return 0; }

    void SetVolume(float volume) { mVolume.store(volume); }
    float GetVolume() const { return mVolume.load(); }
    bool IsRunning() const { return mRunning.load(); }
    bool IsPaused() const { return mPaused.load(); }
    void SetRunningListener(RunningListener listener, void* context);

    void DeliverNotifications() override;
    void RenderInto(float* mix, uint32_t frames) override;

  private:
    struct Entry
    {
        AudioQueueBuffer* mBuffer = nullptr;
        uint32_t mTrimStart = 0;
        uint32_t mTrimEnd = 0;
    };
    struct Event
    {
        AudioQueueBuffer* mBuffer = nullptr; // null: the running state changed
        uint64_t mGeneration = 0;
    };

    static int32_t InputProc(void* context, uint32_t* ioPackets, const void** data);
    int32_t NextInput(uint32_t* ioPackets, const void** data);
    void PushEvent(AudioQueueBuffer* buffer);
    void DropQueued();

    AudioDevice& mDevice;
    AudioFormat mFormat;
    OutputCallback mCallback;
    void* mContext;
    RunningListener mListener = nullptr;
    void* mListenerContext = nullptr;
    std::vector<std::unique_ptr<AudioQueueBuffer>> mBuffers; // main thread only

    std::mutex mMutex; // guards the queue, the events and the converter
    std::array<Entry, kMaxQueued> mQueue;
    int mHead = 0;
    int mCount = 0;
    AudioQueueBuffer* mFeeding = nullptr; // the buffer the converter reads
    std::vector<Event> mEvents;           // capacity reserved: never grows on the render thread
    int mEventCount = 0;
    uint64_t mGeneration = 0;
    bool mStopWhenDrained = false;
    AudioConverter mConverter;
    std::vector<float> mScratch;
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mPaused{false};
    std::atomic<float> mVolume{1.0f};

    std::thread::id mDeliveringThread;
    uint64_t mDeliveringGeneration = 0;
};

} // namespace Vask
