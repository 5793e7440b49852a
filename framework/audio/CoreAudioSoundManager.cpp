/*
 * Keeps the sound slots and the mixer channels, and hands out voices that play a slot on a
 * channel. Enable builds the mixer and attaches it to the device; after each render cycle
 * RenderNotification lets every live voice apply its requests. A lock per channel keeps the render
 * thread and the manager from working on the same voice at once. Voices are taken back through
 * TakeBack, either when a channel is needed or when ReclaimVoices clears a slot or the whole
 * mixer. A voice its caller may still hold moves to mDetached and waits there for its Release.
 */
#include "framework/audio/CoreAudioSoundManager.h"

#include "framework/audio/CoreAudioSoundInstance.h"
#include "framework/core/PathUtil.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace Vask
{

CoreAudioSoundManager::CoreAudioSoundManager(AudioDevice* device) : mDevice(device)
{
    for (auto& lock : mChannelLocks)
        lock.store(false);
}

CoreAudioSoundManager::~CoreAudioSoundManager()
{
    ReleaseAudioUnits();
    ReleaseSounds();
    // Voices still waiting for their holders are deleted here, so a holder must not use its
    // pointer after the manager is gone.
    for (CoreAudioSoundInstance* voice : mDetached)
        delete voice;
    mDetached.clear();
}

void CoreAudioSoundManager::Enable(bool enable)
{
    if (enable && !mEnabled)
    {
        CreateAudioUnits();
        mEnabled = true;
    }
    else if (!enable && mEnabled)
    {
        mEnabled = false;
        ReleaseAudioUnits();
    }
}

void CoreAudioSoundManager::CreateAudioUnits()
{
    // Without a device there is no mixer, and GetSoundInstance then returns null, though sounds
    // can still be loaded.
    if (mMixerUnit != nullptr || mDevice == nullptr)
        return;
    mMixerUnit = std::make_unique<AudioMixer>(mDevice->GetSampleRate(), mDevice->GetMaxFrames());
    mMixerUnit->AddRenderNotify(&CoreAudioSoundManager::RenderNotificationProc, this);
    mMixerUnit->SetMasterVolume(float(mMasterVolume));
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        mChannels[channel].store(nullptr);
        mChannelLocks[channel].store(false);
    }
    // Attached last, so the first render cycle finds the channels and locks already reset.
    mDevice->Attach(mMixerUnit.get());
}

void CoreAudioSoundManager::ReleaseAudioUnits()
{
    if (mMixerUnit == nullptr)
        return;
    // Once off the device no render callback of the mixer runs.
    mDevice->Detach(mMixerUnit.get());
    // The mixer has to exist until the channels are empty, because TakeBack clears the render
    // callbacks on its buses.
    ReleaseChannels();
    mMixerUnit.reset();
}

void CoreAudioSoundManager::RenderNotificationProc(void* context, uint32_t actionFlags, uint32_t)
{
    static_cast<CoreAudioSoundManager*>(context)->RenderNotification(actionFlags);
}

void CoreAudioSoundManager::RenderNotification(uint32_t actionFlags)
{
    if ((actionFlags & AudioMixer::kPostRender) == 0)
        return;
    const double soundVolume = mSoundVolume.load();
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        // The render thread does not wait for a busy channel; the voice's requests stay posted for
        // the next cycle.
        if (!TryLockChannel(channel))
            continue;
        CoreAudioSoundInstance* voice = mChannels[channel].load();
        if (voice != nullptr && !voice->IsDormant())
            voice->DoPostRenderMaintenance(mMixerUnit.get(), channel, soundVolume);
        UnlockChannel(channel);
    }
}

bool CoreAudioSoundManager::TryLockChannel(int channel)
{
    bool expected = false;
    return mChannelLocks[channel].compare_exchange_strong(expected, true, std::memory_order_acquire);
}

void CoreAudioSoundManager::UnlockChannel(int channel)
{
    mChannelLocks[channel].store(false, std::memory_order_release);
}

bool CoreAudioSoundManager::OutputIsPulling()
{
    // Posted requests are applied only while the device runs with this mixer attached. Otherwise
    // waiting for the render thread would achieve nothing.
    return mMixerUnit != nullptr && mDevice->IsRunning() && mDevice->IsAttached(mMixerUnit.get());
}

// The caller must hold the channel's lock or have the mixer off the device, as the voice may be
// deleted here. Its render callback is removed first, so the bus keeps no pointer to it.
void CoreAudioSoundManager::TakeBack(int channel)
{
    CoreAudioSoundInstance* voice = mChannels[channel].exchange(nullptr);
    if (voice == nullptr)
        return;
    if (mMixerUnit != nullptr)
        mMixerUnit->SetRenderCallback(channel, nullptr, nullptr);
    if (voice->MayBeHeld())
    {
        voice->Zombify();
        mDetached.push_back(voice);
    }
    else
        delete voice;
}

void CoreAudioSoundManager::DeleteDetachedVoice(CoreAudioSoundInstance* voice)
{
    // Taken off the list before the delete, so the destructor does not delete it again. A voice
    // calls this on itself and must not touch its members afterwards.
    auto it = std::find(mDetached.begin(), mDetached.end(), voice);
    if (it != mDetached.end())
        mDetached.erase(it);
    delete voice;
}

int CoreAudioSoundManager::FindFreeChannel()
{
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if (!TryLockChannel(channel))
            continue;
        // A voice that has not been played yet also counts as free, since it is dormant and starts
        // out reclaimable. Asking for another voice can therefore detach it, and its Play then
        // returns false.
        CoreAudioSoundInstance* voice = mChannels[channel].load();
        const bool usable = voice == nullptr || voice->IsFree();
        if (voice != nullptr && usable)
            TakeBack(channel);
        UnlockChannel(channel);
        if (usable)
            return channel;
    }
    return -1;
}

// Takes back every voice that matches, blocking until none is left. For a playing voice the first
// pass posts a release, a render cycle makes the voice dormant, and a later pass takes it back. A
// channel whose lock is busy counts as left and is tried again. When the output is not pulling,
// voices go at once without a request.
template <typename Which> void CoreAudioSoundManager::ReclaimVoices(Which which)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReleaseWaitMs);
    for (;;)
    {
        const bool pulling = OutputIsPulling();
        int left = 0;
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            CoreAudioSoundInstance* voice = mChannels[channel].load();
            if (voice == nullptr || !which(voice))
                continue;
            if (!TryLockChannel(channel))
            {
                ++left;
                continue;
            }
            // The render thread leaves dormant voices alone, so those are taken back at once.
            if (!pulling || voice->IsDormant())
                TakeBack(channel);
            else
            {
                voice->RequestRelease();
                ++left;
            }
            UnlockChannel(channel);
        }
        if (left == 0)
            return;
        if (std::chrono::steady_clock::now() > deadline)
        {
            // The output stalls: off the device, the mixer runs no callback and the rest can go.
            mDevice->Detach(mMixerUnit.get());
            // No locks are taken in this pass, as the render thread is out of the way while the
            // mixer is detached.
            for (int channel = 0; channel < kChannelCount; ++channel)
            {
                CoreAudioSoundInstance* voice = mChannels[channel].load();
                if (voice != nullptr && which(voice))
                    TakeBack(channel);
            }
            mDevice->Attach(mMixerUnit.get());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

SoundInstance* CoreAudioSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= MAX_SOUNDS || mMixerUnit == nullptr)
        return nullptr;
    const int channel = FindFreeChannel();
    if (channel < 0)
    {
        std::printf("Unable to find free channel for sfx %d\n", int(id));
        return nullptr;
    }
    if (!mSounds[id].IsLoaded())
        return nullptr;
    CoreAudioSoundInstance* voice =
        new CoreAudioSoundInstance(this, &mSounds[id], mMixerUnit->GetBusFormat(), &mChannelLocks[channel]);
    // Stored without the channel lock: the new voice is dormant, and RenderNotification passes
    // over dormant voices.
    mChannels[channel].store(voice);
    return voice;
}

bool CoreAudioSoundManager::LoadCoreAudioFile(unsigned int id, const std::string& path)
{
    CoreAudioSoundBuffer& slot = mSounds[id];
    AudioFileReader reader;
    if (!reader.Open(path))
    {
        mLastError = reader.GetError();
        return false;
    }
    slot.mPath = path;
    slot.mFormat = reader.GetFormat();
    const int64_t packets = reader.GetPacketCount();
    // A negative packet count becomes a huge unsigned number here and is refused as too large.
    if (!slot.AllocateWithPacketCount(uint64_t(packets)))
    {
        mLastError = path + (slot.mFormat.mBytesPerPacket == 0 ? ": packets of varying size" : ": too large");
        slot.Free();
        return false;
    }
    uint8_t* data = slot.GetInterleavedDataPtr();
    const uint64_t size = slot.GetInterleavedDataSize();
    int64_t read = 0;
    uint64_t position = 0;
    bool ok = true;
    while (ok && read < packets && position < size)
    {
        // Reads at most 1048576 packets at a time, so 2500000 packets take two full reads and one
        // of 402848.
        uint32_t count = uint32_t(std::min<int64_t>(packets - read, 0x100000));
        uint32_t bytes = 0;
        ok = reader.ReadPackets(read, &count, data + position, &bytes) && count > 0;
        read += count;
        position += bytes;
    }
    // Both counts must match exactly, or the slot is emptied so that no partly read sound can be
    // played. A file of no packets skips the loop and passes.
    if (read != packets || position != size)
    {
        mLastError = path + ": read " + std::to_string(read) + " of " + std::to_string(packets) + " packets";
        slot.Free();
        return false;
    }
    mLastError.clear();
    return true;
}

bool CoreAudioSoundManager::LoadSound(unsigned int id, const std::string& path)
{
    if (id >= MAX_SOUNDS)
        return false;
    // The old sound goes before the new file is opened, so a failed load leaves the slot empty.
    ReleaseSound(id);
    const bool loaded = LoadCoreAudioFile(id, HasPathExtension(path) ? path : path + ".caf");
    if (!loaded)
        std::fprintf(stderr, "LoadSound %u: %s\n", id, mLastError.c_str());
    return loaded;
}

int CoreAudioSoundManager::LoadSound(const std::string& path)
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (mSounds[id].IsLoaded() && mSounds[id].mPath == path)
            return int(id);
    // Free slots are taken from the highest id down, while GetFreeSoundId searches from 0 up. If
    // the load fails, no other slot is tried.
    for (int id = int(MAX_SOUNDS) - 1; id >= 0; --id)
        if (!mSounds[id].IsLoaded())
            return LoadSound(unsigned(id), path) ? id : -1;
    return -1;
}

void CoreAudioSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= MAX_SOUNDS || !mSounds[id].IsLoaded())
        return;
    const CoreAudioSoundBuffer* sound = &mSounds[id];
    // The converter reads straight from the slot's memory, so the voices playing it must be gone
    // before Free. This can block for about kReleaseWaitMs when the output stalls.
    ReclaimVoices([sound](CoreAudioSoundInstance* voice) { return voice->Plays(sound); });
    mSounds[id].Free();
}

void CoreAudioSoundManager::ReleaseSounds()
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        ReleaseSound(id);
}

void CoreAudioSoundManager::ReleaseChannels()
{
    ReclaimVoices([](CoreAudioSoundInstance*) { return true; });
}

void CoreAudioSoundManager::SetVolume(double volume)
{
    mSoundVolume.store(volume);
    // A voice's gain is worked out only on a volume request, so each existing voice is sent one;
    // without it a playing voice would keep its old gain.
    for (auto& channel : mChannels)
        if (CoreAudioSoundInstance* voice = channel.load())
            voice->RehupVolume();
}

bool CoreAudioSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= MAX_SOUNDS)
        return false;
    mSounds[id].mBaseVolume = volume;
    return true;
}

bool CoreAudioSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= MAX_SOUNDS)
        return false;
    mSounds[id].mBasePan = pan;
    return true;
}

void CoreAudioSoundManager::SetMasterVolume(double volume)
{
    // Remembered even without a mixer; CreateAudioUnits passes it to the next one.
    mMasterVolume = volume;
    if (mMixerUnit != nullptr)
        mMixerUnit->SetMasterVolume(float(volume));
}

void CoreAudioSoundManager::StopAllSounds()
{
    for (auto& channel : mChannels)
    {
        CoreAudioSoundInstance* voice = channel.load();
        if (voice == nullptr)
            continue;
        const bool autoRelease = voice->IsAutoRelease();
        voice->Stop();
        if (autoRelease)
            voice->Release();
    }
}

int CoreAudioSoundManager::GetFreeSoundId()
{
    // The id is not reserved: until something is loaded into that slot, the next call returns the
    // same one.
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (!mSounds[id].IsLoaded())
            return int(id);
    return -1;
}

int CoreAudioSoundManager::GetNumSounds()
{
    int count = 0;
    // A loaded sound of no packets counts too, because its slot still holds one byte.
    for (const CoreAudioSoundBuffer& sound : mSounds)
        count += sound.IsLoaded();
    return count;
}

} // namespace Vask
