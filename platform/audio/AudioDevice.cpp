/*
 * Mixes the attached sources into one stereo buffer per render cycle and hands client
 * notifications from the render thread to another. Pull zeroes the buffer, has each source add its
 * part and runs the limiter on the sum, under the same mutex that Attach, Detach and SetFormat
 * take. Notifications travel by a flag: RequestNotifications raises it and wakes the notifier,
 * DeliverRequested lowers it and calls the clients under their own mutex.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cstring>

namespace Vask
{

void AudioDevice::SetFormat(double sampleRate, uint32_t maxFrames)
{
    std::lock_guard<std::mutex> lock(mRenderMutex);
    mSampleRate = sampleRate;
    mMaxFrames = maxFrames;
    mLimiter = PeakLimiter(sampleRate);
}

void AudioDevice::Attach(AudioRenderSource* source)
{
    std::lock_guard<std::mutex> lock(mRenderMutex);
    if (std::find(mSources.begin(), mSources.end(), source) == mSources.end())
        mSources.push_back(source);
}

void AudioDevice::Detach(AudioRenderSource* source)
{
    std::lock_guard<std::mutex> lock(mRenderMutex);
    mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
}

bool AudioDevice::IsAttached(AudioRenderSource* source)
{
    std::lock_guard<std::mutex> lock(mRenderMutex);
    return std::find(mSources.begin(), mSources.end(), source) != mSources.end();
}

void AudioDevice::AddNotificationClient(AudioNotificationClient* client)
{
    std::lock_guard<std::mutex> lock(mClientMutex);
    mClients.push_back(client);
}

void AudioDevice::RemoveNotificationClient(AudioNotificationClient* client)
{
    std::lock_guard<std::mutex> lock(mClientMutex);
    mClients.erase(std::remove(mClients.begin(), mClients.end(), client), mClients.end());
}

void AudioDevice::RequestNotifications()
{
    mRequested.store(true);
    WakeNotifier();
}

void AudioDevice::Pull(float* out, uint32_t frames)
{
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    std::lock_guard<std::mutex> lock(mRenderMutex);
    for (uint32_t done = 0; done < frames;)
    {
        // With a maximum of 512 frames, a request for 1200 is rendered as 512, 512 and 176.
        const uint32_t piece = std::min(frames - done, mMaxFrames);
        for (AudioRenderSource* source : mSources)
            source->RenderInto(out + size_t(done) * 2, piece);
        done += piece;
    }
    mLimiter.Process(out, frames);
}

bool AudioDevice::DeliverRequested()
{
    // The flag is cleared before delivery, so a request that arrives while clients run is kept for
    // the next call.
    if (!mRequested.exchange(false))
        return false;
    std::lock_guard<std::mutex> lock(mClientMutex);
    for (AudioNotificationClient* client : mClients)
        client->DeliverNotifications();
    return true;
}

} // namespace Vask
