#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace VaskTest
{

// A sine tone as a mixer bus callback: interleaved stereo floats, the same on both channels.
struct ToneSource
{
    double mFrequency = 440.0;
    double mSampleRate = 44100.0;
    float mAmplitude = 0.5f;
    uint64_t mFrame = 0;
    int mCalls = 0;

    static int32_t Render(void* context, uint32_t*, uint32_t frames, float* out)
    {
        ToneSource* tone = static_cast<ToneSource*>(context);
        ++tone->mCalls;
        for (uint32_t i = 0; i < frames; ++i, ++tone->mFrame)
        {
            const float v =
                tone->mAmplitude *
                float(std::sin(2.0 * M_PI * tone->mFrequency * double(tone->mFrame) / tone->mSampleRate));
            out[i * 2] = v;
            out[i * 2 + 1] = v;
        }
        return 0;
    }
};

// One channel (0 left, 1 right) of interleaved stereo frames.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel)
{
    std::vector<float> out;
    for (size_t i = channel; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

inline double Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// Sign changes from negative to non-negative.
inline int RisingZeroCrossings(const std::vector<float>& samples)
{
    int count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            ++count;
    return count;
}

// A chunk written into a CAF file before its audio ("kuki", "pakt").
struct FileChunk
{
    std::string mId;
    std::vector<uint8_t> mData;
};

// Writes 16-bit PCM samples (interleaved when channels > 1) with libsndfile.
inline void WritePcm16(const std::string& path, int format, int sampleRate, int channels,
                       const std::vector<short>& samples, const std::vector<FileChunk>& chunks = {})
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    for (const FileChunk& chunk : chunks)
    {
        SF_CHUNK_INFO c{};
        snprintf(c.id, sizeof(c.id), "%s", chunk.mId.c_str());
        c.id_size = unsigned(chunk.mId.size());
        std::vector<uint8_t> data = chunk.mData;
        c.data = data.data();
        c.datalen = unsigned(data.size());
        sf_set_chunk(file, &c);
    }
    sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
}

// A packet table chunk: packets, valid frames, priming and remainder frames, big-endian.
inline FileChunk PacketTableChunk(int64_t packets, int64_t validFrames, int32_t priming, int32_t remainder)
{
    FileChunk chunk{"pakt", {}};
    auto put = [&chunk](uint64_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            chunk.mData.push_back(uint8_t(value >> (8 * i)));
    };
    put(uint64_t(packets), 8);
    put(uint64_t(validFrames), 8);
    put(uint32_t(priming), 4);
    put(uint32_t(remainder), 4);
    return chunk;
}

// A mono tone of 16-bit samples.
inline std::vector<short> ToneSamples(double frequency, int sampleRate, int frames, double amplitude = 0.5)
{
    std::vector<short> out(frames);
    for (int i = 0; i < frames; ++i)
        out[i] = short(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / sampleRate)));
    return out;
}

} // namespace VaskTest
