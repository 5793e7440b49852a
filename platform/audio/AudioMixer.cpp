/*
 * Mixes the attached buses' audio into a stereo float stream. Setters store callbacks and
 * parameters in atomics, and MixBus loads each of them once, so a value holds for a bus's whole
 * cycle. RenderInto brackets the mixing with notifications and applies the master volume, while
 * MixBus pulls, resamples, pans and adds one bus. A bus's leftover frames and read position pass
 * from cycle to cycle without a lock, so only one thread may render at a time.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vask
{

AudioMixer::AudioMixer(double sampleRate, uint32_t maxFrames) : mSampleRate(sampleRate), mMaxFrames(maxFrames)
{
    // At the highest rate a cycle reads twice its frames, plus the frames interpolation looks ahead.
    for (Bus& bus : mBuses)
        bus.mFrames.assign((size_t(maxFrames) * 2 + 4) * 2, 0.0f);
    mScaled.assign(size_t(maxFrames) * 2, 0.0f);
}

bool AudioMixer::SetRenderCallback(int bus, RenderCallback callback, void* context)
{
    if (bus < 0 || bus >= kBusCount)
        return false;
    if (callback == nullptr)
    {
        mBuses[bus].mCallback.store(nullptr);
        return true;
    }
    // The context goes in first because MixBus loads the callback before the context: when it sees
    // a callback newly attached to a detached bus, the matching context is already there.
    mBuses[bus].mContext.store(context);
    mBuses[bus].mCallback.store(callback);
    return true;
}

bool AudioMixer::IsAttached(int bus) const
{
    return bus >= 0 && bus < kBusCount && mBuses[bus].mCallback.load() != nullptr;
}

bool AudioMixer::SetGain(int bus, float decibels)
{
    if (bus < 0 || bus >= kBusCount)
        return false;
    mBuses[bus].mGain.store(decibels);
    return true;
}

bool AudioMixer::SetAzimuth(int bus, float degrees)
{
    if (bus < 0 || bus >= kBusCount)
        return false;
    mBuses[bus].mAzimuth.store(degrees);
    return true;
}

bool AudioMixer::SetRate(int bus, float rate)
{
    // The negated comparison refuses NaN along with zero and negatives. Other rates are clamped: 3
    // becomes 2 and 0.1 becomes 0.25.
    if (bus < 0 || bus >= kBusCount || !(rate > 0.0f))
        return false;
    mBuses[bus].mRate.store(std::clamp(rate, kMinRate, kMaxRate));
    return true;
}

float AudioMixer::GetGain(int bus) const
{
    return bus >= 0 && bus < kBusCount ? mBuses[bus].mGain.load() : 0.0f;
}

float AudioMixer::GetAzimuth(int bus) const
{
    return bus >= 0 && bus < kBusCount ? mBuses[bus].mAzimuth.load() : 0.0f;
}

float AudioMixer::GetRate(int bus) const
{
    // Zero can only mean a bad bus, as SetRate stores nothing below kMinRate.
    return bus >= 0 && bus < kBusCount ? mBuses[bus].mRate.load() : 0.0f;
}

bool AudioMixer::AddRenderNotify(RenderNotify notify, void* context)
{
    if (mNotifyCount >= int(mNotifies.size()))
        return false;
    mNotifies[mNotifyCount++] = Notify{notify, context};
    return true;
}

void AudioMixer::Notifications(uint32_t flags, uint32_t frames)
{
    for (int i = 0; i < mNotifyCount; ++i)
        mNotifies[i].mNotify(mNotifies[i].mContext, flags, frames);
}

void AudioMixer::MixBus(Bus& bus, float* out, uint32_t frames)
{
    RenderCallback callback = bus.mCallback.load();
    if (callback == nullptr)
    {
        // Leftovers are dropped once a cycle finds the bus detached, so a source attached after
        // that starts with its own frames.
        bus.mAvailable = 0;
        bus.mPosition = 0.0;
        return;
    }
    void* context = bus.mContext.load();
    const double rate = bus.mRate.load();
    float* data = bus.mFrames.data();

    // Frames up to the one after the last read position must be at hand.
    const uint32_t needed = uint32_t(std::floor(bus.mPosition + (frames - 1) * rate)) + 2;
    // For 3 frames at rate 1.5 from position 0 the last read is at 3, so 5 frames are needed.
    // Afterwards 4 are consumed, leaving one frame and position 0.5, and the next such cycle pulls
    // only 4.
    if (bus.mAvailable < needed)
    {
        const uint32_t pull = needed - bus.mAvailable;
        float* target = data + size_t(bus.mAvailable) * 2;
        uint32_t flags = 0;
        // Zeros replace whatever a failed callback wrote, and still count as available, so the
        // read position advances as usual.
        if (callback(context, &flags, pull, target) != 0)
            std::memset(target, 0, size_t(pull) * 2 * sizeof(float));
        bus.mAvailable = needed;
    }

    const float decibels = bus.mGain.load();
    const float gain = decibels <= kSilenceDb ? 0.0f : std::pow(10.0f, decibels / 20.0f);
    // The sine folds the rear to the front: 30 and 150 degrees both give 0.5, which halves the
    // left channel and leaves the right at full gain.
    const double side = std::sin(double(bus.mAzimuth.load()) * M_PI / 180.0);
    const float left = gain * float(side > 0.0 ? 1.0 - side : 1.0);
    const float right = gain * float(side < 0.0 ? 1.0 + side : 1.0);
    for (uint32_t j = 0; j < frames; ++j)
    {
        const double position = bus.mPosition + j * rate;
        const uint32_t i = uint32_t(position);
        const float t = float(position - i);
        const float* a = data + size_t(i) * 2;
        // Position 1.25 between samples 0.2 and 0.6 gives 0.3; a whole position takes its frame
        // unchanged.
        const float l = t > 0.0f ? a[0] + (a[2] - a[0]) * t : a[0];
        const float r = t > 0.0f ? a[1] + (a[3] - a[1]) * t : a[1];
        out[j * 2] += l * left;
        out[j * 2 + 1] += r * right;
    }

    const double end = bus.mPosition + frames * rate;
    const uint32_t consumed = std::min(uint32_t(end), bus.mAvailable);
    bus.mAvailable -= consumed;
    // The kept frames may overlap their new place at the front, hence memmove.
    std::memmove(data, data + size_t(consumed) * 2, size_t(bus.mAvailable) * 2 * sizeof(float));
    bus.mPosition = end - consumed;
}

void AudioMixer::Render(float* out, uint32_t frames)
{
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    RenderInto(out, frames);
}

void AudioMixer::RenderInto(float* mix, uint32_t frames)
{
    // The bus buffers and mScaled are sized for mMaxFrames, so a longer request is cut; after
    // Render its tail stays silent.
    frames = std::min(frames, mMaxFrames);
    Notifications(kPreRender, frames);
    const float master = mMasterVolume.load();
    // The mix may already hold other sources' sound, which the master volume must not scale, so
    // any volume but 1 needs the separate buffer.
    if (master == 1.0f)
    {
        for (Bus& bus : mBuses)
            MixBus(bus, mix, frames);
    }
    else
    {
        // The buses mix apart, then the sum is scaled into the output.
        std::fill(mScaled.begin(), mScaled.begin() + frames * 2, 0.0f);
        for (Bus& bus : mBuses)
            MixBus(bus, mScaled.data(), frames);
        for (uint32_t i = 0; i < frames * 2; ++i)
            mix[i] += mScaled[i] * master;
    }
    Notifications(kPostRender, frames);
}

} // namespace Vask
