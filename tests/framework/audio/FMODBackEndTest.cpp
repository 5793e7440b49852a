/*
 * Runs the sound manager and the music player on one AudioEngineSystem over a manually driven
 * device. The sound manager keeps file names by id and makes the engine's sounds while it is
 * enabled; voices then show up as mixer buses. Music moves on two clocks: Update advances fades
 * and song changes, while RenderCycle consumes the audio. A test therefore has to drive whichever
 * one it depends on.
 */
#include "framework/audio/FMODMusicInterface.h"
#include "framework/audio/FMODSoundManager.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/ManualAudioDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Vask::FMODMusicInterface;
using Vask::FMODSoundManager;

namespace
{

struct VendorFixture : ::testing::Test
{
    // The device is declared before the system that keeps a pointer to it, so it is built first
    // and destroyed last.
    Vask::ManualAudioDevice mDevice{44100.0, 4096};
    Vask::AudioEngineSystem mSystem{&mDevice};
    VaskTest::TempDir mDir;

    // A mono WAV of a steady tone; answers its path without the ".wav" the back end appends.
    std::string WriteSound(const std::string& name, int frames)
    {
        VaskTest::WritePcm16(mDir / (name + ".wav"), SF_FORMAT_WAV, 44100, 1,
                             VaskTest::ToneSamples(440.0, 44100, frames));
        return mDir / name;
    }
    // Each call renders 1024 frames, so asking also moves playback on.
    bool Sounds()
    {
        const std::vector<float>& out = mDevice.RenderCycle(1024);
        return std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; });
    }
};

} // namespace

TEST_F(VendorFixture, SoundFilesAreNamedWithWavAppended)
{
    FMODSoundManager sounds(&mSystem);
    // No such file exists: while the manager is disabled, loading just records the name. The
    // ending is appended, not exchanged, hence ".caf.wav".
    EXPECT_TRUE(sounds.LoadSound(3, "sfx/pop.caf"));
    EXPECT_EQ(sounds.GetName(3), "sfx/pop.caf.wav");
    EXPECT_EQ(sounds.GetSound(3), nullptr); // made when enabled
    EXPECT_EQ(sounds.GetFreeSoundId(), 0);
    EXPECT_FALSE(sounds.LoadSound(256, "sfx/pop"));
}

TEST_F(VendorFixture, TheSamePathLoadedTwiceTakesTwoIds)
{
    FMODSoundManager sounds(&mSystem);
    sounds.Enable(true);
    const std::string pop = WriteSound("pop", 4410);
    EXPECT_EQ(sounds.LoadSound(pop), 0);
    // Paths are not compared here, so a repeated path takes the next free id, counted up from 0.
    EXPECT_EQ(sounds.LoadSound(pop), 1);
    EXPECT_EQ(sounds.GetNumSounds(), 2);
    // While the manager is enabled the file is opened at once, so a missing one fails with -1.
    EXPECT_EQ(sounds.LoadSound(mDir / "missing"), -1);
}

TEST_F(VendorFixture, VoicesPlayPanAndStop)
{
    FMODSoundManager sounds(&mSystem);
    sounds.Enable(true);
    ASSERT_TRUE(sounds.LoadSound(7, WriteSound("tone", 44100)));
    // The base pan counts in hundredths and the voice's pan in ten-thousandths: 50 / 100 + 7500 /
    // 10000 = 1.25, held at 1, which is 90 degrees. Slot 8 has no sound and takes no base pan.
    ASSERT_TRUE(sounds.SetBasePan(7, 50));
    EXPECT_FALSE(sounds.SetBasePan(8, 50));
    Vask::SoundInstance* voice = sounds.GetSoundInstance(7);
    ASSERT_NE(voice, nullptr);
    // Base pan 0.5 and 0.75 more: held fully right.
    voice->SetPan(7500);
    EXPECT_FLOAT_EQ(mSystem.GetMixer()->GetAzimuth(0), 90.0f);
    EXPECT_FALSE(Sounds()); // made paused
    EXPECT_TRUE(voice->Play(false, true));
    EXPECT_TRUE(voice->IsPlaying());
    // The tone is heard in the first cycle after Play, and at full right the left channel is
    // exactly zero.
    const std::vector<float> out = mDevice.RenderCycle(1024);
    EXPECT_EQ(VaskTest::Rms(VaskTest::Channel(out, 0)), 0.0);
    EXPECT_GT(VaskTest::Rms(VaskTest::Channel(out, 1)), 0.1);
    // Twelve semitones double the rate; no upper limit cuts in at this value.
    voice->AdjustPitch(12.0);
    EXPECT_FLOAT_EQ(mSystem.GetMixer()->GetRate(0), 2.0f);
    voice->SetVolume(0.5);
    EXPECT_DOUBLE_EQ(voice->GetVolume(), 0.5);
    EXPECT_FALSE(voice->IsDormant());
    sounds.StopAllSounds();
    EXPECT_FALSE(voice->IsPlaying());
    mDevice.RenderCycle(1024); // the frames the mixer had pulled ahead
    EXPECT_FALSE(Sounds());
    // Off, the engine's sounds go; on again, they are made again.
    sounds.Enable(false);
    EXPECT_EQ(sounds.GetSound(7), nullptr);
    sounds.Enable(true);
    EXPECT_NE(sounds.GetSound(7), nullptr);
}

TEST(VendorBackEnd, WithoutASystemLoadingSucceedsAndNoVoiceIsMade)
{
    FMODSoundManager sounds(nullptr);
    sounds.Enable(true);
    EXPECT_FALSE(sounds.Initialized());
    // With no engine to open the file, loading keeps the name and reports success; the lack shows
    // later, when no voice can be made.
    EXPECT_TRUE(sounds.LoadSound(3, "sfx/pop"));
    EXPECT_EQ(sounds.GetSoundInstance(3), nullptr);
    // A system without a device does not open either.
    Vask::AudioEngineSystem closed(nullptr);
    FMODSoundManager unopened(&closed);
    unopened.Enable(true);
    EXPECT_TRUE(unopened.LoadSound(3, "sfx/pop"));
    EXPECT_EQ(unopened.GetSoundInstance(3), nullptr);
}

TEST_F(VendorFixture, MusicFadesAndSwitchesWithoutWaitingForAStopReport)
{
    FMODSoundManager sounds(&mSystem);
    sounds.Enable(true);
    FMODMusicInterface music(&mSystem);
    // Music takes the whole file name, so the ".wav" that WriteSound leaves off is put back here.
    ASSERT_TRUE(music.LoadMusic(1, WriteSound("one", 44100) + ".wav"));
    ASSERT_TRUE(music.LoadMusic(2, WriteSound("two", 4410) + ".wav"));
    music.SetVolume(0.8f);
    // The second argument is the fade-in in seconds. An update counts as 0.01 s, so the ten
    // updates below complete 0.1 s and the gain arrives at the volume of 0.8.
    music.PlayMusic(1, 0.1f);
    EXPECT_FALSE(music.IsPlaying(1)); // disabled: remembered
    music.Enable(true);
    EXPECT_TRUE(music.IsPlaying(1));
    for (int i = 0; i < 10; ++i)
        music.Update();
    EXPECT_NEAR(music.GetGain(), 0.8, 1e-6);
    EXPECT_TRUE(Sounds());

    // Song 1 fades out over 0.5 s, which is 50 updates of 0.01 s, before song 2 starts with no
    // fade-in and no loop.
    music.PlayMusic(2, 0.5f, 0.0f, false);
    int updates = 0;
    // The limit of 100 ends the loop if the fade never finishes.
    while (music.IsPlaying(1) && updates < 100)
    {
        music.Update();
        ++updates;
    }
    EXPECT_GE(updates, 50);
    EXPECT_LE(updates, 51);
    // The next song starts on the same update.
    EXPECT_TRUE(music.IsPlaying(2));
    // It ends by itself and still counts as current.
    for (int i = 0; i < 10; ++i)
        mDevice.RenderCycle(1024);
    // Ten cycles are 10240 frames, well past the 4410 of the second song. Silence does not clear
    // the current song; StopMusic does, and with a zero fade it needs no Update.
    EXPECT_FALSE(Sounds());
    EXPECT_TRUE(music.IsPlaying(2));
    music.StopMusic(0.0f);
    EXPECT_FALSE(music.IsPlaying(2));
    music.UnloadAllMusic();
    music.Enable(false);
}
