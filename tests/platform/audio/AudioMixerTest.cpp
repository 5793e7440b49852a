/*
 * Drives AudioMixer directly, without a device: a test attaches a ToneSource callback to a
 * numbered bus, renders stereo cycles and measures the output by RMS level or zero crossings. The
 * mixer and tone persist between renders within a test, so settings and tone phase carry over, and
 * most checks compare against a reference taken before a setting changes. Gain, azimuth, rate,
 * master volume, detaching and render notifications are covered.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Vask::AudioMixer;
using VaskTest::Channel;
using VaskTest::Rms;
using VaskTest::ToneSource;

namespace
{

constexpr double kRate = 44100.0;

struct MixerFixture : ::testing::Test
{
    AudioMixer mMixer{kRate, 1024};
    ToneSource mTone;

    // Renders one second in cycles of 512 frames.
    std::vector<float> RenderSecond()
    {
        std::vector<float> out;
        // 1024 floats hold the 512 stereo frames of one cycle, below the mixer's limit of 1024
        // frames.
        std::vector<float> cycle(1024);
        // The division rounds down to 86 cycles, or 44032 frames, slightly less than a second. A
        // 440 Hz tone then gives about 439 crossings, which the tolerance of 1 allows.
        for (int i = 0; i < int(kRate) / 512; ++i)
        {
            mMixer.Render(cycle.data(), 512);
            out.insert(out.end(), cycle.begin(), cycle.end());
        }
        return out;
    }
};

} // namespace

TEST_F(MixerFixture, GainScalesByDecibelsAndMinus120IsSilence)
{
    mMixer.SetRenderCallback(5, &ToneSource::Render, &mTone);
    const double reference = Rms(Channel(RenderSecond(), 0));
    ASSERT_GT(reference, 0.1);

    struct Case
    {
        float decibels;
        double ratio;
    };
    // The ratio is 10^(dB / 20): -6.02 dB gives 0.5 and -20 dB gives 0.1. By that formula -120 dB
    // would still leave a trace of signal, so the exact zero checked below means the mixer treats
    // it as off.
    for (const Case& c : {Case{-6.02f, 0.5}, Case{-20.0f, 0.1}, Case{-120.0f, 0.0}, Case{-300.0f, 0.0}})
    {
        mMixer.SetGain(5, c.decibels);
        const double rms = Rms(Channel(RenderSecond(), 0));
        if (c.ratio == 0.0)
            EXPECT_EQ(rms, 0.0) << c.decibels;
        else
            EXPECT_NEAR(rms / reference, c.ratio, 0.002) << c.decibels;
    }
}

TEST_F(MixerFixture, AzimuthPlacesTheBusBetweenTheChannels)
{
    mMixer.SetRenderCallback(0, &ToneSource::Render, &mTone);
    const double full = Rms(Channel(RenderSecond(), 0));
    struct Case
    {
        float azimuth;
        double left;
        double right;
    };
    // The side facing the bus stays at full level and the other falls to 1 - |sin(azimuth)|: at 30
    // degrees the left is 1 - 0.5 = 0.5, at 90 it is 0, and at 180 both are full again.
    for (const Case& c : {Case{90.0f, 0.0, 1.0}, Case{-90.0f, 1.0, 0.0}, Case{0.0f, 1.0, 1.0},
                          Case{180.0f, 1.0, 1.0}, Case{30.0f, 0.5, 1.0}})
    {
        mMixer.SetAzimuth(0, c.azimuth);
        const std::vector<float> out = RenderSecond();
        for (int channel : {0, 1})
        {
            const double expected = channel == 0 ? c.left : c.right;
            const double rms = Rms(Channel(out, channel));
            if (expected == 0.0)
                EXPECT_EQ(rms, 0.0) << c.azimuth;
            else
                EXPECT_NEAR(rms / full, expected, 1e-3) << c.azimuth << " channel " << channel;
        }
    }
}

TEST_F(MixerFixture, HalfRateHalvesTheZeroCrossingsWithoutGaps)
{
    mMixer.SetRenderCallback(3, &ToneSource::Render, &mTone);
    const int normal = VaskTest::RisingZeroCrossings(Channel(RenderSecond(), 0));
    EXPECT_NEAR(normal, 440, 1);

    mMixer.SetRate(3, 0.5f);
    const std::vector<float> slow = Channel(RenderSecond(), 0);
    EXPECT_NEAR(VaskTest::RisingZeroCrossings(slow), 220, 1);
    // Interpolated, not held: neighbouring samples of a 220 Hz tone differ by little.
    float largestStep = 0.0f;
    for (size_t i = 1; i < slow.size(); ++i)
        largestStep = std::max(largestStep, std::abs(slow[i] - slow[i - 1]));
    // The steepest step of a sine is amplitude * 2 * pi * frequency / rate, here about 0.0157,
    // with 5% to spare. Repeating each input sample instead would give steps near 0.031, those of
    // the 440 Hz tone.
    EXPECT_LT(largestStep, 0.5f * 2.0f * float(M_PI) * 220.0f / float(kRate) * 1.05f);
}

TEST_F(MixerFixture, MasterVolumeAndDetachedBuses)
{
    // 31 is the highest bus this test finds accepted; 32 is refused below.
    mMixer.SetRenderCallback(31, &ToneSource::Render, &mTone);
    const double full = Rms(Channel(RenderSecond(), 1));
    mMixer.SetMasterVolume(0.25f);
    EXPECT_NEAR(Rms(Channel(RenderSecond(), 1)) / full, 0.25, 1e-4);

    mMixer.SetRenderCallback(31, nullptr, nullptr);
    // Silence alone would not show that the callback is left alone, so the call count must stand
    // still too.
    const int calls = mTone.mCalls;
    EXPECT_EQ(Rms(RenderSecond()), 0.0);
    EXPECT_EQ(mTone.mCalls, calls);
    EXPECT_FALSE(mMixer.IsAttached(31));
    EXPECT_FALSE(mMixer.SetRenderCallback(32, &ToneSource::Render, &mTone));
    EXPECT_FALSE(mMixer.SetGain(-1, 0.0f));
}

TEST_F(MixerFixture, OnePreAndOnePostRenderNotificationPerCycle)
{
    struct Log
    {
        std::vector<uint32_t> mFlags;
        // Lets the notification read the tone's call count at the moment it fires, which shows
        // whether the bus has rendered yet.
        ToneSource* mTone;
        std::vector<int> mToneCallsAtNotify;
    } log{{}, &mTone, {}};
    mMixer.AddRenderNotify(
        [](void* context, uint32_t flags, uint32_t)
        {
            Log* l = static_cast<Log*>(context);
            l->mFlags.push_back(flags);
            l->mToneCallsAtNotify.push_back(l->mTone->mCalls);
        },
        &log);
    mMixer.SetRenderCallback(7, &ToneSource::Render, &mTone);
    std::vector<float> out(2048);
    for (int i = 0; i < 3; ++i)
        mMixer.Render(out.data(), 1000);
    // Three renders with two notifications each; even entries are the pre-render ones and odd
    // entries the post-render ones.
    ASSERT_EQ(log.mFlags.size(), 6u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(log.mFlags[i * 2], AudioMixer::kPreRender);
        EXPECT_EQ(log.mFlags[i * 2 + 1], AudioMixer::kPostRender);
        // The buses render between the two.
        EXPECT_EQ(log.mToneCallsAtNotify[i * 2 + 1], log.mToneCallsAtNotify[i * 2] + 1);
    }
}
