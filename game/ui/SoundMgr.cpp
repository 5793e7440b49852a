/*
 * Queues sound requests by the step they fall due, plays them through the application's sound
 * manager and fades out voices handed to it. Two clocks are in use: mTick, advanced by Update,
 * times the queue, while the application's update count times repeat suppression. Update ends in
 * UpdateSounds, which also steps the music factor, a number kept here for others to read.
 * SyncState saves the queue and the tick, but neither the fading voices nor the repeat memory.
 */
#include "game/ui/SoundMgr.h"

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/SoundManager.h"
#include "game/Field/RecordRanges.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The first version whose requests carry a volume, and the first that stores the tick.
constexpr int kVersionVolume = 49;
constexpr int kVersionTick = 48;

} // namespace

bool SoundMgr::SoundDesc::operator<(const SoundDesc& other) const
{
    if (mId != other.mId)
        return mId < other.mId;
    if (mPitch != other.mPitch)
        return mPitch < other.mPitch;
    return mPan < other.mPan;
}

SoundMgr::SoundMgr()
{
    Clear();
    mMusicFactor = 1.0f;
    mMusicStep = 0.0f;
    mMusicPaused = false;
}

SoundMgr::~SoundMgr()
{
    KillAllSounds();
}

void SoundMgr::AddSound(int id, float pitch, int pan, int delay, int repeatGap, float volume)
{
    if (volume == 0.0f)
        return;
    SoundDesc desc;
    desc.mRepeatGap = repeatGap;
    desc.mId = id;
    desc.mPan = pan;
    desc.mPitch = pitch;
    desc.mVolume = volume;
    // The key is an absolute step: at tick 100 a delay of 30 gives 130, played by the Update that
    // raises mTick to 130. The repeat check waits until then.
    if (delay != 0)
        mQueue.emplace(mTick + delay, desc);
    else
        PlaySample(desc);
}

void SoundMgr::AddFadeSound(SoundInstance* voice)
{
    mFading.push_back(voice);
}

void SoundMgr::PlaySample(const SoundDesc& desc)
{
    if (gVaskAppBase == nullptr)
        return;
    const int now = gVaskAppBase->mUpdateCount;
    // A new entry starts at 0, which counts as never played. With gap 10 and a last play at update
    // 100, a request at 105 is dropped and one at 110 plays; the unsigned subtraction keeps the
    // difference right if the counter wraps.
    int& last = mLastPlay[desc];
    if (last != 0 && int(unsigned(now) - unsigned(last)) < desc.mRepeatGap)
        return;
    last = now;
    SoundManager* sounds = gVaskAppBase->mSoundManager;
    SoundInstance* voice = sounds != nullptr ? sounds->GetSoundInstance(unsigned(desc.mId)) : nullptr;
    if (voice == nullptr)
        return;
    if (desc.mPitch != 0.0f)
        voice->AdjustPitch(desc.mPitch);
    if (desc.mPan != 0)
        voice->SetPan(desc.mPan);
    if (desc.mVolume >= 0.0f)
        voice->SetVolume(desc.mVolume);
    voice->Play(false);
}

void SoundMgr::Update()
{
    ++mTick;
    for (auto it = mQueue.begin(); it != mQueue.end() && it->first <= mTick;)
    {
        // Copied out first, since erasing the entry would leave a reference to it dangling.
        const SoundDesc desc = it->second;
        it = mQueue.erase(it);
        PlaySample(desc);
    }
    UpdateSounds();
}

void SoundMgr::UpdateMusic()
{
    // In a long enough duck the factor falls from 1 to 0.4 in about 20 updates, holds there, and
    // climbs back in about 60 once the countdown ends.
    if (mDuckCountdown > 0 && --mDuckCountdown == 0)
        mMusicStep = 0.01f;
    if (mMusicStep != 0.0f)
        mMusicFactor = std::clamp(mMusicFactor + mMusicStep, 0.4f, 1.0f);
}

void SoundMgr::UpdateSounds()
{
    UpdateMusic();
    for (auto it = mFading.begin(); it != mFading.end();)
    {
        SoundInstance* voice = *it;
        if (voice == nullptr)
        {
            ++it;
            continue;
        }
        // A voice the sound manager has taken back answers not playing, and is given back here.
        if (!voice->IsPlaying())
        {
            voice->Release();
            it = mFading.erase(it);
            continue;
        }
        const double volume = voice->GetVolume() - double(0.05f);
        if (volume <= 0.0)
        {
            voice->Release();
            it = mFading.erase(it);
            continue;
        }
        voice->SetVolume(volume);
        ++it;
    }
}

void SoundMgr::KillAllSounds()
{
    mQueue.clear();
    for (SoundInstance* voice : mFading)
        if (voice != nullptr)
            voice->Release();
    mFading.clear();
}

void SoundMgr::Clear()
{
    // Queue keys are absolute ticks, so the queue has to be emptied when the tick returns to 0.
    mQueue.clear();
    mLastPlay.clear();
    mTick = 0;
    KillAllSounds();
}

void SoundMgr::FadeMusic(int updates)
{
    if (gVaskAppBase == nullptr || gVaskAppBase->GetMusicVolume() <= 0.0 ||
        gVaskAppBase->GetSfxVolume() <= 0.0)
        return;
    // The longer duck wins: a request for 50 updates with 80 left leaves 80.
    mDuckCountdown = std::max(mDuckCountdown, updates);
    mMusicStep = -0.03f;
}

void SoundMgr::CancelFade()
{
    mDuckCountdown = 0;
    mMusicStep = 0.0f;
    mMusicFactor = 1.0f;
}

void SoundMgr::SyncState(DataSync& sync)
{
    auto syncEntry = [&sync](int& tick, SoundDesc& desc)
    {
        // The order of these calls is the record's layout, for reading and writing alike, so a new
        // field needs a version test of its own, as the volume has.
        sync.SyncLong(tick, RecordRange::kSteps);
        sync.SyncLong(desc.mRepeatGap, RecordRange::kSteps);
        sync.SyncLong(desc.mId, RecordRange::kCount);
        sync.SyncLong(desc.mPan, RecordRange::kCount);
        sync.SyncFloat(desc.mPitch, RecordRange::kFactor);
        if (sync.GetVersion() >= kVersionVolume)
            sync.SyncFloat(desc.mVolume, RecordRange::kFactor);
    };
    int count = int(mQueue.size());
    sync.SyncLong(count);
    if (sync.GetReader() != nullptr)
    {
        if (count < 0)
            throw DataReaderException(L"SoundMgr: negative queue count");
        sync.CheckReadCount(count);
        mQueue.clear();
        // The stamps belong to the play before the load; left in place they could suppress sounds
        // of the loaded game.
        mLastPlay.clear();
        for (int i = 0; i < count; ++i)
        {
            int tick = 0;
            SoundDesc desc;
            // Older requests carry no volume: they leave the voice's volume alone.
            desc.mVolume = -1.0f;
            syncEntry(tick, desc);
            mQueue.emplace(tick, desc);
        }
    }
    else
    {
        for (auto& [key, desc] : mQueue)
        {
            int tick = key;
            syncEntry(tick, desc);
        }
    }
    if (sync.GetVersion() >= kVersionTick)
        sync.SyncLong(mTick, RecordRange::kSteps);
}

} // namespace Vask
