#pragma once

#include <string>

namespace Vask
{

// Music tracks addressed by number, one playing at a time, with fades (float seconds). This base
// class is the silent player: loading fails and nothing plays. Every PlayMusic form ends in the
// full form through the virtual table; a form with a single float takes it as the fade-in.
class MusicInterface
{
  public:
    virtual ~MusicInterface() = default;

    virtual void Enable(bool enable);
    virtual bool LoadMusic(int track, const std::string& path);
    virtual void PlayMusic(int track);
    virtual void PlayMusic(int track, bool loop);
    virtual void PlayMusic(int track, float fadeIn);
    virtual void PlayMusic(int track, float fadeIn, bool loop);
    virtual void PlayMusic(int track, float fadeOut, float fadeIn);
    virtual void PlayMusic(int track, float fadeOut, float fadeIn, bool loop);
    virtual void PlayMusic(int track, int offset);
    virtual void PlayMusic(int track, int offset, bool loop);
    virtual void PlayMusic(int track, int offset, float fadeIn);
    virtual void PlayMusic(int track, int offset, float fadeIn, bool loop);
    virtual void PlayMusic(int track, int offset, float fadeOut, float fadeIn);
    // fadeOut: over which the playing track fades out; fadeIn: the new track's fade-in; offset:
    // a start position in the implementation's unit; loop: the new track repeats.
    virtual void PlayMusic(int track, int offset, float fadeOut, float fadeIn, bool loop);
    // StopMusic(default fade-out).
    virtual void StopMusic();
    virtual void StopMusic(float fadeOut);
    virtual void PauseMusic();
    virtual void ResumeMusic();
    virtual void UnloadMusic(int track);
    virtual void UnloadAllMusic();
    virtual void SetDefaultFadeOut(float seconds);
    virtual void SetDefaultFadeIn(float seconds);
    virtual bool IsPlaying(int track);
    // Music volume, 0 to 1.
    virtual void SetVolume(float volume);
    // Advances fades; called once per update step (100 a second).
    virtual void Update();

  protected:
    float mDefaultFadeIn = 0.1f;  // seconds, for the forms without a fade-in
    float mDefaultFadeOut = 0.5f; // seconds, for the forms without a fade-out and StopMusic()
};

} // namespace Vask
