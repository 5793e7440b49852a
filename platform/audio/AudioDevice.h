#pragma once

#include "platform/audio/AudioNotificationClient.h"
#include "platform/audio/AudioRenderSource.h"
#include "platform/audio/PeakLimiter.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Vask
{

// An audio output: every render cycle it sums its attached sources into interleaved stereo
// float frames, limited so no sample passes -1 dBFS however many sounds play at once. Sources may attach and
// detach at any time from any thread but the render thread; once Detach returns, the source is not being
// rendered and will not be again. Notification clients get their notifications delivered off the render
// thread.
class AudioDevice
{
  public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    double GetSampleRate() const { return mSampleRate; }
    uint32_t GetMaxFrames() const { return mMaxFrames; }
    // The device pulls render cycles.
    virtual bool IsRunning() const = 0;

    void Attach(AudioRenderSource* source);
    void Detach(AudioRenderSource* source);
    bool IsAttached(AudioRenderSource* source);

    // Once RemoveNotificationClient returns, the client's DeliverNotifications is not running.
    void AddNotificationClient(AudioNotificationClient* client);
    void RemoveNotificationClient(AudioNotificationClient* client);
    // Called from the render thread: a client has notifications waiting.
    void RequestNotifications();

  protected:
    AudioDevice(double sampleRate, uint32_t maxFrames)
        : mSampleRate(sampleRate), mMaxFrames(maxFrames), mLimiter(sampleRate)
    {
    }
    void SetFormat(double sampleRate, uint32_t maxFrames);

    // One render cycle into out (any number of frames, rendered in pieces of GetMaxFrames).
    void Pull(float* out, uint32_t frames);
    // Runs every client's notifications when some were requested; true when it did.
    bool DeliverRequested();
    // Wakes the thread that calls DeliverRequested; a device without one does nothing.
    virtual void WakeNotifier() {}

  private:
    double mSampleRate;
    uint32_t mMaxFrames;
    std::mutex mRenderMutex; // held through each render cycle
    std::vector<AudioRenderSource*> mSources;
    PeakLimiter mLimiter;    // on the sum of the sources, under mRenderMutex
    std::mutex mClientMutex; // held while notifications are delivered
    std::vector<AudioNotificationClient*> mClients;
    std::atomic<bool> mRequested{false};
};

} // namespace Vask
