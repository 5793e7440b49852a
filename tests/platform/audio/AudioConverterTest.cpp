/*
 * Exercises AudioConverter as a pull-style converter: Fill asks a callback for 16-bit packets and
 * writes float frames. MemorySource::Proc plays that callback, handing out pointers into its own
 * sample vector and moving a position that persists between calls. The tests cover upsampling with
 * mono spread to stereo, a fill that outlasts one callback answer, equality of one long fill with
 * many short ones, and refusal of unsupported formats. Init has to succeed before a Fill can
 * deliver frames.
 */
#include "platform/audio/AudioConverter.h"

#include "platform/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Vask::AudioConverter;
using Vask::AudioFormat;

namespace
{

// In-memory 16-bit packets handed to the converter, wrapping to the start when looping.
struct MemorySource
{
    std::vector<short> mSamples;
    uint32_t mChannels = 1;
    uint32_t mPosition = 0;
    bool mLooping = false;
    // Caps the packets given per call, so a test can force the converter to come back for more
    // within a single fill.
    uint32_t mMaxPerCall = 0x7FFFFFFF;
    int mCalls = 0;

    static int32_t Proc(void* context, uint32_t* ioPackets, const void** data)
    {
        MemorySource* s = static_cast<MemorySource*>(context);
        ++s->mCalls;
        const uint32_t total = uint32_t(s->mSamples.size()) / s->mChannels;
        // Gives the smallest of the request, what is left before the end, and the cap. At the end
        // of a source that does not loop this is 0 packets with status 0, which tells the
        // converter that the input is finished.
        const uint32_t n = std::min({*ioPackets, total - s->mPosition, s->mMaxPerCall});
        *data = s->mSamples.data() + s->mPosition * s->mChannels;
        *ioPackets = n;
        s->mPosition += n;
        // Wrapping happens after the packets are counted, so one answer never spans the end: a
        // request for 256 against 100 samples gets 100, and the rest needs further calls.
        if (s->mPosition == total && s->mLooping)
            s->mPosition = 0;
        return 0;
    }
};

std::vector<short> Ramp(int frames)
{
    std::vector<short> out(frames);
    for (int i = 0; i < frames; ++i)
        out[i] = short(i * 10);
    return out;
}

} // namespace

TEST(AudioConverter, ResamplesA22050MonoSourceKeepingItsPitch)
{
    MemorySource source{VaskTest::ToneSamples(440.0, 22050, 22050)};
    AudioConverter converter;
    ASSERT_TRUE(converter.Init(AudioFormat::Int16(22050, 1), AudioFormat::Float32(44100, 2)));
    std::vector<float> out(44100 * 2);
    uint32_t frames = 44100;
    EXPECT_EQ(converter.Fill(&MemorySource::Proc, &source, &frames, out.data()), 0);
    // The last input frame has no successor to interpolate towards.
    EXPECT_GE(frames, 44098u);
    out.resize(frames * 2);
    EXPECT_NEAR(VaskTest::RisingZeroCrossings(VaskTest::Channel(out, 0)), 440, 1);
    EXPECT_EQ(VaskTest::Channel(out, 0), VaskTest::Channel(out, 1));
    // Every second output frame lies half-way between two input frames.
    EXPECT_FLOAT_EQ(out[2], 0.5f * (source.mSamples[0] + source.mSamples[1]) / 32768.0f);
}

TEST(AudioConverter, AFillCrossingTheEndOfTheInputAsksAgainWithinTheFill)
{
    MemorySource source{Ramp(100)};
    source.mLooping = true;
    AudioConverter converter;
    ASSERT_TRUE(converter.Init(AudioFormat::Int16(44100, 1), AudioFormat::Float32(44100, 1)));
    std::vector<float> out(256);
    uint32_t frames = 256;
    converter.Fill(&MemorySource::Proc, &source, &frames, out.data());
    ASSERT_EQ(frames, 256u);
    // 256 frames from a 100-frame loop take at least 100 + 100 + 56, hence three calls.
    EXPECT_GE(source.mCalls, 3);
    for (uint32_t i = 0; i < frames; ++i)
        ASSERT_FLOAT_EQ(out[i], float((i % 100) * 10) / 32768.0f) << i;
}

TEST(AudioConverter, KeepsItsStateAcrossFills)
{
    const std::vector<short> ramp = Ramp(300);
    MemorySource whole{ramp};
    MemorySource pieces{ramp};
    // 7 packets per call does not divide evenly into fills of 13 output frames, so input runs out
    // mid-fill and leftovers must carry over to the next one.
    pieces.mMaxPerCall = 7;
    AudioConverter a;
    AudioConverter b;
    const AudioFormat in = AudioFormat::Int16(22050, 1);
    const AudioFormat out = AudioFormat::Float32(48000, 2);
    ASSERT_TRUE(a.Init(in, out));
    ASSERT_TRUE(b.Init(in, out));
    std::vector<float> one(1200);
    // 600 frames at 48000 Hz use about 276 input frames at 22050 Hz, so the 300-frame ramp does
    // not run dry here. The 100 short fills ask for 1300 frames and do reach its end, which is why
    // only the n frames delivered are kept and the surplus is trimmed before comparing.
    uint32_t frames = 600;
    a.Fill(&MemorySource::Proc, &whole, &frames, one.data());
    one.resize(frames * 2);
    std::vector<float> many;
    for (int i = 0; i < 100; ++i)
    {
        std::vector<float> piece(26);
        uint32_t n = 13;
        b.Fill(&MemorySource::Proc, &pieces, &n, piece.data());
        many.insert(many.end(), piece.begin(), piece.begin() + n * 2);
    }
    ASSERT_GE(many.size(), one.size());
    many.resize(one.size());
    EXPECT_EQ(one, many);
}

TEST(AudioConverter, RefusesFormatsItCannotRead)
{
    AudioConverter converter;
    AudioFormat variable = AudioFormat::Int16(44100, 1);
    variable.mBytesPerPacket = 0;
    AudioFormat unknown;
    struct Case
    {
        AudioFormat in;
        AudioFormat out;
    };
    for (const Case& c :
         {Case{variable, AudioFormat::Float32(44100, 2)}, Case{unknown, AudioFormat::Float32(44100, 2)},
          Case{AudioFormat::Int16(44100, 1), AudioFormat::Int16(44100, 2)},
          Case{AudioFormat::Int16(44100, 1), AudioFormat::Float32(44100, 6)}})
    {
        EXPECT_FALSE(converter.Init(c.in, c.out)) << c.in.Describe() << " -> " << c.out.Describe();
        uint32_t frames = 10;
        float out[20];
        // The context is null and Proc dereferences it, so a refused converter must return its
        // error without calling the callback, and must report zero frames.
        EXPECT_NE(converter.Fill(&MemorySource::Proc, nullptr, &frames, out), 0);
        EXPECT_EQ(frames, 0u);
    }
}
