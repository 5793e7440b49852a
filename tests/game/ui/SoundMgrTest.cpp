/*
 * Checks a sound manager that queues sounds by tick, suppresses quick repeats, fades voices out
 * and ducks the music. A recording sound manager is installed in the application, so each sound
 * played becomes lines in one shared text log, which the tests compare whole or by length. Step()
 * drives the queue, while the fade and duck tests call UpdateSounds() directly. The last tests
 * build saved queues by hand and pass them through SyncState(), in both directions for the valid
 * ones.
 */
#include "game/ui/SoundMgr.h"

#include "TarnLib/DataReaderException.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/audio/SoundInstance.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Vask::SoundMgr;

namespace
{

// A voice that logs what is done to it; it stays "playing" until stopped or released.
struct LoggedVoice : Vask::SoundInstance
{
    // The log is borrowed, not owned, so it must outlive the voice. Voices made inside a test
    // write to the same log as those the sound manager hands out, and the id prefix tells them
    // apart.
    LoggedVoice(std::vector<std::string>* log, int id) : mLog(log), mId(id) {}
    void Say(const std::string& what) { mLog->push_back(std::to_string(mId) + " " + what); }
    void Release() override
    {
        Say("release");
        mReleased = true;
    }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double semitones) override { Say("pitch " + std::to_string(int(semitones))); }
    // Not logged by itself: a volume shows up only in the text of the next Play(), or by reading
    // mVolume.
    void SetVolume(double volume) override { mVolume = volume; }
    void SetPan(int pan) override { Say("pan " + std::to_string(pan)); }
    bool Play(bool looping) override { return Play(looping, true); }
    bool Play(bool looping, bool autoRelease) override
    {
        // A looping voice that is not released automatically logs, for id 2 at full volume, "2
        // play loop held volume 100". The volume is cut to a whole percentage, so 0.5 reads as 50.
        Say(std::string("play") + (looping ? " loop" : "") + (autoRelease ? "" : " held") + " volume " +
            std::to_string(int(mVolume * 100)));
        mPlaying = true;
        return true;
    }
    void Stop() override { mPlaying = false; }
    // A released voice counts as not playing even if Stop() was never called, whereas IsDormant()
    // looks at mPlaying alone.
    bool IsPlaying() override { return mPlaying && !mReleased; }
    bool IsDormant() override { return !mPlaying; }
    double GetVolume() override { return mVolume; }

    std::vector<std::string>* mLog;
    int mId;
    double mVolume = 1.0;
    bool mPlaying = false;
    bool mReleased = false;
};

// Hands out a new voice on each request, even for an id asked for before, so two plays of one
// sound are two voices writing to one log.
struct LoggedSounds : Vask::NullSoundManager
{
    Vask::SoundInstance* GetSoundInstance(unsigned int id) override
    {
        if (id >= MAX_SOUNDS)
            return nullptr;
        mVoices.push_back(std::make_unique<LoggedVoice>(&mLog, int(id)));
        // The raw pointer stays valid when the vector grows, because only the unique_ptr moves,
        // not the voice. Voices are kept until this manager is destroyed.
        return mVoices.back().get();
    }
    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<LoggedVoice>> mVoices;
};

struct SoundMgrFixture : ::testing::Test
{
    Vask::VaskAppBase mApp;
    LoggedSounds* mSounds = new LoggedSounds(); // owned by the application
    SoundMgr mMgr;

    SoundMgrFixture()
    {
        // Members are built before this body runs, so mMgr is constructed while the recording
        // manager is not yet installed.
        mApp.mSoundManager = mSounds;
        mApp.mUpdateCount = 1000;
    }
    // One application update in which the board also steps.
    void Step()
    {
        // The count moves first, so whatever Update() plays already sees the new update number.
        ++mApp.mUpdateCount;
        mMgr.Update();
    }
    std::vector<std::string>& Log() { return mSounds->mLog; }
};

} // namespace

TEST_F(SoundMgrFixture, ARepeatWithinItsGapIsSuppressed)
{
    mMgr.AddSound(7, 20);
    for (int i = 0; i < 15; ++i)
        Step();
    // Played at update 1000 and asked for again at 1015: 15 is less than the gap of 20, so the log
    // keeps its single entry.
    mMgr.AddSound(7, 20);
    EXPECT_EQ(Log().size(), 1u);
    for (int i = 0; i < 5; ++i)
        Step();
    // At update 1020 the gap has fully passed, and a distance equal to the gap is enough. It also
    // shows that the suppressed request at 1015 did not restart the gap, as only 5 updates have
    // gone by since then.
    mMgr.AddSound(7, 20);
    EXPECT_EQ(Log(), (std::vector<std::string>{"7 play volume 100", "7 play volume 100"}));

    // Another pitch is another request; volume 0 does nothing at all.
    Log().clear();
    mMgr.AddSoundPitch(7, 2.0f, 20);
    mMgr.AddSound(9, 0.0f, 0, 0, 10, 0.0f);
    // The arguments after the id are pitch, pan, delay, gap and volume. This plays in the same
    // update despite its gap of 10, so the silent request before it left nothing in the repeat
    // memory.
    mMgr.AddSound(9, 0.0f, 0, 0, 10, 0.5f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"7 pitch 2", "7 play volume 100", "9 play volume 50"}));
}

TEST_F(SoundMgrFixture, DelayedRequestsPlayOnTheirTick)
{
    for (int i = 0; i < 10; ++i)
        Step();
    ASSERT_EQ(mMgr.GetTick(), 10);
    mMgr.AddSoundDelay(3, 3, 0);
    // Due at tick 10 + 3 = 13, like sound 3. The volume of -1 leaves the voice at its own level,
    // hence "volume 100" below.
    mMgr.AddSound(4, 0.0f, 2500, 3, 0, -1.0f);
    // A negative delay is accepted and does not get stuck in the queue: the sound has played by
    // the end of the next step.
    mMgr.AddSoundDelay(5, -5, 0);
    Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"5 play volume 100"}));
    Step();
    EXPECT_EQ(Log().size(), 1u);
    Step();
    EXPECT_EQ(mMgr.GetTick(), 13);
    // Same tick: in the order added.
    EXPECT_EQ(Log(), (std::vector<std::string>{"5 play volume 100", "3 play volume 100", "4 pan 2500",
                                               "4 play volume 100"}));
    EXPECT_EQ(mMgr.GetQueuedCount(), 0u);
}

TEST_F(SoundMgrFixture, AFadingVoiceIsReleasedOnItsTwentiethUpdate)
{
    auto held = std::make_unique<LoggedVoice>(&Log(), 11);
    // Marks the voice as playing, which the fade requires. Voice 12 is never played, so the first
    // update finds it silent.
    held->Play(true, false);
    auto stopped = std::make_unique<LoggedVoice>(&Log(), 12);
    Log().clear();
    mMgr.AddFadeSound(held.get());
    mMgr.AddFadeSound(stopped.get());
    mMgr.AddFadeSound(nullptr);
    mMgr.UpdateSounds();
    // A voice that no longer plays is released at once, its volume untouched.
    EXPECT_EQ(Log(), std::vector<std::string>{"12 release"});
    EXPECT_DOUBLE_EQ(stopped->mVolume, 1.0);
    // Updates 2 to 19. Each takes 0.05 off the volume, so after 19 of them 1 - 19 * 0.05 = 0.05 is
    // left, and the twentieth releases the voice.
    for (int update = 2; update < 20; ++update)
        mMgr.UpdateSounds();
    EXPECT_FALSE(held->mReleased);
    EXPECT_NEAR(held->mVolume, 0.05, 1e-6);
    mMgr.UpdateSounds();
    EXPECT_TRUE(held->mReleased);
    EXPECT_EQ(mMgr.GetFadingCount(), 1u); // the null entry stays
}

TEST_F(SoundMgrFixture, ClearEmptiesEverythingAndReleasesTheFadingVoices)
{
    auto voice = std::make_unique<LoggedVoice>(&Log(), 2);
    voice->Play(true, false);
    mMgr.AddFadeSound(voice.get());
    mMgr.AddSoundDelay(1, 5, 0);
    // Moves the tick to 1 while the delayed sound waits for tick 5, so Clear() has both a tick to
    // reset and an entry to drop.
    Step();
    mMgr.AddSound(8, 50);
    mMgr.Clear();
    EXPECT_EQ(mMgr.GetTick(), 0);
    EXPECT_EQ(mMgr.GetQueuedCount(), 0u);
    EXPECT_EQ(mMgr.GetFadingCount(), 0u);
    EXPECT_TRUE(voice->mReleased);
    // The repeat memory is gone too.
    Log().clear();
    // Same sound in the same update as before Clear(): with the memory kept, the gap of 50 would
    // suppress it.
    mMgr.AddSound(8, 50);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(SoundMgrFixture, MusicDuckFallsHoldsAndRises)
{
    mApp.mMusicVolume = 1.0;
    mApp.mSfxVolume = 1.0;
    mMgr.FadeMusic(30);
    for (int i = 0; i < 29; ++i)
        mMgr.UpdateSounds();
    EXPECT_FLOAT_EQ(mMgr.GetMusicFactor(), 0.4f);
    // The update that ends the countdown starts the rise.
    mMgr.UpdateSounds();
    EXPECT_NEAR(mMgr.GetMusicFactor(), 0.41f, 1e-5);
    // The rise is 0.01 per update, so ten more lead from 0.41 to 0.51.
    for (int i = 0; i < 10; ++i)
        mMgr.UpdateSounds();
    EXPECT_NEAR(mMgr.GetMusicFactor(), 0.51f, 1e-5);
    mMgr.CancelFade();
    EXPECT_FLOAT_EQ(mMgr.GetMusicFactor(), 1.0f);
    // With the effects silent there is nothing to make room for, so a duck request leaves the
    // music at full level.
    mApp.mSfxVolume = 0.0;
    mMgr.FadeMusic(30);
    mMgr.UpdateSounds();
    EXPECT_FLOAT_EQ(mMgr.GetMusicFactor(), 1.0f);
}

namespace
{

// A saved queue written field by field: entries {tick, gap, id, pan, pitch[, volume]} then the tick.
VaskTest::Bytes HandMadeRecord(int version)
{
    return VaskTest::WriteRecord(version, 0,
                                 [version](Vask::DataSync& sync)
                                 {
                                     int count = 2;
                                     sync.SyncLong(count);
                                     for (int entry = 0; entry < 2; ++entry)
                                     {
                                         // The gap is the id less 2 in both entries, which the
                                         // reading test relies on. Both share tick 40, so their
                                         // order after reading shows that entries of equal tick
                                         // keep the order in which they were saved.
                                         int tick = 40, gap = 5 + entry, id = 7 + entry, pan = -300;
                                         float pitch = 1.5f, volume = 0.25f;
                                         sync.SyncLong(tick);
                                         sync.SyncLong(gap);
                                         sync.SyncLong(id);
                                         sync.SyncLong(pan);
                                         sync.SyncFloat(pitch);
                                         if (version >= 49)
                                             sync.SyncFloat(volume);
                                     }
                                     if (version >= 48)
                                     {
                                         int tick = 33;
                                         sync.SyncLong(tick);
                                     }
                                 });
}

} // namespace

TEST_F(SoundMgrFixture, SavedQueuesOfEachVersionRead)
{
    struct Case
    {
        int version;
        int tick;
        float volume;
    };
    // Before 49 the requests had no volume: they leave the voice's volume alone.
    for (const Case& c : {Case{47, 12, -1.0f}, Case{48, 33, -1.0f}, Case{49, 33, 0.25f}})
    {
        SoundMgr mgr;
        // Brings the tick to 12 before reading. A version 47 record carries no tick, so 12 must
        // survive, while later versions replace it with 33.
        for (int i = 0; i < 12; ++i)
            mgr.Update();
        const VaskTest::Bytes bytes = HandMadeRecord(c.version);
        EXPECT_TRUE(
            VaskTest::ReadRecord(bytes, c.version, 0, [&mgr](Vask::DataSync& s) { mgr.SyncState(s); }))
            << c.version;
        EXPECT_EQ(mgr.GetTick(), c.tick) << c.version;
        ASSERT_EQ(mgr.GetQueuedCount(), 2u);
        int expectedId = 7;
        for (const auto& [tick, desc] : mgr.GetQueue())
        {
            EXPECT_EQ(tick, 40);
            EXPECT_EQ(desc.mId, expectedId++) << c.version;
            EXPECT_EQ(desc.mRepeatGap, desc.mId - 2);
            EXPECT_EQ(desc.mPan, -300);
            EXPECT_FLOAT_EQ(desc.mPitch, 1.5f);
            EXPECT_FLOAT_EQ(desc.mVolume, c.volume) << c.version;
        }
        // Written back in the same version, the record is the same bytes.
        EXPECT_EQ(VaskTest::WriteRecord(c.version, 0, [&mgr](Vask::DataSync& s) { mgr.SyncState(s); }), bytes)
            << c.version;
        // Comes after the checks on mgr, because it reads into the same manager again.
        VaskTest::ExpectEveryCutThrows(bytes, c.version, 0, [&mgr](Vask::DataSync& s) { mgr.SyncState(s); });
    }
}

TEST_F(SoundMgrFixture, AQueueCountBeyondTheBytesLeftThrows)
{
    // The record holds a count and no entries. A negative count must be refused too, not taken for
    // an empty queue.
    for (int count : {1000000, -1})
    {
        const VaskTest::Bytes bytes = VaskTest::WriteRecord(49, 0,
                                                            [count](Vask::DataSync& sync)
                                                            {
                                                                // A value captured by copy is const inside the
                                                                // lambda, so the sync call gets a local variable.
                                                                int n = count;
                                                                sync.SyncLong(n);
                                                            });
        EXPECT_THROW(VaskTest::ReadRecord(bytes, 49, 0, [this](Vask::DataSync& s) { mMgr.SyncState(s); }),
                     Vask::DataReaderException)
            << count;
    }
}
