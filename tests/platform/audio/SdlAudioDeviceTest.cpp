/*
 * Runs SdlAudioDevice on SDL's dummy and disk drivers, so no sound hardware is needed. SDL calls
 * the attached source from its own audio thread while the test thread starts, stops and polls, so
 * shared counters are atomic and waits go through WaitFor. The first test hammers Start and Stop
 * to catch callbacks arriving after Stop has returned; the second compares the raw file from the
 * disk driver with the number of frames the device says it rendered. The driver is chosen through
 * the environment, which must be set before Open.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

using Vask::AudioMixer;
using Vask::SdlAudioDevice;

namespace
{

// Counts render cycles, and cycles that came while the test said the device was stopped.
struct CycleWatch : Vask::AudioRenderSource
{
    std::atomic<int> mCycles{0};
    std::atomic<int> mLate{0};
    // True from the outset, so a cycle before the first Start counts as late too.
    std::atomic<bool> mStopped{true};

    void RenderInto(float*, uint32_t) override
    {
        ++mCycles;
        if (mStopped.load())
            ++mLate;
    }
};

bool WaitFor(const std::function<bool()>& done)
{
    // The deadline keeps a device that never calls back from hanging the test; the caller then
    // sees false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST(SdlAudioDevice, NoCallbackAfterStopReturnsOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(44100.0, 256)) << device.GetError();
    CycleWatch watch;
    device.Attach(&watch);
    for (int round = 0; round < 1000; ++round)
    {
        // Cleared before Start and set only once Stop has returned, so cycles that run while Stop
        // is still working are not counted as late.
        watch.mStopped = false;
        ASSERT_TRUE(device.Start());
        // Now and then wait for a cycle, so that stops also land while cycles run.
        if (round % 100 == 0)
        {
            const int before = watch.mCycles.load();
            ASSERT_TRUE(WaitFor([&] { return watch.mCycles.load() > before; }));
        }
        device.Stop();
        watch.mStopped = true;
    }
    // Leaves time for a stray callback to show itself: 256 frames at 44100 Hz last about 5.8 ms,
    // so several would fit.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(watch.mLate.load(), 0);
    // Ten of the 1000 rounds wait for a new cycle, which guarantees at least 10 and shows that the
    // device did render.
    EXPECT_GE(watch.mCycles.load(), 10);
    EXPECT_FALSE(device.IsRunning());
    device.Detach(&watch);
}

TEST(SdlAudioDevice, TheDiskDriverWritesOneSecondOfTheMix)
{
    VaskTest::TempDir dir;
    const std::string file = dir / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // Cuts the disk driver's wait between buffers to 1 ms, so the second of audio need not take a
    // second to write.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    uint64_t frames = 0;
    {
        SdlAudioDevice device;
        ASSERT_TRUE(device.Open(44100.0, 1024)) << device.GetError();
        AudioMixer mixer(device.GetSampleRate(), device.GetMaxFrames());
        VaskTest::ToneSource tone;
        tone.mSampleRate = device.GetSampleRate();
        mixer.SetRenderCallback(0, &VaskTest::ToneSource::Render, &tone);
        device.Attach(&mixer);
        device.Start();
        ASSERT_TRUE(WaitFor([&] { return device.GetFramesRendered() >= uint64_t(device.GetSampleRate()); }));
        device.Stop();
        // The mixer is declared after the device and so destroyed before it; detaching keeps the
        // device from holding a dangling pointer.
        device.Detach(&mixer);
        frames = device.GetFramesRendered();
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Stereo floats: the paused device writes silence before the start and after the stop;
    // between them lies every rendered frame of the mix, and it is not silent.
    ASSERT_TRUE(std::filesystem::exists(file));
    const size_t bytes = std::filesystem::file_size(file);
    // A stereo float frame takes 8 bytes. The file may be longer because of the silence around the
    // mix.
    ASSERT_GE(bytes, frames * 8);
    std::vector<float> samples(bytes / sizeof(float));
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), std::streamsize(bytes));
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    // Searches backwards; base() turns the reverse iterator into one just past the last non-zero
    // sample, ready to be the end of a range.
    const auto last =
        std::find_if(samples.rbegin(), samples.rend(), [](float s) { return s != 0.0f; }).base();
    ASSERT_LT(first, last);
    const std::vector<float> mix(first, last);
    EXPECT_GE(frames, 44100u);
    // The tone's first frame is 0.
    EXPECT_NEAR(double(mix.size()) / 2.0, double(frames), 1.0);
    // A sine of amplitude 0.5 has an RMS of about 0.354; long gaps inside the mix would pull it
    // lower.
    EXPECT_NEAR(VaskTest::Rms(mix), 0.5 / std::sqrt(2.0), 0.01);
}
