#pragma once

#include "framework/audio/MusicFade.h"
#include "framework/audio/MusicInterface.h"

#include <map>
#include <string>

namespace Vask
{

class AudioEngineChannel;
class AudioEngineChannelGroup;
class AudioEngineSound;
class AudioEngineSystem;

// The music player of the vendor-engine back end, never selected by the application: one song at
// a time on an engine channel in a music group whose volume fades, stepped by Update. A song
// that ends by itself stays current until it is stopped or replaced.
class FMODMusicInterface : public MusicInterface
{
  public:
    using MusicInterface::PlayMusic;
    using MusicInterface::StopMusic;

    struct Song
    {
        std::string mPath;
        AudioEngineSound* mSound = nullptr; // while enabled
    };

    static constexpr unsigned int kPositionUnit = 256;

    explicit FMODMusicInterface(AudioEngineSystem* system);
    ~FMODMusicInterface() override;

    void Enable(bool enable) override;
    bool LoadMusic(int track, const std::string& path) override;
    void PlayMusic(int track, int offset, float fadeOut, float fadeIn, bool loop) override;
    void StopMusic(float fadeOut) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void UnloadMusic(int track) override;
    void UnloadAllMusic() override;
    bool IsPlaying(int track) override;
    void SetVolume(float volume) override;
    void Update() override;

    double GetGain() const { return mGain; }
    AudioEngineChannelGroup* GetMusicGroup() const { return mMusicGroup; }

  private:
    bool CreateSound(Song& song);
    void FadeOut(float seconds);
    void FadeIn(AudioEngineSound* sound, int offset, float seconds, bool loop);
    void Start(AudioEngineSound* sound, int offset, bool loop);
    void Stop();
    void SetQueueVolume(double volume);
    void SetVolumeTarget(double target, double seconds);

    bool mEnabled = false;
    AudioEngineSystem* mSystem;
    AudioEngineChannel* mChannel = nullptr;
    AudioEngineChannelGroup* mMusicGroup = nullptr;
    std::map<int, Song> mSongs;
    AudioEngineSound* mCurrent = nullptr;
    int mCurrentOffset = 0;
    AudioEngineSound* mPending = nullptr;
    int mPendingOffset = 0;
    bool mPendingLoop = false;
    float mPendingFadeIn = 0.0f;
    int mLastTrack = -1;
    int mLastOffset = 0;
    bool mLastLoop = false;
    float mLastFadeIn = 0.0f;
    double mVolume = 0.0;
    double mGain = 0.0;
    MusicFade mFade;
};

} // namespace Vask
