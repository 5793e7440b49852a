/*
 * Plays numbered ramp sounds through the manager on a device that renders when Cycle is called,
 * then compares the samples, the mixer's bus settings and the counts of channels and detached
 * voices. A sound is loaded into a slot, a voice on it takes a channel, and the channel's index is
 * also its mixer bus. Play's first argument loops the sound; its second lets the voice give itself
 * back, and without it the holder must call Release. Playback starts a cycle after Play, so
 * several tests render once before they look.
 */
#include "SoundManagerFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using Vask::CoreAudioSoundInstance;
using Vask::CoreAudioSoundManager;
using VaskTest::SoundManagerFixture;

namespace
{

// The packet number a sample of the ramp sound played at unit gain stands for.
int Packet(float sample)
{
    // The ramp stores k + 1 for packet k, so packet 511 is 512 / 32768 = 0.015625 and comes back
    // as 512 - 1. Silence gives -1, which no packet has. This holds for ramps of up to 32767
    // frames; longer ones wrap in 16 bits.
    return int(std::lround(sample * 32768.0f)) - 1;
}

} // namespace

TEST_F(SoundManagerFixture, AVoiceIsPlayingAtOnceAndSoundsOneCycleLater)
{
    LoadRamp(3, 2000);
    CoreAudioSoundInstance* voice = Voice(3);
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(voice->Play(false, false));
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_TRUE(Silent(Cycle()));
    const std::vector<float> second = Cycle();
    // The silent first cycle drops nothing: the sound still begins with its packet 0.
    EXPECT_EQ(Packet(second[0]), 0);
    EXPECT_EQ(Packet(second[511]), 511);
    EXPECT_TRUE(voice->IsPlaying());
    // 2000 frames need four cycles of 512, the last one partly filled. One has been heard, three
    // more finish the sound, and the fourth leaves a cycle for the end to be noticed.
    for (int i = 0; i < 4; ++i)
        Cycle();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(voice->IsDormant());
    voice->Release();
}

TEST_F(SoundManagerFixture, TheThirtyThirdVoiceIsRefusedAndFinishedVoicesAreReused)
{
    LoadRamp(1, 100);
    LoadRamp(2, 100000);
    std::vector<CoreAudioSoundInstance*> voices;
    for (int i = 0; i < CoreAudioSoundManager::kChannelCount; ++i)
    {
        // Channel 0 gets 100 frames and finishes within one cycle; the others get 100000, about
        // 195 cycles, and stay busy throughout the test.
        voices.push_back(Voice(i == 0 ? 1 : 2));
        ASSERT_NE(voices.back(), nullptr) << i;
        voices.back()->Play(false, true);
    }
    // The refusal is reported on stdout as well as by the null result, so the output is captured
    // around this one call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(mManager.GetSoundInstance(2), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to find free channel for sfx 2\n");

    // The short sound on channel 0 finishes; its channel is taken next.
    Cycle();
    Cycle();
    Cycle();
    CoreAudioSoundInstance* again = Voice(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mManager.GetChannel(0), again);
    // The finished voice was played with auto-release, so nobody holds it and reusing its channel
    // leaves nothing detached.
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 0u);
}

TEST_F(SoundManagerFixture, DisablingReclaimsEveryVoiceAndEnablingWorksAgain)
{
    LoadRamp(4, 100000);
    CoreAudioSoundInstance* held = Voice(4);
    held->Play(true, false);
    // This voice gives itself back, so of the two playing voices just the held one can be left
    // detached after Enable(false).
    Voice(4)->Play(false, true);
    Cycle();
    Cycle();
    mManager.Enable(false);
    EXPECT_FALSE(mManager.Initialized());
    EXPECT_EQ(mManager.GetMixer(), nullptr);
    EXPECT_EQ(mManager.GetSoundInstance(4), nullptr);
    EXPECT_TRUE(Silent(Cycle()));
    // The looping voice's holder still has it: detached, it does nothing until given back.
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 1u);
    EXPECT_FALSE(held->IsPlaying());
    held->SetVolume(0.5);
    EXPECT_FALSE(held->Play(true, false));
    held->Release();
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 0u);

    mManager.Enable(true);
    EXPECT_TRUE(mManager.Initialized());
    // Disabling takes the voices and the mixer away but keeps the sound table: slot 4 plays again
    // without a new load.
    EXPECT_EQ(mManager.GetNumSounds(), 1);
    CoreAudioSoundInstance* voice = Voice(4);
    ASSERT_NE(voice, nullptr);
    voice->Play(false, true);
    Cycle();
    EXPECT_FALSE(Silent(Cycle()));
}

TEST_F(SoundManagerFixture, AVoiceReclaimedBeforeItsPlayIsAStaleHandle)
{
    LoadRamp(5, 1000);
    CoreAudioSoundInstance* first = Voice(5);
    // Not played yet: the next request may take its channel, but the caller's pointer stays valid.
    CoreAudioSoundInstance* second = Voice(5);
    // The second request got the same channel 0, which pushed the unplayed first voice out to the
    // detached ones.
    EXPECT_EQ(mManager.GetChannel(0), second);
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 1u);
    EXPECT_FALSE(first->Play(false, false));
    EXPECT_FALSE(first->IsPlaying());
    first->Release();
    second->Release();
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 0u);
    // Played with auto-release, a stale handle is let go at once.
    CoreAudioSoundInstance* third = Voice(5);
    // The result is dropped on purpose: the call is there to take the channel away from the third
    // voice.
    Voice(5);
    EXPECT_FALSE(third->Play(false, true));
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 0u);
}

TEST_F(SoundManagerFixture, PitchVolumeAndPanReachTheBus)
{
    LoadRamp(7, 100000);
    struct Case
    {
        const char* what;
        double pitch;
        double volume;
        int pan;
        float rate;
        float gain;
        float azimuth;
    };
    // Pitch counts semitones: the rate is 2^(pitch / 12), so 1 gives 1.0595 and -12 gives 0.5,
    // while 12 would give 2 and is held at 1.1. Gain is 20 * log10(volume) in decibels, so 0.5
    // gives -6.02, and volume 0 gives the floor of -120. Pan maps 10000 to 180 degrees, so 5000
    // gives 90.
    const Case cases[] = {
        {"plain", 0.0, 1.0, 0, 1.0f, 0.0f, 0.0f},
        {"octave up is limited", 12.0, 1.0, 0, 1.1f, 0.0f, 0.0f},
        {"octave down", -12.0, 1.0, 0, 0.5f, 0.0f, 0.0f},
        {"semitone", 1.0, 1.0, 0, 1.0594631f, 0.0f, 0.0f},
        {"silent", 0.0, 0.0, 0, 1.0f, -120.0f, 0.0f},
        {"half", 0.0, 0.5, 5000, 1.0f, -6.0206f, 90.0f},
        {"far left", 0.0, 1.0, -10000, 1.0f, 0.0f, -180.0f},
    };
    for (const Case& c : cases)
    {
        CoreAudioSoundInstance* voice = Voice(7);
        voice->AdjustPitch(c.pitch);
        voice->SetVolume(c.volume);
        voice->SetPan(c.pan);
        voice->Play(false, false);
        Cycle();
        const int bus = 0;
        ASSERT_EQ(mManager.GetChannel(bus), voice) << c.what;
        EXPECT_NEAR(mManager.GetMixer()->GetRate(bus), c.rate, 1e-5) << c.what;
        EXPECT_NEAR(mManager.GetMixer()->GetGain(bus), c.gain, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(mManager.GetMixer()->GetAzimuth(bus), c.azimuth) << c.what;
        // Release and one more cycle free channel 0 before the next case; otherwise its voice
        // would land on another bus and the check against bus 0 would fail.
        voice->Release();
        Cycle();
    }
}

TEST_F(SoundManagerFixture, SoundVolumeReachesPlayingVoicesAndBaseVolumeOnlyLaterOnes)
{
    LoadRamp(7, 100000);
    CoreAudioSoundInstance* before = Voice(7);
    before->Play(false, false);
    Cycle();
    // The base volume is taken up when a voice is made: the one already playing stays at 0 dB, and
    // the next starts at 20 * log10(0.5) = -6.02 dB.
    EXPECT_TRUE(mManager.SetBaseVolume(7, 0.5));
    CoreAudioSoundInstance* after = Voice(7);
    after->Play(false, false);
    Cycle();
    EXPECT_NEAR(mManager.GetMixer()->GetGain(0), 0.0f, 1e-4);
    EXPECT_NEAR(mManager.GetMixer()->GetGain(1), -6.0206f, 1e-3);
    // The manager's own volume acts on both running voices, whatever base volume they started
    // with.
    mManager.SetVolume(0.0);
    Cycle();
    EXPECT_EQ(mManager.GetMixer()->GetGain(0), -120.0f);
    EXPECT_EQ(mManager.GetMixer()->GetGain(1), -120.0f);
    // Slots end at 255, so 256 and 300 are refused instead of reaching past the table.
    EXPECT_FALSE(mManager.SetBaseVolume(256, 1.0));
    EXPECT_FALSE(mManager.SetBasePan(300, 1));
    EXPECT_EQ(mManager.GetSoundInstance(256), nullptr);
    before->Release();
    after->Release();
}

TEST_F(SoundManagerFixture, ALoopRunsFromItsLastPacketToItsFirstWithinOneFill)
{
    LoadRamp(9, 1000);
    CoreAudioSoundInstance* voice = Voice(9);
    voice->Play(true, false);
    // This short cycle is the silent one after Play, kept out of the collected samples.
    Cycle(100);
    // The fills are joined into one run, so the check also covers the seams between them. A silent
    // frame inside the run would decode as -1 and break the sequence.
    std::vector<float> samples;
    for (int i = 0; i < 3; ++i)
    {
        // A fill of 1500 is longer than the 1000-frame sound, so it has to wrap inside the fill:
        // the first holds packets 0 to 999 and then 0 to 499.
        const std::vector<float> fill = Cycle(1500);
        samples.insert(samples.end(), fill.begin(), fill.end());
    }
    // Packet k follows packet k - 1 everywhere, 0 follows 999.
    for (size_t i = 1; i < samples.size(); ++i)
        ASSERT_EQ(Packet(samples[i]), (Packet(samples[i - 1]) + 1) % 1000) << i;
    voice->Stop();
    voice->Release();
}

TEST_F(SoundManagerFixture, LoadSoundAddsTheDefaultExtensionAfterTheLastFolder)
{
    std::filesystem::create_directories(mDir / "sfx");
    // The dot in this folder's name must not pass for an extension: "sfx.old/pop" still gets
    // ".caf". A name that has an extension keeps it, even with a .caf file of the same stem beside
    // it.
    std::filesystem::create_directories(mDir / "sfx.old");
    for (const char* name : {"sfx/pop.caf", "sfx/pop.wav", "sfx.old/pop.caf"})
        VaskTest::WritePcm16(mDir / name, std::string(name).ends_with("wav") ? SF_FORMAT_WAV : SF_FORMAT_CAF,
                             44100, 1, Ramp(10));
    struct Case
    {
        std::string given;
        std::string opened;
    };
    unsigned int id = 0;
    for (const Case& c : {Case{"sfx/pop", "sfx/pop.caf"}, Case{"sfx/pop.wav", "sfx/pop.wav"},
                          Case{"sfx.old/pop", "sfx.old/pop.caf"}})
    {
        EXPECT_TRUE(mManager.LoadSound(id, mDir / c.given)) << c.given;
        EXPECT_EQ(mManager.GetSound(id).mPath, mDir / c.opened);
        ++id;
    }
}

TEST_F(SoundManagerFixture, LoadSoundByPathFillsTheTableFromTheTop)
{
    const std::string a = WriteSound("a.wav", Ramp(10));
    const std::string b = WriteSound("b.wav", Ramp(10));
    EXPECT_EQ(mManager.LoadSound(a), 255);
    EXPECT_EQ(mManager.LoadSound(b), 254);
    // A path that is already loaded answers its existing slot, so the count below stays at 2.
    EXPECT_EQ(mManager.LoadSound(a), 255);
    // The free id is searched from the bottom, opposite to the order in which loading by path
    // fills the table.
    EXPECT_EQ(mManager.GetFreeSoundId(), 0);
    EXPECT_EQ(mManager.GetNumSounds(), 2);
    EXPECT_FALSE(mManager.LoadSound(300, a));
    EXPECT_EQ(mManager.GetNumSounds(), 2);
    EXPECT_EQ(mManager.LoadSound(mDir / "missing.wav"), -1);
}

TEST_F(SoundManagerFixture, AFailedLoadEmptiesItsSlot)
{
    LoadRamp(12, 100);
    const std::string cut = WriteSound("cut.wav", Ramp(1000));
    // The header still promises 1000 frames, 2000 bytes, but the last 700 bytes are gone. Such a
    // file is refused as a whole, not loaded short.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 700);
    std::ofstream(mDir / "text.wav") << "words, not sound";
    for (const std::string& bad : {cut, mDir / "text.wav", mDir / "missing.wav"})
    {
        // The slot is filled again for each bad file, so an empty slot afterwards is the work of
        // the failed load.
        LoadRamp(12, 100);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mManager.LoadSound(12, bad)) << bad;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(bad));
        EXPECT_FALSE(mManager.GetSound(12).IsLoaded()) << bad;
        EXPECT_TRUE(mManager.GetSound(12).mPath.empty());
        EXPECT_EQ(mManager.GetSoundInstance(12), nullptr);
    }
}

TEST_F(SoundManagerFixture, ReleaseSoundEndsItsVoices)
{
    LoadRamp(6, 100000);
    CoreAudioSoundInstance* held = Voice(6);
    held->Play(true, false);
    Voice(6)->Play(true, true);
    Cycle();
    Cycle();
    // Nobody renders while the device is stopped: the voices are detached directly.
    mDevice.SetRunning(false);
    mManager.ReleaseSound(6);
    EXPECT_FALSE(mManager.GetSound(6).IsLoaded());
    EXPECT_EQ(mManager.GetChannel(0), nullptr);
    EXPECT_EQ(mManager.GetChannel(1), nullptr);
    // Both voices lost their channels, but the auto-release one has no holder and is gone; just
    // the held one is counted.
    EXPECT_EQ(mManager.GetDetachedVoiceCount(), 1u);
    EXPECT_FALSE(held->IsPlaying());
    held->Release();
    mDevice.SetRunning(true);
    EXPECT_TRUE(Silent(Cycle()));
}

TEST_F(SoundManagerFixture, ReleaseSoundWaitsABoundedTimeForAStalledOutput)
{
    LoadRamp(6, 100000);
    Voice(6)->Play(true, true);
    Cycle();
    // The device runs but renders no cycle: after the bounded wait the voice is taken back.
    mManager.ReleaseSound(6);
    EXPECT_EQ(mManager.GetChannel(0), nullptr);
    EXPECT_FALSE(mManager.GetSound(6).IsLoaded());
    EXPECT_TRUE(Silent(Cycle()));
    // The stalled voice was taken back without detaching the mixer from the device.
    EXPECT_TRUE(mDevice.IsAttached(mManager.GetMixer()));
}

TEST_F(SoundManagerFixture, StopAllSoundsStopsAndGivesBackAutoReleaseVoices)
{
    LoadRamp(8, 100000);
    CoreAudioSoundInstance* held = Voice(8);
    held->Play(true, false);
    Voice(8)->Play(true, true);
    Cycle();
    mManager.StopAllSounds();
    // The stop reaches the output during this cycle, so silence is asked of the next one.
    Cycle();
    EXPECT_TRUE(Silent(Cycle()));
    // The held voice stays until its holder releases it; the other channel is free.
    EXPECT_EQ(mManager.GetChannel(0), held);
    ASSERT_NE(Voice(8), nullptr);
    EXPECT_EQ(mManager.GetChannel(0), held);
    held->Release();
}
