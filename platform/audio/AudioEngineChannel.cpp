/*
 * Plays one bound sound on one mixer bus. Bind sets up the converter and the play state under a
 * spin lock; the mixer then calls RenderProc, Render fills the bus through the converter, and the
 * converter asks Input for runs of the sound's packets. Bind, Stop and SetChannelGroup wait for
 * the lock, while Render only tries it. Volume, pause, loop count and group are atomics that can
 * change during a play; pan and rate go to the mixer.
 */
#include "platform/audio/AudioEngineChannel.h"

#include "platform/audio/AudioEngineChannelGroup.h"
#include "platform/audio/AudioEngineSound.h"
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace Vask
{

AudioEngineChannel::AudioEngineChannel(AudioMixer* mixer, int index, AudioEngineChannelGroup* master)
    : mMixer(mixer), mIndex(index), mMaster(master), mGroup(master)
{
    mMixer->SetRenderCallback(mIndex, &AudioEngineChannel::RenderProc, this);
}

AudioEngineChannel::~AudioEngineChannel()
{
    // The mixer holds a raw pointer to this channel, so it is taken out here; the mixer must
    // outlive its channels.
    mMixer->SetRenderCallback(mIndex, nullptr, nullptr);
}

void AudioEngineChannel::Lock()
{
    bool expected = false;
    while (!mLock.compare_exchange_weak(expected, true, std::memory_order_acquire))
    {
        // A failed exchange writes the value it found into expected. Without the reset the next
        // try would compare against true and succeed on a lock that is still held.
        expected = false;
        std::this_thread::yield();
    }
}

bool AudioEngineChannel::Bind(AudioEngineSound* sound, bool paused)
{
    Lock();
    const bool ok = mConverter.Init(sound->GetFormat(), mMixer->GetBusFormat());
    // A failed Init leaves no sound bound, so the channel counts as free again.
    mSound = ok ? sound : nullptr;
    mPosition = 0;
    mFinished.store(false);
    mPaused.store(paused);
    mLoopCount.store(0);
    mGroup.store(mMaster);
    Unlock();
    if (!ok)
        return false;
    float frequency = 0.0f, volume = 1.0f, pan = 0.0f;
    sound->GetDefaults(&frequency, &volume, &pan, nullptr);
    // SetFrequency divides by this rate, so it has to be set before the call below.
    mDefaultFrequency = float(sound->GetFormat().mSampleRate);
    SetVolume(volume);
    SetPan(pan);
    SetFrequency(frequency);
    return true;
}

bool AudioEngineChannel::IsFree() const
{
    bool playing = false;
    IsPlaying(&playing);
    return !playing;
}

int AudioEngineChannel::SetVolume(float volume)
{
    mVolume.store(volume);
    return 0;
}

int AudioEngineChannel::GetVolume(float* volume) const
{
    *volume = mVolume.load();
    return 0;
}

int AudioEngineChannel::SetPan(float pan)
{
    // Full pan is 90 degrees to the side: 0.5 gives 45, and 2 is held at 90.
    mMixer->SetAzimuth(mIndex, std::clamp(pan, -1.0f, 1.0f) * 90.0f);
    return 0;
}

int AudioEngineChannel::SetFrequency(float frequency)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(frequency > 0.0f) || !(mDefaultFrequency > 0.0f))
        return 1;
    // The mixer takes a ratio: 22050 Hz on a 44100 Hz sound is a rate of 0.5.
    mMixer->SetRate(mIndex, frequency / mDefaultFrequency);
    return 0;
}

int AudioEngineChannel::SetLoopCount(int count)
{
    mLoopCount.store(count);
    return 0;
}

int AudioEngineChannel::SetPaused(bool paused)
{
    mPaused.store(paused);
    return 0;
}

int AudioEngineChannel::Stop()
{
    // Taking the lock waits out a render in progress, so once Stop returns the render thread no
    // longer reads the sound and its owner may delete it.
    Lock();
    mSound = nullptr;
    Unlock();
    return 0;
}

int AudioEngineChannel::IsPlaying(bool* playing) const
{
    // The binding only changes on this thread; the render thread only sets the end of a play.
    *playing = mSound != nullptr && !mFinished.load();
    return 0;
}

int AudioEngineChannel::GetIndex(int* index) const
{
    *index = mIndex;
    return 0;
}

int AudioEngineChannel::SetCallback(Callback callback)
{
    mCallback = callback;
    return 0;
}

int AudioEngineChannel::SetUserData(void* data)
{
    mUserData = data;
    return 0;
}

int AudioEngineChannel::GetUserData(void** data) const
{
    *data = mUserData;
    return 0;
}

int AudioEngineChannel::SetPosition(unsigned int position, unsigned int)
{
    return position == 0 ? 0 : 1;
}

int AudioEngineChannel::SetChannelGroup(AudioEngineChannelGroup* group)
{
    // Under the lock: once this returns, the render thread no longer reads the old group, which
    // may then be released.
    Lock();
    mGroup.store(group != nullptr ? group : mMaster);
    Unlock();
    return 0;
}

int32_t AudioEngineChannel::RenderProc(void* context, uint32_t* actionFlags, uint32_t frames, float* out)
{
    return static_cast<AudioEngineChannel*>(context)->Render(actionFlags, frames, out);
}

int32_t AudioEngineChannel::InputProc(void* context, uint32_t* ioPackets, const void** data)
{
    return static_cast<AudioEngineChannel*>(context)->Input(ioPackets, data);
}

int32_t AudioEngineChannel::Input(uint32_t* ioPackets, const void** data)
{
    const uint64_t total = mSound->GetPacketCount();
    if (mPosition >= total)
    {
        // An empty sound ends even when looping, since a rewind would find no packets either. Zero
        // packets tells the converter that the input is over.
        if (mLoopCount.load() == 0 || total == 0)
        {
            *ioPackets = 0;
            return 0;
        }
        mPosition = 0;
    }
    // Hands out one contiguous run without copying, and never across the loop point: with 1000
    // packets, position 900 and 256 asked for, it gives 100, and the next call rewinds or ends.
    const uint64_t count = std::min<uint64_t>(total - mPosition, *ioPackets);
    *data = mSound->GetData() + mPosition * mSound->GetFormat().mBytesPerPacket;
    *ioPackets = uint32_t(count);
    mPosition += count;
    return 0;
}

int32_t AudioEngineChannel::Render(uint32_t* actionFlags, uint32_t frames, float* out)
{
    uint32_t produced = 0;
    // The render thread never waits here. When the lock is taken the cycle is silent and mPosition
    // stays put, so the sound resumes where it was.
    if (!mLock.exchange(true, std::memory_order_acquire))
    {
        if (mSound != nullptr && !mPaused.load() && !mFinished.load())
        {
            produced = frames;
            mConverter.Fill(&AudioEngineChannel::InputProc, this, &produced, out);
            // A short fill means the input ran out. The sound stays bound, but IsPlaying now
            // answers false and the channel can be reused.
            if (produced < frames)
                mFinished.store(true);
            const float gain = mVolume.load() * mGroup.load()->GetAudibleVolume();
            for (uint32_t i = 0; i < produced * 2; ++i)
                out[i] *= gain;
        }
        Unlock();
    }
    // Clears what was not produced: with 100 of 256 frames filled, the last 156 frames (312
    // floats) become zero.
    std::memset(out + size_t(produced) * 2, 0, size_t(frames - produced) * 2 * sizeof(float));
    if (produced == 0)
        *actionFlags |= AudioMixer::kOutputIsSilence;
    return 0;
}

} // namespace Vask
