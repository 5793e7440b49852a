#pragma once

namespace Vask
{

// One voice of a sound manager. Callers never delete a voice: they Release it, or play it with
// auto-release and drop the pointer.
class SoundInstance
{
  public:
    // Only the sound manager destroys voices.
    virtual ~SoundInstance() = default;

    // The caller gives the voice back; it must not be used afterwards.
    virtual void Release() = 0;
    // This voice's copies of its sound's base volume and pan.
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Plays the sound that many semitones higher (negative: lower).
    virtual void AdjustPitch(double semitones) = 0;
    // The voice's own volume (default 1.0) and pan (default 0).
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Play(looping, true).
    virtual bool Play(bool looping) = 0;
    // Starts from the beginning; looping repeats without a gap until stopped. With auto-release
    // the manager may reclaim the voice once it has finished or been stopped.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops the voice; it can be played again.
    virtual void Stop() = 0;
    // Playing or about to start.
    virtual bool IsPlaying() = 0;
    // Idle and attached to nothing that plays.
    virtual bool IsDormant() = 0;
    virtual double GetVolume() = 0;
};

} // namespace Vask
