/*
 * Keeps a table of sound names and, while enabled, the engine sound loaded for each slot. The
 * names survive a disable, so Enable can load the sounds again. GetSoundInstance starts a sound
 * paused on an engine channel and binds the voice of that channel's index to it; the caller's Play
 * then makes it heard. Volume and pan defaults live in the engine sound and are copied into the
 * voice at that moment.
 */
#include "framework/audio/FMODSoundManager.h"

#include "platform/audio/AudioEngineSound.h"
#include "platform/audio/AudioEngineSystem.h"

#include <cstdio>
#include <memory>

namespace Vask
{

namespace
{

// Read only when sharedFMODSystem makes the system, so it must be set before that first call; a
// later change has no effect.
AudioDevice* gSharedDevice = nullptr;

} // namespace

void SetSharedFMODDevice(AudioDevice* device)
{
    gSharedDevice = device;
}

AudioEngineSystem* sharedFMODSystem()
{
    static std::unique_ptr<AudioEngineSystem> system;
    if (system == nullptr)
        system = std::make_unique<AudioEngineSystem>(gSharedDevice);
    return system.get();
}

FMODSoundManager::FMODSoundManager(AudioEngineSystem* system) : mSystem(system) {}

FMODSoundManager::~FMODSoundManager()
{
    Enable(false);
}

void FMODSoundManager::Enable(bool enable)
{
    if (mSystem == nullptr)
        return;
    if (enable && !mEnabled)
    {
        // The driver data of the engine's init: a record of two words, 1 and 0.
        unsigned int driverData[2] = {1, 0};
        // A failed init leaves the manager disabled, so a later Enable(true) tries again.
        if (mSystem->Init(kChannelCount, 0, driverData) != AudioEngineSystem::kOk)
            return;
        // This also applies a master volume that was set while the manager was disabled.
        if (mSystem->GetMasterChannelGroup(&mMasterGroup) == AudioEngineSystem::kOk)
            mMasterGroup->SetVolume(float(mMasterVolume));
        ReloadSounds();
        mEnabled = true;
    }
    else if (!enable && mEnabled)
    {
        // The sounds go back before the engine closes. Their names stay, and ReloadSounds works
        // from those.
        UnloadSounds();
        mMasterGroup = nullptr;
        mSystem->Close();
        mEnabled = false;
    }
}

bool FMODSoundManager::CreateSound(unsigned int id)
{
    AudioEngineSound* sound = nullptr;
    if (mSystem->CreateSound(mNames[id], kSampleMode, nullptr, &sound) != AudioEngineSystem::kOk)
        return false;
    float frequency, volume, pan;
    int priority;
    sound->GetDefaults(&frequency, &volume, &pan, &priority);
    // One step up in priority number, where the music player's streams go one step down.
    sound->SetDefaults(frequency, volume, pan, priority + 1);
    mSounds[id] = sound;
    return true;
}

void FMODSoundManager::ReloadSounds()
{
    // A file that fails to load keeps its name and a null sound, and does not hold up the other
    // slots.
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (!mNames[id].empty() && mSounds[id] == nullptr)
            CreateSound(id);
}

void FMODSoundManager::UnloadSounds()
{
    for (AudioEngineSound*& sound : mSounds)
        if (sound != nullptr)
        {
            mSystem->ReleaseSound(sound);
            sound = nullptr;
        }
}

bool FMODSoundManager::LoadSound(unsigned int id, const std::string& path)
{
    if (id >= MAX_SOUNDS)
        return false;
    // Without an engine the load counts as a success, though nothing is recorded.
    if (mSystem == nullptr)
        return true;
    // Frees the slot's previous sound, which would be lost once the new pointer is stored.
    ReleaseSound(id);
    mNames[id] = path + ".wav";
    // The file is not opened until Enable, so true here only means that the name was accepted.
    if (!mEnabled)
        return true;
    return CreateSound(id);
}

int FMODSoundManager::LoadSound(const std::string& path)
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (mSounds[id] == nullptr)
            return LoadSound(id, path) ? int(id) : -1;
    return -1;
}

void FMODSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= MAX_SOUNDS)
        return;
    // A non-null sound implies a system, because only CreateSound fills the slots.
    if (mSounds[id] != nullptr)
        mSystem->ReleaseSound(mSounds[id]);
    mSounds[id] = nullptr;
    mNames[id].clear();
}

void FMODSoundManager::ReleaseSounds()
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        ReleaseSound(id);
}

bool FMODSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= MAX_SOUNDS || mSounds[id] == nullptr)
        return false;
    float frequency, oldVolume, pan;
    int priority;
    // SetDefaults takes all four values at once, so the other three are read and written back
    // unchanged. Voices already bound keep their old copy; the new volume reaches those bound
    // later.
    mSounds[id]->GetDefaults(&frequency, &oldVolume, &pan, &priority);
    return mSounds[id]->SetDefaults(frequency, float(volume), pan, priority) == 0;
}

bool FMODSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= MAX_SOUNDS || mSounds[id] == nullptr)
        return false;
    float frequency, volume, oldPan;
    int priority;
    mSounds[id]->GetDefaults(&frequency, &volume, &oldPan, &priority);
    // A base pan is given in hundredths.
    return mSounds[id]->SetDefaults(frequency, volume, float(pan / 100.0), priority) == 0;
}

void FMODSoundManager::SetMasterVolume(double volume)
{
    mMasterVolume = volume;
    if (mEnabled && mMasterGroup != nullptr)
        mMasterGroup->SetVolume(float(volume));
}

SoundInstance* FMODSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= MAX_SOUNDS || mSystem == nullptr || mSounds[id] == nullptr)
        return nullptr;
    AudioEngineChannel* channel = nullptr;
    // Started paused, so the caller can set volume, pan and pitch before Play lets it sound.
    const int result = mSystem->PlaySound(-1, mSounds[id], true, &channel);
    if (result != AudioEngineSystem::kOk)
    {
        std::fprintf(stderr, "FMOD playSound error %d\n", result);
        return nullptr;
    }
    channel->SetUserData(this);
    int index = 0;
    channel->GetIndex(&index);
    // The index selects the voice, so it must stay below kChannelCount, the count given to Init.
    // The returned pointer belongs to the manager, and an older holder of the same voice controls
    // the new sound from here on.
    mVoices[index].Bind(channel, mSounds[id]);
    return &mVoices[index];
}

void FMODSoundManager::StopAllSounds()
{
    if (mSystem == nullptr)
        return;
    // Walks the engine's channels rather than mVoices, so a channel is stopped whether or not a
    // voice was bound to it.
    for (int i = 0; i < kChannelCount; ++i)
    {
        AudioEngineChannel* channel = nullptr;
        if (mSystem->GetChannel(i, &channel) == AudioEngineSystem::kOk)
            channel->Stop();
    }
}

int FMODSoundManager::GetFreeSoundId()
{
    // Goes by name, so a slot filled while disabled counts as taken although it has no sound yet.
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (mNames[id].empty())
            return int(id);
    return -1;
}

int FMODSoundManager::GetNumSounds()
{
    int count = 0;
    // Counts loaded engine sounds, not names, so the answer is 0 while the manager is disabled.
    for (AudioEngineSound* sound : mSounds)
        count += sound != nullptr;
    return count;
}

} // namespace Vask
