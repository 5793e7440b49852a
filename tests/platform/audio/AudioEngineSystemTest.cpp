/*
 * Plays a looping tone through AudioEngineSystem on a manually driven device and judges the group
 * routing by the loudness of what comes out. Nothing renders until RenderCycle is called, so each
 * volume or group change is in place before the next measurement. The channel moves from its
 * initial group to a quiet one and back by release, and finally stops when its sound is released.
 */
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioEngineChannel.h"
#include "platform/audio/AudioEngineChannelGroup.h"
#include "platform/audio/AudioEngineSound.h"
#include "platform/audio/ManualAudioDevice.h"

#include "platform/audio/AudioTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using Vask::AudioEngineChannel;
using Vask::AudioEngineChannelGroup;
using Vask::AudioEngineSound;
using Vask::AudioEngineSystem;

namespace
{

struct EngineFixture : ::testing::Test
{
    EngineFixture()
    {
        VaskTest::WritePcm16(mPath, SF_FORMAT_WAV, 44100, 1, VaskTest::ToneSamples(440.0, 44100, 44100));
    }

    // Every call renders a new cycle and so moves playback on. 1024 frames hold about 10.2 periods
    // of the 440 Hz tone, so the level varies slightly with the starting phase; the 2% tolerances
    // absorb that.
    double RightRms() { return VaskTest::Rms(VaskTest::Channel(mDevice.RenderCycle(1024), 1)); }

    VaskTest::TempDir mDir;
    std::string mPath = mDir / "tone.wav";
    // Declared before mSystem, which holds its address: members are destroyed in reverse order, so
    // the system goes first.
    Vask::ManualAudioDevice mDevice{44100.0, 4096};
    AudioEngineSystem mSystem{&mDevice};
};

} // namespace

// A channel plays at its group's volume; releasing another group leaves it there, releasing its
// own puts it back under the master group.
TEST_F(EngineFixture, ChannelsKeepTheirGroupUntilThatGroupIsReleased)
{
    ASSERT_EQ(mSystem.Init(32, 0, nullptr), AudioEngineSystem::kOk);
    AudioEngineSound* sound = nullptr;
    ASSERT_EQ(mSystem.CreateSound(mPath, 0, nullptr, &sound), AudioEngineSystem::kOk);
    AudioEngineChannelGroup *quiet = nullptr, *other = nullptr;
    ASSERT_EQ(mSystem.CreateChannelGroup(nullptr, &quiet), AudioEngineSystem::kOk);
    ASSERT_EQ(mSystem.CreateChannelGroup(nullptr, &other), AudioEngineSystem::kOk);
    quiet->SetVolume(0.25f);

    AudioEngineChannel* channel = nullptr;
    ASSERT_EQ(mSystem.PlaySound(-1, sound, true, &channel), AudioEngineSystem::kOk);
    channel->SetLoopCount(-1);
    channel->SetPaused(false);
    const double full = RightRms();
    // Guards the relative checks below, which would all hold for a silent output.
    ASSERT_GT(full, 0.1);

    channel->SetChannelGroup(quiet);
    EXPECT_NEAR(RightRms(), full * 0.25, full * 0.02);
    EXPECT_EQ(mSystem.ReleaseChannelGroup(other), AudioEngineSystem::kOk);
    EXPECT_TRUE(channel->IsInGroup(quiet));
    EXPECT_NEAR(RightRms(), full * 0.25, full * 0.02) << "another group's release changes nothing";
    EXPECT_EQ(mSystem.ReleaseChannelGroup(quiet), AudioEngineSystem::kOk);
    EXPECT_NEAR(RightRms(), full, full * 0.02) << "back under the master group";

    EXPECT_EQ(mSystem.ReleaseSound(sound), AudioEngineSystem::kOk);
    // Starts as true so that the check passes only if IsPlaying writes false; the endless loop
    // cannot end by itself.
    bool playing = true;
    channel->IsPlaying(&playing);
    EXPECT_FALSE(playing);
}
