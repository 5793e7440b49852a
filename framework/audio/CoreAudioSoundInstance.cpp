/*
 * Plays one sound slot through one mixer bus, with control split between the caller's thread and
 * the render thread. Setters, Play, Stop and Release store values and post request bits;
 * DoPostRenderMaintenance consumes the bits and makes the mixer calls. While the voice plays, the
 * mixer calls RenderProc, whose converter pulls packets from the slot through ConverterProc.
 * mState links the two sides: it goes from dormant to requested, playing and finished, and back to
 * dormant.
 */
#include "framework/audio/CoreAudioSoundInstance.h"

#include "framework/audio/CoreAudioSoundBuffer.h"
#include "framework/audio/CoreAudioSoundManager.h"
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Vask
{

CoreAudioSoundInstance::CoreAudioSoundInstance(CoreAudioSoundManager* manager, CoreAudioSoundBuffer* sound,
                                               const AudioFormat& outputFormat, std::atomic<bool>* lock)
    : mManager(manager), mSound(sound), mOutputFormat(outputFormat), mBasePan(sound->mBasePan),
      mBaseVolume(sound->mBaseVolume), mLock(lock)
{
    // The bus may still carry the gain, pan and rate of an earlier voice, so all three are posted
    // to be set in the first maintenance pass that handles this voice.
    SetMaintenanceFlag(kVolume);
    SetMaintenanceFlag(kPan);
    SetMaintenanceFlag(kPitch);
    mConverter.Init(sound->mFormat, outputFormat);
}

CoreAudioSoundInstance::~CoreAudioSoundInstance() = default;

void CoreAudioSoundInstance::Release()
{
    if (mSound == nullptr)
    {
        // Detached: the manager keeps it only for its holder, who gives it back now.
        mManager->DeleteDetachedVoice(this);
        return;
    }
    // Once given back, the voice no longer counts as held, so the manager deletes it instead of
    // detaching it. A dormant voice is marked reclaimable right here, because the render thread
    // skips dormant voices and would not see a request.
    mGivenBack = true;
    if (mState.load() != kDormant)
        SetMaintenanceFlag(kRelease);
    else
        mReclaimable = true;
}

void CoreAudioSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    SetMaintenanceFlag(kVolume);
}

void CoreAudioSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    SetMaintenanceFlag(kPan);
}

void CoreAudioSoundInstance::AdjustPitch(double semitones)
{
    // The factor is the twelfth root of two: 12 semitones give about 2.0 and -12 about 0.5. The
    // limits are applied later, so 2 semitones (about 1.122) play at 1.1.
    mRate = std::pow(1.0594630943592953, semitones);
    SetMaintenanceFlag(kPitch);
}

void CoreAudioSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    SetMaintenanceFlag(kVolume);
}

void CoreAudioSoundInstance::SetPan(int pan)
{
    mPan = pan;
    SetMaintenanceFlag(kPan);
}

bool CoreAudioSoundInstance::Play(bool looping)
{
    return Play(looping, true);
}

bool CoreAudioSoundInstance::Play(bool looping, bool autoRelease)
{
    if (mSound == nullptr)
    {
        // A detached voice plays nothing; with auto-release its caller lets go of it here.
        if (autoRelease)
            mManager->DeleteDetachedVoice(this);
        return false;
    }
    if (mState.load() == kDormant)
        mState.store(kPlayRequested);
    mPendingLooping = looping;
    mPendingAutoRelease = autoRelease;
    mDropped = mDropped || autoRelease;
    // Posted last, so that the render thread finds the pending fields already written when it sees
    // the bit.
    SetMaintenanceFlag(kPlay);
    return true;
}

void CoreAudioSoundInstance::Stop()
{
    if (mSound != nullptr && mState.load() != kDormant)
        SetMaintenanceFlag(kStop);
}

bool CoreAudioSoundInstance::IsPlaying()
{
    if (mLock == nullptr)
        return false;
    bool expected = false;
    // The channel lock keeps the maintenance pass out. Otherwise the answer could fall between
    // clearing the play bit and storing kPlaying, and a starting voice would look stopped. A
    // failed exchange overwrites expected, so it is reset before each new try.
    while (!mLock->compare_exchange_weak(expected, true, std::memory_order_acquire))
    {
        expected = false;
        std::this_thread::yield();
    }
    const bool playing = mState.load() == kPlaying || ReadMaintenanceFlag(kPlay);
    mLock->store(false, std::memory_order_release);
    return playing;
}

bool CoreAudioSoundInstance::IsDormant()
{
    return mState.load() == kDormant;
}

bool CoreAudioSoundInstance::IsFree()
{
    return mReclaimable && IsDormant();
}

void CoreAudioSoundInstance::Zombify()
{
    mState.store(kDormant);
    mSound = nullptr;
    mLock = nullptr;
}

int32_t CoreAudioSoundInstance::DoPostRenderMaintenance(AudioMixer* mixer, int bus, double soundVolume)
{
    // Testing a bit also clears it, so a play request that meets a voice already playing is used
    // up without restarting it. Starting comes before the gain, pan and rate steps, so the new
    // voice gets them in the same pass.
    if (TestMaintenanceFlag(kPlay) && mState.load() == kPlayRequested)
    {
        mLooping = mPendingLooping;
        mReclaimable = mPendingAutoRelease;
        mPosition = 0;
        mConverter.Reset();
        mState.store(kPlaying);
        mixer->SetRenderCallback(bus, &CoreAudioSoundInstance::RenderProc, this);
    }
    if (TestMaintenanceFlag(kStop) && mState.load() == kPlaying)
    {
        mixer->SetRenderCallback(bus, nullptr, nullptr);
        mReclaimable = false;
        mState.store(kDormant);
    }
    if (mState.load() == kFinished)
    {
        mixer->SetRenderCallback(bus, nullptr, nullptr);
        mState.store(kDormant);
    }
    if (TestMaintenanceFlag(kRelease) && mState.load() != kDormant)
    {
        // A voice that was only requested has no render callback on the bus yet.
        if (mState.load() != kPlayRequested)
            mixer->SetRenderCallback(bus, nullptr, nullptr);
        mReclaimable = true;
        mState.store(kDormant);
    }
    if (TestMaintenanceFlag(kVolume) && mState.load() != kDormant)
    {
        const double gain = soundVolume * mBaseVolume * mVolume;
        // A gain of 1 gives 0 dB and 0.5 about -6 dB. Zero has no logarithm, so it goes straight
        // to the floor of -120.
        const double decibels = gain > 0.0 ? 20.0 * std::log10(gain) : -120.0;
        mixer->SetGain(bus, float(std::max(-120.0, decibels)));
    }
    // A pan sum of 5000 becomes 90 degrees and -10000 becomes -180.
    if (TestMaintenanceFlag(kPan) && mState.load() != kDormant)
        mixer->SetAzimuth(bus, float(double(mBasePan + mPan) / 10000.0 * 180.0));
    if (TestMaintenanceFlag(kPitch) && mState.load() != kDormant)
    {
        float rate = float(mRate);
        rate = std::min(rate, kMaxRate);
        rate = std::max(rate, kMinRate);
        mAppliedRate = rate;
        if (!mixer->SetRate(bus, rate))
            std::printf("AudioUnitSetParameter failed with %ld\n", -1L);
    }
    return 0;
}

int32_t CoreAudioSoundInstance::RenderProc(void* context, uint32_t* actionFlags, uint32_t frames, float* out)
{
    return static_cast<CoreAudioSoundInstance*>(context)->FeedAudioUnit(actionFlags, frames, out);
}

int32_t CoreAudioSoundInstance::ConverterProc(void* context, uint32_t* ioPackets, const void** data)
{
    return static_cast<CoreAudioSoundInstance*>(context)->FeedConverter(ioPackets, data);
}

int32_t CoreAudioSoundInstance::FeedAudioUnit(uint32_t* actionFlags, uint32_t frames, float* out)
{
    uint32_t produced = frames;
    const int32_t status = mConverter.Fill(&CoreAudioSoundInstance::ConverterProc, this, &produced, out);
    const uint32_t channels = mOutputFormat.mChannelsPerFrame;
    // The end of a sound can leave the block short. With 100 of 512 frames produced on two
    // channels, the last 824 samples are zeroed.
    std::memset(out + size_t(produced) * channels, 0, size_t(frames - produced) * channels * sizeof(float));
    if (produced == 0)
        *actionFlags |= AudioMixer::kOutputIsSilence;
    return status;
}

int32_t CoreAudioSoundInstance::FeedConverter(uint32_t* ioPackets, const void** data)
{
    if (mState.load() != kPlaying || mSound == nullptr)
    {
        *ioPackets = 0;
        return 0;
    }
    const uint64_t total = mSound->GetPacketCount();
    // With 1000 packets in all, position 900 and 256 asked for, 100 are handed over. A looping
    // voice then continues at 0, while any other becomes kFinished and supplies no more. An empty
    // sound finishes at once, even when looping.
    const uint64_t count = std::min<uint64_t>(total - mPosition, *ioPackets);
    *data = mSound->GetInterleavedDataPtr() + mPosition * mSound->mFormat.mBytesPerPacket;
    *ioPackets = uint32_t(count);
    mPosition += count;
    if (mPosition == total)
    {
        // A looping voice starts over; the converter asks again within the same fill.
        if (mLooping && total > 0)
            mPosition = 0;
        else
            mState.store(kFinished);
    }
    return 0;
}

} // namespace Vask
