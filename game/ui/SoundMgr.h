#pragma once

#include <cstddef>
#include <list>
#include <map>

namespace Vask
{

class DataSync;
class SoundInstance;

// The board's sound scheduler: plays numbered sounds now or after a number of its own steps,
// suppresses a repeat of the same request that comes too soon, and fades out and releases the
// voices game code hands over. It plays through the application's sound manager and holds no
// voice except while fading it.
class SoundMgr
{
  public:
    // One sound request. Requests equal in id, pitch and pan are the same request for repeat
    // suppression.
    struct SoundDesc
    {
        int mRepeatGap = 0; // least application updates between two plays; 0 or less: no limit
        int mId = 0;
        int mPan = 0;         // 0 leaves the voice's pan
        float mPitch = 0.0f;  // semitones; 0 leaves the voice's pitch
        float mVolume = 0.0f; // negative leaves the voice's volume

        bool operator<(const SoundDesc& other) const;
    };

    SoundMgr();
    virtual ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // A volume of exactly 0 does nothing; a non-zero delay (negative too) queues the request for
    // the step tick + delay, else it plays now.
    void AddSound(int id, float pitch, int pan, int delay, int repeatGap, float volume);
    void AddSound(int id, int repeatGap) { AddSound(id, 0.0f, 0, 0, repeatGap, -1.0f); }
    void AddSoundPitch(int id, float pitch, int repeatGap) { AddSound(id, pitch, 0, 0, repeatGap, -1.0f); }
    void AddSoundDelay(int id, int delay, int repeatGap) { AddSound(id, 0.0f, 0, delay, repeatGap, -1.0f); }
    void AddSoundPitchDelay(int id, float pitch, int delay, int repeatGap)
    {
        AddSound(id, pitch, 0, delay, repeatGap, -1.0f);
    }
    // Takes over the voice: it fades out by 0.05 an update and is released.
    void AddFadeSound(SoundInstance* voice);

    // One board step: advances the tick, plays the due requests, then UpdateSounds.
    void Update();
    // Fades the handed-over voices and steps the music duck, without advancing the tick.
    void UpdateSounds();
    // Empties the queue; releases every fading voice.
    void KillAllSounds();
    // Empties the queue and the repeat memory, tick 0, then KillAllSounds.
    void Clear();
    // The queue and (version 48 on) the tick, in the saved game. Reading throws
    // DataReaderException on a record cut short or with a count beyond the bytes left.
    void SyncState(DataSync& sync);

    void PauseMusic(bool paused) { mMusicPaused = paused; }
    // Ducks the music for n updates (only while music and sound volumes are above 0).
    void FadeMusic(int updates);
    void CancelFade();

    // Plays one request now, unless it repeats too soon; counts as played even without a voice.
    void PlaySample(const SoundDesc& desc);

    int GetTick() const { return mTick; }
    size_t GetQueuedCount() const { return mQueue.size(); }
    size_t GetFadingCount() const { return mFading.size(); }
    const std::multimap<int, SoundDesc>& GetQueue() const { return mQueue; }
    float GetMusicFactor() const { return mMusicFactor; }
    bool IsMusicPaused() const { return mMusicPaused; }

  private:
    void UpdateMusic();

    std::multimap<int, SoundDesc> mQueue;
    int mTick = 0;
    float mMusicFactor = 1.0f; // the music duck, 0.4 to 1
    float mMusicStep = 0.0f;   // its change per update
    bool mMusicPaused = false;
    int mDuckCountdown = 0; // updates until the duck lifts
    std::map<SoundDesc, int> mLastPlay;
    std::list<SoundInstance*> mFading;
};

} // namespace Vask
