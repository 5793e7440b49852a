/*
 * Plays one streamed song at a time through the engine and fades between songs. PlayMusic starts a
 * song at once when none is current; otherwise it parks the new one as pending and fades the old
 * one out, and Update starts the pending song once the old one has stopped. Update has to be
 * called steadily, since it steps both the engine and the fade. Song paths and the last request
 * outlive a disable, so Enable can reopen the streams and start the last track again.
 */
#include "framework/audio/FMODMusicInterface.h"

#include "platform/audio/AudioEngineChannel.h"
#include "platform/audio/AudioEngineChannelGroup.h"
#include "platform/audio/AudioEngineSound.h"
#include "platform/audio/AudioEngineSystem.h"

namespace Vask
{

FMODMusicInterface::FMODMusicInterface(AudioEngineSystem* system) : mSystem(system)
{
    mDefaultFadeIn = 0.1f;
    mDefaultFadeOut = 0.5f;
}

FMODMusicInterface::~FMODMusicInterface()
{
    // The engine system must still be alive here, since the streams and the group are released
    // through it.
    Enable(false);
}

bool FMODMusicInterface::CreateSound(Song& song)
{
    if (song.mPath.empty() || mSystem == nullptr)
        return false;
    AudioEngineSound* sound = nullptr;
    if (mSystem->CreateStream(song.mPath, 0, nullptr, &sound) != AudioEngineSystem::kOk)
        return false;
    float frequency, volume, pan;
    int priority;
    sound->GetDefaults(&frequency, &volume, &pan, &priority);
    // Music takes one step down in priority number and FMODSoundManager::CreateSound one step up:
    // a default of 128 becomes 127 here and 129 there.
    sound->SetDefaults(frequency, volume, pan, priority - 1);
    song.mSound = sound;
    return true;
}

void FMODMusicInterface::Enable(bool enable)
{
    if (enable && !mEnabled)
    {
        mEnabled = true;
        if (mSystem != nullptr)
            mSystem->CreateChannelGroup(nullptr, &mMusicGroup);
        for (auto& [track, song] : mSongs)
            if (song.mSound == nullptr)
                CreateSound(song);
        // mEnabled must already be true, or PlayMusic would only record the request. The track
        // restarts from its requested offset, not from where it was cut off.
        if (mLastTrack >= 0)
            PlayMusic(mLastTrack, mLastOffset, 0.0f, mLastFadeIn, mLastLoop);
    }
    else if (!enable && mEnabled)
    {
        // Unlike StopMusic, Stop leaves mLastTrack alone, so the next Enable can replay it. It
        // runs before the streams are released, while the channel's sound still exists.
        if (mCurrent != nullptr)
            Stop();
        for (auto& [track, song] : mSongs)
            if (song.mSound != nullptr)
            {
                mSystem->ReleaseSound(song.mSound);
                song.mSound = nullptr;
            }
        if (mMusicGroup != nullptr)
            mSystem->ReleaseChannelGroup(mMusicGroup);
        mMusicGroup = nullptr;
        mPending = nullptr;
        mEnabled = false;
    }
}

bool FMODMusicInterface::LoadMusic(int track, const std::string& path)
{
    Song song;
    song.mPath = path;
    if (!mEnabled)
    {
        // While disabled only the path is kept, so true does not mean that the file can be opened.
        mSongs.emplace(track, song);
        return true;
    }
    if (!CreateSound(song))
        return false;
    // A track number already in use keeps its first song. The new stream would then have no owner,
    // so it is released.
    if (!mSongs.emplace(track, song).second)
        mSystem->ReleaseSound(song.mSound);
    return true;
}

void FMODMusicInterface::PlayMusic(int track, int offset, float fadeOut, float fadeIn, bool loop)
{
    // Recorded even while disabled, so that Enable can start the track later.
    mLastTrack = track;
    mLastOffset = offset;
    mLastLoop = loop;
    mLastFadeIn = fadeIn;
    if (!mEnabled)
        return;
    auto it = mSongs.find(track);
    AudioEngineSound* sound = it != mSongs.end() ? it->second.mSound : nullptr;
    // Asking again for the current song at the same offset does not restart it; a different offset
    // does, by way of a fade-out.
    if (sound == mCurrent && offset == mCurrentOffset)
        return;
    if (mCurrent != nullptr)
    {
        mPending = sound;
        mPendingOffset = offset;
        mPendingLoop = loop;
        mPendingFadeIn = fadeIn;
        FadeOut(fadeOut);
    }
    else
        FadeIn(sound, offset, fadeIn, loop);
}

void FMODMusicInterface::FadeOut(float seconds)
{
    // At zero gain a fade to zero would have a step of 0, and MusicFade would never answer kStop,
    // so the song is stopped directly.
    if (mGain <= 0.0 || !(seconds > 0.0f))
        Stop();
    else
        SetVolumeTarget(0.0, seconds);
}

void FMODMusicInterface::FadeIn(AudioEngineSound* sound, int offset, float seconds, bool loop)
{
    // The gain is zeroed first because the fade step is computed from it. Start comes last and
    // hands the resulting gain to the group: 0 for a real fade, mVolume when seconds is 0.
    SetQueueVolume(0.0);
    SetVolumeTarget(mVolume, seconds);
    Start(sound, offset, loop);
}

void FMODMusicInterface::Start(AudioEngineSound* sound, int offset, bool loop)
{
    AudioEngineChannel* channel = nullptr;
    // The channel starts paused, so the offset, group volume and loop count are in place before
    // anything is heard. On failure no song becomes current.
    if (mSystem == nullptr || sound == nullptr ||
        mSystem->PlaySound(-1, sound, true, &channel) != AudioEngineSystem::kOk)
        return;
    mChannel = channel;
    mCurrent = sound;
    mCurrentOffset = offset;
    if (offset > 0)
        channel->SetPosition(unsigned(offset), kPositionUnit);
    channel->SetUserData(this);
    channel->SetChannelGroup(mMusicGroup);
    if (mMusicGroup != nullptr)
        mMusicGroup->SetVolume(float(mGain));
    channel->SetLoopCount(loop ? -1 : 0);
    channel->SetPaused(false);
}

void FMODMusicInterface::Stop()
{
    if (mChannel != nullptr)
        mChannel->Stop();
    mChannel = nullptr;
    // A null mCurrent is what lets Update start the pending song.
    mCurrent = nullptr;
}

void FMODMusicInterface::SetVolumeTarget(double target, double seconds)
{
    // No time to fade: the gain is there at once.
    if (!mFade.Aim(mGain, target, seconds))
        SetQueueVolume(target);
}

void FMODMusicInterface::SetQueueVolume(double volume)
{
    mGain = volume;
    if (mCurrent != nullptr && mMusicGroup != nullptr)
        mMusicGroup->SetVolume(float(volume));
}

void FMODMusicInterface::SetVolume(float volume)
{
    mVolume = volume;
    SetQueueVolume(mVolume);
}

void FMODMusicInterface::Update()
{
    if (mSystem != nullptr)
        mSystem->Update();
    if (mEnabled && mCurrent != nullptr)
    {
        double volume = mGain;
        const MusicFade::Action action = mFade.Advance(mGain, &volume);
        if (action == MusicFade::Action::kApply)
            SetQueueVolume(volume);
        else if (action == MusicFade::Action::kStop)
            Stop();
    }
    // Checked after the fade step, so a song whose fade ends in this update is followed by the
    // pending one in the same call.
    if (mEnabled && mCurrent == nullptr && mPending != nullptr)
    {
        AudioEngineSound* pending = mPending;
        mPending = nullptr;
        FadeIn(pending, mPendingOffset, mPendingFadeIn, mPendingLoop);
    }
}

void FMODMusicInterface::StopMusic(float fadeOut)
{
    mLastTrack = -1;
    if (mCurrent != nullptr)
        FadeOut(fadeOut);
}

void FMODMusicInterface::PauseMusic()
{
    // Only the channel pauses: Update goes on stepping a running fade.
    if (mCurrent != nullptr && mChannel != nullptr)
        mChannel->SetPaused(true);
}

void FMODMusicInterface::ResumeMusic()
{
    if (mCurrent != nullptr && mChannel != nullptr)
        mChannel->SetPaused(false);
}

void FMODMusicInterface::UnloadMusic(int track)
{
    auto it = mSongs.find(track);
    if (it == mSongs.end())
        return;
    if (it->second.mSound != nullptr)
    {
        // Both pointers must let go of the stream before it is released, or Update could start a
        // song that no longer exists.
        if (it->second.mSound == mCurrent)
            Stop();
        if (it->second.mSound == mPending)
            mPending = nullptr;
        mSystem->ReleaseSound(it->second.mSound);
    }
    mSongs.erase(it);
}

void FMODMusicInterface::UnloadAllMusic()
{
    while (!mSongs.empty())
        UnloadMusic(mSongs.begin()->first);
    mCurrent = nullptr;
}

bool FMODMusicInterface::IsPlaying(int track)
{
    auto it = mSongs.find(track);
    // The null test matters because a song without a stream would otherwise match when nothing is
    // current. A paused or fading song still counts as playing.
    return mCurrent != nullptr && it != mSongs.end() && it->second.mSound == mCurrent;
}

} // namespace Vask
