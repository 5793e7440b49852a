#pragma once

#include "framework/audio/CoreAudioSoundInstance.h"
#include "framework/audio/CoreAudioSoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/ManualAudioDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VaskTest
{

// A sound manager on the manual device, enabled, with sounds written into a temporary folder.
struct SoundManagerFixture : ::testing::Test
{
    static constexpr double kRate = 44100.0;

    Vask::ManualAudioDevice mDevice{kRate, 4096};
    Vask::CoreAudioSoundManager mManager{&mDevice};
    TempDir mDir;

    SoundManagerFixture()
    {
        mManager.SetVolume(1.0);
        mManager.Enable(true);
    }

    // A mono 16-bit WAV file at the device's rate; answers its path.
    std::string WriteSound(const std::string& name, const std::vector<short>& samples)
    {
        const std::string path = mDir / name;
        WritePcm16(path, SF_FORMAT_WAV, int(kRate), 1, samples);
        return path;
    }
    // Samples 1, 2, 3, ...: every frame non-zero and telling its packet number.
    static std::vector<short> Ramp(int frames)
    {
        std::vector<short> out(frames);
        for (int i = 0; i < frames; ++i)
            out[i] = short(i + 1);
        return out;
    }
    // Loads a ramp of `frames` frames into slot id.
    void LoadRamp(unsigned int id, int frames)
    {
        ASSERT_TRUE(mManager.LoadSound(id, WriteSound("ramp" + std::to_string(id) + ".wav", Ramp(frames))));
    }
    Vask::CoreAudioSoundInstance* Voice(unsigned int id)
    {
        return static_cast<Vask::CoreAudioSoundInstance*>(mManager.GetSoundInstance(id));
    }
    // The left channel of one render cycle.
    std::vector<float> Cycle(uint32_t frames = 512) { return Channel(mDevice.RenderCycle(frames), 0); }
    static bool Silent(const std::vector<float>& samples)
    {
        for (float s : samples)
            if (s != 0.0f)
                return false;
        return true;
    }
};

} // namespace VaskTest
