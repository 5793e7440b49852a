/*
 * Drives one engine channel, scaling or shifting each request by the defaults that Bind copied
 * from the sound. Before the first Bind there is no channel, and the calls do nothing or answer
 * with a fallback.
 */
#include "framework/audio/FMODSoundInstance.h"

#include "platform/audio/AudioEngineChannel.h"
#include "platform/audio/AudioEngineSound.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

void FMODSoundInstance::Bind(AudioEngineChannel* channel, AudioEngineSound* sound)
{
    mChannel = channel;
    sound->GetDefaults(&mDefaultFrequency, &mDefaultVolume, &mDefaultPan, nullptr);
}

void FMODSoundInstance::AdjustPitch(double semitones)
{
    // Twelve semitones double the frequency: a default of 44100 becomes about 88200, and -12 gives
    // about 22050.
    if (mChannel != nullptr)
        mChannel->SetFrequency(float(mDefaultFrequency * std::pow(kSemitone, semitones)));
}

void FMODSoundInstance::SetVolume(double volume)
{
    if (mChannel != nullptr)
        mChannel->SetVolume(float(mDefaultVolume * volume));
}

void FMODSoundInstance::SetPan(int pan)
{
    // The pan counts in ten-thousandths on top of the default: 0.5 with a pan of 7000 makes 1.2,
    // clamped to 1.
    if (mChannel != nullptr)
        mChannel->SetPan(std::clamp(float(mDefaultPan + pan / 10000.0), -1.0f, 1.0f));
}

bool FMODSoundInstance::Play(bool looping, bool)
{
    if (mChannel == nullptr)
        return false;
    mChannel->SetLoopCount(looping ? -1 : 0);
    mChannel->SetPaused(false);
    return true;
}

void FMODSoundInstance::Stop()
{
    if (mChannel != nullptr)
        mChannel->Stop();
}

bool FMODSoundInstance::IsPlaying()
{
    bool playing = false;
    return mChannel != nullptr && mChannel->IsPlaying(&playing) == 0 && playing;
}

double FMODSoundInstance::GetVolume()
{
    float volume = 0.0f;
    // The channel's volume already includes the default volume as a factor.
    if (mChannel != nullptr && mChannel->GetVolume(&volume) == 0)
        return volume;
    return mDefaultVolume;
}

} // namespace Vask
