#include "platform/audio/PeakLimiter.h"

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/ManualAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Vask::PeakLimiter;
using VaskTest::Channel;
using VaskTest::RisingZeroCrossings;
using VaskTest::Rms;

namespace
{

constexpr double kRate = 48000.0;
const float kCeiling = std::pow(10.0f, -1.0f / 20.0f);

// A stereo tone of `seconds`, the same on both channels.
std::vector<float> Tone(double frequency, double amplitude, double seconds)
{
    std::vector<float> out;
    const int frames = int(seconds * kRate);
    for (int i = 0; i < frames; ++i)
    {
        const float v = float(amplitude * std::sin(2.0 * M_PI * frequency * i / kRate));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Runs the samples through the limiter in cycles of 512 frames, as a device pulls them.
std::vector<float> Limit(PeakLimiter& limiter, std::vector<float> samples)
{
    const uint32_t frames = uint32_t(samples.size() / 2);
    for (uint32_t done = 0; done < frames; done += 512)
        limiter.Process(samples.data() + size_t(done) * 2, std::min(512u, frames - done));
    return samples;
}

std::vector<float> Slice(const std::vector<float>& samples, double from, double to)
{
    return {samples.begin() + ptrdiff_t(from * kRate) * 2, samples.begin() + ptrdiff_t(to * kRate) * 2};
}

// A mix bus that adds a tone of fixed amplitude.
struct LoudSource : Vask::AudioRenderSource
{
    double mFrequency;
    double mAmplitude;
    uint64_t mFrame = 0;
    LoudSource(double frequency, double amplitude) : mFrequency(frequency), mAmplitude(amplitude) {}
    void RenderInto(float* mix, uint32_t frames) override
    {
        for (uint32_t i = 0; i < frames; ++i, ++mFrame)
        {
            const float v = float(mAmplitude * std::sin(2.0 * M_PI * mFrequency * double(mFrame) / kRate));
            mix[i * 2] += v;
            mix[i * 2 + 1] += v;
        }
    }
};

} // namespace

TEST(PeakLimiterTest, SignalsBelowTheCeilingPassUnchanged)
{
    PeakLimiter limiter(kRate);
    const std::vector<float> quiet = Tone(440.0, 0.85, 0.5);
    EXPECT_EQ(Limit(limiter, quiet), quiet);
    EXPECT_EQ(limiter.GetGain(), 1.0f);
}

// A run of loud notes, each higher than the last and as loud as several peg hits at once: no
// sample passes the ceiling, every note keeps its pitch, and the notes stay about as loud as one
// another.
TEST(PeakLimiterTest, ARunOfLoudRisingNotesStaysUnderTheCeilingAndKeepsItsPitch)
{
    struct Note
    {
        double frequency;
        double amplitude;
    };
    const std::vector<Note> run = {{440.0, 1.2}, {494.0, 1.6}, {554.0, 2.0}, {587.0, 1.4}, {659.0, 2.4}};
    std::vector<float> input;
    for (const Note& note : run)
    {
        const std::vector<float> tone = Tone(note.frequency, note.amplitude, 0.25);
        input.insert(input.end(), tone.begin(), tone.end());
    }
    PeakLimiter limiter(kRate);
    const std::vector<float> output = Limit(limiter, input);
    EXPECT_LE(Peak(output), kCeiling);

    for (size_t i = 0; i < run.size(); ++i)
    {
        // The note's later part, once the gain has settled for it.
        const std::vector<float> in = Channel(Slice(input, i * 0.25 + 0.05, (i + 1) * 0.25), 0);
        const std::vector<float> out = Channel(Slice(output, i * 0.25 + 0.05, (i + 1) * 0.25), 0);
        EXPECT_EQ(RisingZeroCrossings(out), RisingZeroCrossings(in)) << run[i].frequency;
        // Limited, each note stands near the ceiling: a full-scale sine's RMS is 0.707.
        EXPECT_GT(Rms(out), 0.6 * kCeiling) << run[i].frequency;
        EXPECT_LE(Rms(out), 0.71 * kCeiling) << run[i].frequency;
    }
}

TEST(PeakLimiterTest, GainRecoversAfterALoudBurst)
{
    std::vector<float> input = Tone(300.0, 3.0, 0.1);
    const std::vector<float> quiet = Tone(300.0, 0.3, 1.0);
    input.insert(input.end(), quiet.begin(), quiet.end());
    PeakLimiter limiter(kRate);
    const std::vector<float> output = Limit(limiter, input);

    EXPECT_LE(Peak(output), kCeiling);
    // Just after the burst the quiet tone is still held down; half a second later it is whole.
    EXPECT_LT(Peak(Slice(output, 0.1, 0.11)), 0.3f * 0.5f);
    const std::vector<float> later = Slice(output, 0.6, 1.1);
    const std::vector<float> expected = Slice(input, 0.6, 1.1);
    for (size_t i = 0; i < later.size(); ++i)
        ASSERT_NEAR(later[i], expected[i], 1e-3f) << i;
}

// The device limits the sum of its sources, not each alone.
TEST(PeakLimiterTest, OutputDeviceLimitsTheSumOfItsSources)
{
    Vask::ManualAudioDevice device(kRate, 512);
    LoudSource low(220.0, 0.7), high(330.0, 0.7);
    device.Attach(&low);
    device.Attach(&high);
    device.SetCapture(true);
    for (int i = 0; i < 40; ++i)
        device.RenderCycle(512);
    const std::vector<float>& out = device.GetCapture();
    EXPECT_LE(Peak(out), kCeiling);
    EXPECT_GT(Peak(out), 0.95f * kCeiling);
}
