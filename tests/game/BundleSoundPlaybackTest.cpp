#include "framework/app/AppResourceLoader.h"
#include "framework/app/AppServices.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/CoreAudioMusicInterface.h"
#include "framework/audio/CoreAudioSoundInstance.h"
#include "framework/audio/CoreAudioSoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

// The shell's wiring with the audio output on: the bundle's sounds load through the application's
// resource loader and play on the SDL device (its silent driver, as in a headless run), and so
// does a music track.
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
    // A voice that has played to its end stops playing at once but becomes dormant only at the
    // render thread's next maintenance: wait for both.
    auto allDone = [&voices]
    {
        for (Vask::SoundInstance* voice : voices)
            if (voice->IsPlaying() || !voice->IsDormant())
                return false;
        return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (Vask::SoundInstance* voice : voices)
    {
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_TRUE(voice->IsDormant());
        voice->Release();
    }
    sounds->Enable(false);
    EXPECT_EQ(sounds->GetDetachedVoiceCount(), 0u);

    // The streamed music plays a bundle track; the queue reports its start and stop from the
    // device's notification thread.
    auto* music = dynamic_cast<Vask::CoreAudioMusicInterface*>(app.mMusicInterface);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->LoadMusic(0, std::string(VASK_BUNDLE_DIR) + "/music/01.caf"));
    music->Enable(true);
    music->SetVolume(1.0f);
    music->PlayMusic(0);
    auto waitFor = [](const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    EXPECT_TRUE(waitFor([music] { return music->IsQueueRunning(); }));
    music->StopMusic(0.0f);
    EXPECT_TRUE(waitFor([music] { return !music->IsQueueRunning(); }));
    EXPECT_FALSE(music->IsPlaying(0));
    music->Enable(false);
#else
    GTEST_SKIP() << "the build writes no bundle";
#endif
}
