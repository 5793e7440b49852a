#pragma once

#include "framework/audio/SoundInstance.h"

namespace Vask
{

class AudioEngineChannel;
class AudioEngineSound;

// A voice of the vendor-engine back end: the manager owns one per engine channel and rebinds it
// whenever the engine hands that channel out again. Auto-release means nothing here.
class FMODSoundInstance : public SoundInstance
{
  public:
    static constexpr double kSemitone = 1.0594630943;

    // Takes the channel and the sound's default frequency, volume and pan.
    void Bind(AudioEngineChannel* channel, AudioEngineSound* sound);

    void Release() override {}
    void SetBaseVolume(double volume) override { mDefaultVolume = float(volume); }
    void SetBasePan(int pan) override { mDefaultPan = float(pan / 100.0); }
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping) override { return Play(looping, true); }
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsDormant() override { return false; }
    double GetVolume() override;

  private:
    AudioEngineChannel* mChannel = nullptr;
    float mDefaultFrequency = 0.0f;
    float mDefaultVolume = 1.0f;
    float mDefaultPan = 0.0f; // -1 to 1
};

} // namespace Vask
