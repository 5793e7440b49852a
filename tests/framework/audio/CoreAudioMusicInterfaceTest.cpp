/*
 * Tests the music player against a device that renders only when told to, so fades, track switches
 * and loops can be followed step by step. Tracks are written as files holding a known sawtooth,
 * which lets the rendered samples be compared with the exact ones expected. Three things advance
 * separately: RenderCycle consumes audio, PumpQueue delivers the queue's notices, and Update moves
 * the fades and starts a waiting track. Several tests depend on leaving one of them out. The final
 * test loads the real tracks from the build folder instead.
 */
#include "framework/audio/CoreAudioMusicInterface.h"
#include "framework/audio/CoreAudioMusicStream.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/ManualAudioDevice.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using Vask::CoreAudioMusicInterface;

namespace
{

// Shared by the device and the test tracks, so samples come out without rate conversion and can be
// compared exactly.
constexpr int kRate = 44100;

// The sample value of frame i of a test track: a sawtooth of a prime period.
short RampValue(int i)
{
    // Runs from -15000 to 15010, which fits a short. Within a period only frame 15000 is zero, so
    // nearly every other silent sample means missing audio.
    return short(i % 30011 - 15000);
}

struct MusicFixture : ::testing::Test
{
    Vask::ManualAudioDevice mDevice{double(kRate), 4096};
    // Holds a pointer to the device, so it is declared after it and destroyed before it.
    CoreAudioMusicInterface mMusic{&mDevice};
    VaskTest::TempDir mDir;

    // A mono 16-bit CAF track of the sawtooth; with a packet table when priming or remainder.
    std::string WriteTrack(const std::string& name, int frames, int rate = kRate, int priming = -1,
                           int remainder = 0)
    {
        std::vector<short> samples(frames);
        for (int i = 0; i < frames; ++i)
            samples[i] = RampValue(i);
        std::vector<VaskTest::FileChunk> chunks;
        // A priming of -1 writes no packet table, while 0 would write one. The table's valid count
        // leaves out both ends: 90000 - 2112 - 1500 = 86388.
        if (priming >= 0)
            chunks = {{"kuki", {1, 2, 3, 4, 5, 6, 7, 8}},
                      VaskTest::PacketTableChunk(frames, frames - priming - remainder, priming, remainder)};
        const std::string path = mDir / name;
        VaskTest::WritePcm16(path, SF_FORMAT_CAF, rate, 1, samples, chunks);
        return path;
    }
    // Left channel of n cycles of 4096 frames, the queue's notifications delivered after each.
    std::vector<float> Render(int cycles)
    {
        std::vector<float> left;
        for (int c = 0; c < cycles; ++c)
        {
            const std::vector<float> out = VaskTest::Channel(mDevice.RenderCycle(4096), 0);
            left.insert(left.end(), out.begin(), out.end());
            // Without this the player would not hear that buffers were used up or that the queue
            // has stopped.
            mDevice.PumpQueue();
        }
        return left;
    }
    // Steps the player once, the way the application does, with the queue's notices first.
    void Step()
    {
        // 441 frames are 10 ms at 44100 Hz, the time that one Update stands for in a fade.
        mDevice.RenderCycle(441);
        mDevice.PumpQueue();
        mMusic.Update();
    }
};

} // namespace

TEST_F(MusicFixture, FadeInRisesToTheVolumeInTenUpdates)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("a.caf", 100000)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.8f);
    mMusic.PlayMusic(1, 0.1f);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_DOUBLE_EQ(mMusic.GetGain(), 0.0);
    std::vector<double> trace;
    for (int i = 0; i < 12; ++i)
    {
        Step();
        trace.push_back(mMusic.GetGain());
    }
    // A fade-in of 0.1 seconds takes 10 updates of 0.01 seconds, so a volume of 0.8 is reached in
    // steps of 0.08. Later updates leave the gain there and the step returns to 0.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(trace[i], 0.08 * (i + 1), 1e-6) << i;
    EXPECT_NEAR(trace[9], 0.8, 1e-6);
    EXPECT_NEAR(trace[10], trace[9], 1e-6);
    EXPECT_EQ(mMusic.GetStep(), 0.0);
    EXPECT_NEAR(mMusic.GetQueue()->GetVolume(), 0.8f, 1e-6);
}

TEST_F(MusicFixture, ASwitchFadesOutStopsAndStartsThePendingTrackAfterTheStopIsReported)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("a.caf", 100000)));
    ASSERT_TRUE(mMusic.LoadMusic(2, WriteTrack("b.caf", 100000)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.8f);
    mMusic.PlayMusic(1, 0.0f, 0.0f);
    Step();
    EXPECT_TRUE(mMusic.IsQueueRunning());
    EXPECT_NEAR(mMusic.GetGain(), 0.8, 1e-6);
    mMusic.PlayMusic(2, 0.5f, 0.1f);
    // With two times given, the first fades the old track out and the second fades the new one in.
    // 0.5 seconds are 50 updates, and 0.8 / 50 = 0.016 downwards.
    EXPECT_NEAR(mMusic.GetStep(), -0.016, 1e-9);
    int updates = 0;
    double lowest = 1.0;
    // Calls Update alone: the fade needs no rendering, and without PumpQueue the notice of the
    // stop stays undelivered for the checks below. The limit of 100 ends the loop if the track
    // never stops.
    while (mMusic.IsPlaying(1) && updates < 100)
    {
        mMusic.Update();
        ++updates;
        lowest = std::min(lowest, mMusic.GetGain());
    }
    // Stopped on the update at which the gain would have passed below 0.
    EXPECT_GE(updates, 50);
    // Fifty steps of 0.016 add up to 0.8 only within rounding, so the stop may fall on update 50
    // or 51.
    EXPECT_LE(updates, 51);
    EXPECT_GE(lowest, 0.0);
    EXPECT_FALSE(mMusic.IsPlaying(2));
    // The queue has not reported the stop yet: the next track waits.
    mMusic.Update();
    mMusic.Update();
    EXPECT_FALSE(mMusic.IsPlaying(2));
    EXPECT_TRUE(mMusic.IsQueueRunning());
    mDevice.PumpQueue();
    EXPECT_FALSE(mMusic.IsQueueRunning());
    // Once the stop has been delivered, the next Update starts the waiting track, at gain 0 for
    // its own fade-in.
    mMusic.Update();
    EXPECT_TRUE(mMusic.IsPlaying(2));
    EXPECT_DOUBLE_EQ(mMusic.GetGain(), 0.0);
    Step();
    EXPECT_NEAR(mMusic.GetGain(), 0.08, 1e-6);
}

TEST_F(MusicFixture, PlayRequestsAndTheEnableSwitch)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("a.caf", 100000)));
    mMusic.SetVolume(1.0f);
    // Made while disabled: remembered, and started with its fade-in on enable.
    mMusic.PlayMusic(1, 0.2f);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    mMusic.Enable(true);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    // 1.0 spread over the 20 updates of 0.2 seconds.
    EXPECT_NEAR(mMusic.GetStep(), 0.05, 1e-9);
    // The current track again does nothing.
    mMusic.PlayMusic(1, false);
    EXPECT_NEAR(mMusic.GetStep(), 0.05, 1e-9);
    // A track never loaded fades the current one to silence.
    for (int i = 0; i < 20; ++i)
        Step();
    // The 20 steps before this finish the fade-in, so the fade-out starts from full volume. The 80
    // steps after it leave room for the default fade-out and for the queue to report its stop.
    mMusic.PlayMusic(9);
    for (int i = 0; i < 80; ++i)
        Step();
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_FALSE(mMusic.IsPlaying(9));
    EXPECT_FALSE(mMusic.IsQueueRunning());
    // Off and on again replays the last request.
    mMusic.PlayMusic(1, 0.0f, 0.0f);
    mMusic.Enable(false);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // Disabling gives up the queue at once, with no fade and no PumpQueue needed.
    EXPECT_EQ(mMusic.GetQueue(), nullptr);
    mMusic.Enable(true);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    // After StopMusic it stays off.
    mMusic.StopMusic(0.0f);
    mMusic.Enable(false);
    mMusic.Enable(true);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // StopMusic forgets the last request, which leaves Enable nothing to replay.
    EXPECT_EQ(mMusic.GetLastTrack(), -1);
}

namespace
{

// What a looping track plays: the first pass from frame 0, later passes from the priming frames,
// every pass without its remainder frames.
std::vector<float> ExpectedLoop(int frames, int priming, int remainder, size_t length)
{
    std::vector<float> out;
    // With 90000 frames, priming 2112 and remainder 1500, the first pass plays frames 0 to 88499
    // and each later one 2112 to 88499. Priming must be less than frames minus remainder, or a
    // pass adds nothing and the loop never ends.
    for (int first = 0; out.size() < length; first = priming)
        for (int i = first; i < frames - remainder && out.size() < length; ++i)
            out.push_back(float(RampValue(i)) / 32768.0f);
    return out;
}

} // namespace

TEST_F(MusicFixture, LoopsJoinWithoutAMissingOrRepeatedSample)
{
    struct Case
    {
        const char* what;
        int frames;
        int priming; // -1: no packet table
        int remainder;
    };
    for (const Case& c : {Case{"no packet table", 90000, -1, 0}, Case{"packet table", 90000, 2112, 1500},
                          Case{"fits the primed buffers", 30000, -1, 0}})
    {
        CoreAudioMusicInterface music(&mDevice);
        ASSERT_TRUE(music.LoadMusic(
            1, WriteTrack(std::string(c.what) + ".caf", c.frames, kRate, c.priming, c.remainder)));
        music.Enable(true);
        music.SetVolume(1.0f);
        // No fades and a volume of 1 leave the samples unscaled from the first frame; the last
        // argument turns looping on.
        music.PlayMusic(1, 0, 0.0f, 0.0f, true);
        std::vector<float> out;
        // 70 cycles are 286720 frames, enough to cross three joins with 90000 frames and nine with
        // 30000.
        for (int cycle = 0; cycle < 70; ++cycle)
        {
            const std::vector<float> left = VaskTest::Channel(mDevice.RenderCycle(4096), 0);
            out.insert(out.end(), left.begin(), left.end());
            mDevice.PumpQueue();
        }
        // The -1 for a missing packet table becomes a priming of 0, so later passes start at frame
        // 0.
        const std::vector<float> expected =
            ExpectedLoop(c.frames, std::max(c.priming, 0), c.remainder, out.size());
        // Finds the first differing sample, so a failure reports one position instead of printing
        // hundreds of thousands of values. Exact comparison works because a 16-bit value divided
        // by 32768 has an exact float.
        size_t mismatch = 0;
        while (mismatch < out.size() && out[mismatch] == expected[mismatch])
            ++mismatch;
        EXPECT_EQ(mismatch, out.size()) << c.what;
        music.Enable(false);
    }
}

TEST_F(MusicFixture, ATrackThatFitsThePrimedBuffersPlaysOnceWithoutLooping)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("short.caf", 30000)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    mMusic.PlayMusic(1, 0, 0.0f, 0.0f, false);
    // 12 cycles are 49152 frames, well past the 30000 of the track, so the end and the queue's
    // stop both fall inside.
    const std::vector<float> out = Render(12);
    int sounding = 0;
    for (float s : out)
        sounding += s != 0.0f;
    // The sawtooth itself is zero at frame 15000, so a complete single pass counts 29999.
    EXPECT_NEAR(sounding, 30000, 2);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_FALSE(mMusic.IsQueueRunning());
}

TEST_F(MusicFixture, UnloadingOrReloadingThePlayingTrackIsSafe)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("a.caf", 100000)));
    ASSERT_TRUE(mMusic.LoadMusic(2, WriteTrack("b.caf", 100000)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    mMusic.PlayMusic(1, 0.0f, 0.0f);
    Render(5);
    // Over the playing track: the old stream stops and closes, the new one is loaded.
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("c.caf", 80000)));
    EXPECT_FALSE(mMusic.IsPlaying(1));
    // The new length tells the two files apart: the replaced track had 100000 packets, one for
    // each frame.
    EXPECT_EQ(mMusic.GetStream(1)->GetPacketCount(), 80000);
    const std::vector<float> after = Render(3);
    // Loading over a playing track does not start the new one, so only silence may follow.
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0f; }));
    mMusic.PlayMusic(2, 0.0f, 0.0f);
    Render(5);
    mMusic.UnloadMusic(2);
    EXPECT_FALSE(mMusic.IsPlaying(2));
    EXPECT_EQ(mMusic.GetStream(2), nullptr);
    const std::vector<float> rest = Render(3);
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](float s) { return s == 0.0f; }));
    mMusic.UnloadAllMusic();
    EXPECT_EQ(mMusic.GetStream(1), nullptr);
}

TEST_F(MusicFixture, BadTracksAreRefusedAndRegisterNothing)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, WriteTrack("a.caf", 50000)));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mMusic.LoadMusic(2, mDir / "missing.caf"));
    // The track already loaded fixed the format at 44100 Hz, and one at 22050 Hz is refused with a
    // message naming the file.
    EXPECT_FALSE(mMusic.LoadMusic(3, WriteTrack("slow.caf", 50000, 22050)));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, testing::HasSubstr(mDir / "missing.caf"));
    EXPECT_THAT(printed, testing::HasSubstr("slow.caf: format 22050 Hz"));
    EXPECT_EQ(mMusic.GetStream(2), nullptr);
    EXPECT_EQ(mMusic.GetStream(3), nullptr);
    EXPECT_NE(mMusic.GetStream(1), nullptr);
}

TEST_F(MusicFixture, EveryBundleTrackSharesTheFirstFormatAndOutlastsThePrimedBuffers)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VASK_BINARY_DIR) / "bundle" / "music";
    ASSERT_TRUE(fs::is_directory(folder));
    int track = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        // Numbers follow the directory's order, which is unspecified, so no check may depend on
        // which track gets which number.
        ASSERT_TRUE(mMusic.LoadMusic(track, entry.path().string())) << entry.path();
        const Vask::CoreAudioMusicStream* stream = mMusic.GetStream(track);
        EXPECT_EQ(stream->Format(), mMusic.GetFormat()) << entry.path();
        ++track;
    }
    // Keeps an empty folder from passing unnoticed; adding or removing a bundle track means
    // changing this count.
    EXPECT_EQ(track, 14);
    mMusic.Enable(true);
    // Each track must be longer than what the queue takes in before it starts, so none of them
    // ends during priming.
    for (int t = 0; t < track; ++t)
        EXPECT_LT(int64_t(mMusic.GetStream(t)->GetNumPrimedPackets()), mMusic.GetStream(t)->GetPacketCount());
}
