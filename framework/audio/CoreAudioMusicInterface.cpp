/*
 * Plays one music track at a time through a single AudioBufferQueue shared by the loaded streams,
 * which is why they must have the same format. LoadMusic opens and primes a stream, PlayMusic
 * starts it or parks it in mPending while the current one fades out, and Update, called
 * repeatedly, advances the fade and starts the parked track once the queue has stopped. The queue
 * calls back to have buffers refilled and to report that it stopped. mLock guards mCurrent against
 * those callbacks; it is not recursive, so methods release it before calling others that take it.
 */
#include "framework/audio/CoreAudioMusicInterface.h"

#include "framework/audio/CoreAudioMusicStream.h"
#include "framework/audio/StatusCheckedCall.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/AudioDevice.h"

#include <cstdio>

namespace Vask
{

CoreAudioMusicInterface::CoreAudioMusicInterface(AudioDevice* device) : mDevice(device)
{
    mDefaultFadeIn = 0.1f;
    mDefaultFadeOut = 0.5f;
}

CoreAudioMusicInterface::~CoreAudioMusicInterface()
{
    // The queue goes first because its callbacks and buffers refer to the streams that
    // UnloadAllMusic destroys.
    DisposeQueue();
    UnloadAllMusic();
}

CoreAudioMusicStream* CoreAudioMusicInterface::GetStream(int track) const
{
    auto it = mTracks.find(track);
    return it != mTracks.end() ? it->second.get() : nullptr;
}

void CoreAudioMusicInterface::AudioQueueCallbackStub(void* context, AudioBufferQueue* queue,
                                                     AudioQueueBuffer* buffer)
{
    static_cast<CoreAudioMusicInterface*>(context)->FeedAudioQueue(queue, buffer);
}

void CoreAudioMusicInterface::AudioQueuePropertyListenerStub(void* context, AudioBufferQueue* queue)
{
    static_cast<CoreAudioMusicInterface*>(context)->PropertyChanged(queue);
}

void CoreAudioMusicInterface::FeedAudioQueue(AudioBufferQueue* queue, AudioQueueBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Only the current track's own buffers are refilled: a buffer of a track stopped or unloaded
    // meanwhile is left alone.
    if (mCurrent != nullptr && mCurrent->Owns(buffer))
        mCurrent->FeedAudioQueue(queue, buffer);
}

void CoreAudioMusicInterface::PropertyChanged(AudioBufferQueue* queue)
{
    std::lock_guard<std::mutex> lock(mLock);
    const bool running = queue->IsRunning();
    // Update waits for this 0 before it starts a pending track. Clearing mCurrent below also
    // covers a track that ran out by itself.
    mQueueRunning.store(running ? 1 : 0);
    if (!running)
        mCurrent = nullptr;
}

void CoreAudioMusicInterface::CreateQueue()
{
    // A format id of 0 means no track has been accepted yet. LoadMusic calls again after the first
    // one, so enabling the music before loading is fine.
    if (mQueue != nullptr || mFormat.mFormatId == 0 || mDevice == nullptr)
        return;
    auto queue = std::make_unique<AudioBufferQueue>(*mDevice, mFormat, &AudioQueueCallbackStub, this);
    if (!queue->IsValid())
    {
        std::printf("AudioQueueNewOutput( &mFormat, ... ) error: cannot play %s\n",
                    mFormat.Describe().c_str());
        return;
    }
    queue->SetRunningListener(&AudioQueuePropertyListenerStub, this);
    mQueue = std::move(queue);
    // The tracks loaded so far get their buffers from the new queue here, including one that
    // LoadMusic has just added.
    std::lock_guard<std::mutex> lock(mLock);
    for (auto& [track, stream] : mTracks)
        stream->Prime(mQueue.get());
}

void CoreAudioMusicInterface::DisposeQueue()
{
    if (mQueue == nullptr)
        return;
    // Stopped first, the queue hands no buffer back; once destroyed, it runs no callback and
    // has freed every buffer.
    mQueue->Stop(true);
    mQueue.reset();
    std::lock_guard<std::mutex> lock(mLock);
    mCurrent = nullptr;
    mQueueRunning.store(0);
    // The streams stay loaded without buffers, so a later CreateQueue can prime them again. They
    // get nullptr because the queue has already freed the buffers.
    for (auto& [track, stream] : mTracks)
        stream->DisposeBuffers(nullptr);
}

bool CoreAudioMusicInterface::LoadMusic(int track, const std::string& path)
{
    // The new stream is opened and its format checked before the old one is touched, so a failed
    // load leaves the track's earlier music in place.
    auto stream = std::make_unique<CoreAudioMusicStream>(track);
    if (!stream->Open(path))
    {
        std::printf("LoadMusic %d: %s\n", track, stream->GetError().c_str());
        return false;
    }
    if (mFormat.mFormatId != 0 && !(stream->Format() == mFormat))
    {
        std::printf("LoadMusic %d: %s: format %s differs from the music's %s\n", track, path.c_str(),
                    stream->Format().Describe().c_str(), mFormat.Describe().c_str());
        return false;
    }
    // Replaces music already loaded under this number, stopping it first if it is playing.
    UnloadMusic(track);
    // The first accepted track sets the format for those that follow; unloading does not clear it.
    if (mFormat.mFormatId == 0)
        mFormat = stream->Format();
    CoreAudioMusicStream* added = stream.get();
    mTracks[track] = std::move(stream);
    if (mEnabled)
    {
        // CreateQueue primes the tracks in mTracks, the new one among them, so only an existing
        // queue needs the separate Prime.
        if (mQueue == nullptr)
            CreateQueue();
        else
        {
            std::lock_guard<std::mutex> lock(mLock);
            added->Prime(mQueue.get());
        }
    }
    return true;
}

void CoreAudioMusicInterface::PlayMusic(int track, int, float fadeOut, float fadeIn, bool loop)
{
    // Remembered even while disabled, so that Enable can start the track requested last.
    mLastTrack = track;
    mLastLoop = loop;
    mLastFadeIn = fadeIn;
    if (!mEnabled)
        return;
    CoreAudioMusicStream* stream = GetStream(track);
    CoreAudioMusicStream* current;
    {
        std::lock_guard<std::mutex> lock(mLock);
        current = mCurrent;
    }
    if (stream == current)
        return;
    if (current != nullptr)
    {
        // The queue is still busy with the current track, so the new one waits in mPending for
        // Update. An unloaded track gives a null stream here: the current music fades out and
        // nothing follows.
        mPending = stream;
        mPendingLoop = loop;
        mPendingFadeIn = fadeIn;
        FadeOut(fadeOut);
    }
    else
        FadeIn(stream, fadeIn, loop);
}

void CoreAudioMusicInterface::FadeOut(float seconds)
{
    // With the gain already at 0 there is nothing to hear fading, so the queue stops at once.
    if (mGain > 0.0 && seconds > 0.0f)
        SetVolumeTarget(0.0, seconds);
    else
        Stop();
}

void CoreAudioMusicInterface::FadeIn(CoreAudioMusicStream* stream, float seconds, bool loop)
{
    if (stream == nullptr || mQueue == nullptr)
        return;
    // The fade is aimed from mGain, so that has to be 0 first. No track is current yet, so these
    // calls may only set mGain; Start then hands it to the queue.
    SetQueueVolume(0.0);
    SetVolumeTarget(mVolume, seconds);
    Start(stream, loop);
}

void CoreAudioMusicInterface::Start(CoreAudioMusicStream* stream, bool loop)
{
    // Held throughout, so a refill callback cannot come between setting mCurrent and starting the
    // stream. mCurrent has to be set before the queue runs, or FeedAudioQueue would ignore the
    // buffers.
    std::lock_guard<std::mutex> lock(mLock);
    mCurrent = stream;
    stream->Start(mQueue.get(), loop);
    mQueue->SetVolume(float(mGain));
    StatusCheckedCall(mQueue->Start(), "AudioQueueStart( mQueue, NULL )");
}

void CoreAudioMusicInterface::Stop()
{
    std::lock_guard<std::mutex> lock(mLock);
    // Cleared before the queue stops, so buffers handed back from here on are not refilled.
    mCurrent = nullptr;
    if (mQueue != nullptr)
        mQueue->Stop(true);
}

void CoreAudioMusicInterface::SetVolumeTarget(double target, double seconds)
{
    // No time to fade: the gain is there at once.
    if (!mFade.Aim(mGain, target, seconds))
        SetQueueVolume(target);
}

void CoreAudioMusicInterface::SetQueueVolume(double volume)
{
    // mGain is kept even when nothing plays; the queue is told only while a track is current.
    mGain = volume;
    std::lock_guard<std::mutex> lock(mLock);
    if (mCurrent != nullptr && mQueue != nullptr)
        mQueue->SetVolume(float(volume));
}

void CoreAudioMusicInterface::SetVolume(float volume)
{
    // mVolume is also the level that the next FadeIn rises to.
    mVolume = volume;
    SetQueueVolume(mVolume);
}

void CoreAudioMusicInterface::Update()
{
    if (!mEnabled)
        return;
    bool playing;
    {
        // Only the test is made under the lock, because SetQueueVolume, Stop and FadeIn below take
        // it themselves.
        std::lock_guard<std::mutex> lock(mLock);
        playing = mCurrent != nullptr;
    }
    if (playing)
    {
        double volume = mGain;
        const MusicFade::Action action = mFade.Advance(mGain, &volume);
        if (action == MusicFade::Action::kApply)
            SetQueueVolume(volume);
        else if (action == MusicFade::Action::kStop)
            Stop();
    }
    else if (mQueueRunning.load() == 0 && mPending != nullptr)
    {
        // mPending is cleared before the start so that the next Update does not start the same
        // track again.
        CoreAudioMusicStream* pending = mPending;
        mPending = nullptr;
        FadeIn(pending, mPendingFadeIn, mPendingLoop);
    }
}

void CoreAudioMusicInterface::StopMusic(float fadeOut)
{
    // -1 keeps Enable from bringing back music that was stopped on purpose.
    mLastTrack = -1;
    bool playing;
    {
        std::lock_guard<std::mutex> lock(mLock);
        playing = mCurrent != nullptr;
    }
    if (playing)
        FadeOut(fadeOut);
}

void CoreAudioMusicInterface::PauseMusic()
{
    std::lock_guard<std::mutex> lock(mLock);
    // mCurrent is left set here, which is how ResumeMusic knows there is something to continue.
    if (mCurrent != nullptr && mQueue != nullptr)
        StatusCheckedCall(mQueue->Pause(), "AudioQueuePause( mQueue )");
}

void CoreAudioMusicInterface::ResumeMusic()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mCurrent != nullptr && mQueue != nullptr)
        StatusCheckedCall(mQueue->Start(), "AudioQueueStart( mQueue, NULL )");
}

void CoreAudioMusicInterface::UnloadMusic(int track)
{
    auto it = mTracks.find(track);
    if (it == mTracks.end())
        return;
    CoreAudioMusicStream* stream = it->second.get();
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The queue stops before the stream it reads goes.
        if (mCurrent == stream)
        {
            mCurrent = nullptr;
            if (mQueue != nullptr)
                mQueue->Stop(true);
        }
        stream->Close(mQueue.get());
    }
    // mPending is a plain pointer into mTracks and would dangle after the erase below.
    if (mPending == stream)
        mPending = nullptr;
    mTracks.erase(it);
}

void CoreAudioMusicInterface::UnloadAllMusic()
{
    // UnloadMusic erases the entry, which would invalidate a running iterator, so each round takes
    // the first track afresh.
    while (!mTracks.empty())
        UnloadMusic(mTracks.begin()->first);
    std::lock_guard<std::mutex> lock(mLock);
    mCurrent = nullptr;
}

bool CoreAudioMusicInterface::IsPlaying(int track)
{
    std::lock_guard<std::mutex> lock(mLock);
    // A track still waiting in mPending does not count as playing.
    return mCurrent != nullptr && mCurrent->id() == track;
}

void CoreAudioMusicInterface::Enable(bool enable)
{
    if (enable && !mEnabled)
    {
        CreateQueue();
        // Set before PlayMusic, which only records the request while the music is disabled. The
        // queue exists by then, as FadeIn needs it.
        mEnabled = true;
        if (mLastTrack >= 0)
            PlayMusic(mLastTrack, 0, 0.0f, mLastFadeIn, mLastLoop);
    }
    else if (!enable && mEnabled)
    {
        // mLastTrack is left alone, so enabling again restarts that track from PlayMusic with its
        // loop and fade-in settings.
        Stop();
        mEnabled = false;
        DisposeQueue();
    }
}

} // namespace Vask
