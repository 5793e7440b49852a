#include "framework/app/AppResourceLoader.h"
#include "framework/app/AppServices.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/CoreAudioSoundInstance.h"
#include "framework/audio/CoreAudioSoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

// The shell's wiring with the audio output on: the bundle's sounds load through the application's
// resource loader and play on the SDL device (its silent driver, as in a headless run).
TEST(BundleSoundPlayback, BundleSoundsPlayOnTheSdlDevice)
{
#ifdef VASK_BUNDLE_DIR
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Vask::VaskAppBase app;
    Vask::AppServices::Options options;
    options.renderer = false;
    options.audioDevice = true;
    Vask::AppServices::Install(&app, options);
    auto* sounds = dynamic_cast<Vask::CoreAudioSoundManager*>(app.mSoundManager);
    ASSERT_NE(sounds, nullptr);
    sounds->Enable(true);
    ASSERT_TRUE(sounds->Initialized());

    Vask::AppResourceLoader loader(&app);
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VASK_BUNDLE_DIR) + "/sounds"))
    {
        const int id = loader.GetFreeSoundId();
        ASSERT_TRUE(loader.LoadSound(id, entry.path().string())) << entry.path();
        ++loaded;
    }
    ASSERT_GT(loaded, 50);
    EXPECT_EQ(sounds->GetNumSounds(), loaded);

    // One held voice of each of the first sounds; the render thread plays them to their end.
    std::vector<Vask::SoundInstance*> voices;
    for (unsigned int id = 0; id < 8; ++id)
    {
        voices.push_back(sounds->GetSoundInstance(id));
        ASSERT_NE(voices.back(), nullptr);
        ASSERT_TRUE(voices.back()->Play(false, false));
    }
    app.PlaySample(9);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto anyPlaying = [&voices]
    {
        for (Vask::SoundInstance* voice : voices)
            if (voice->IsPlaying())
                return true;
        return false;
    };
    while (anyPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(anyPlaying());
    for (Vask::SoundInstance* voice : voices)
    {
        EXPECT_TRUE(voice->IsDormant());
        voice->Release();
    }
    sounds->Enable(false);
    EXPECT_EQ(sounds->GetDetachedVoiceCount(), 0u);
#else
    GTEST_SKIP() << "the build writes no bundle";
#endif
}
