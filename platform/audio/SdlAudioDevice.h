#pragma once

#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Vask
{

// The output device on SDL2's audio: stereo float frames pulled by SDL's audio thread, which
// is the render thread; notifications run on a thread of the device's own. The driver is
// SDL's choice, or $SDL_AUDIODRIVER ("dummy" without a sound card, "disk" to write a file).
class SdlAudioDevice : public AudioDevice
{
  public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    // Opens the default output, paused; false with GetError() set when it cannot.
    bool Open(double sampleRate = 44100.0, uint32_t bufferFrames = 1024);
    void Close();
    bool IsOpen() const { return mDevice != 0; }

    // Starts pulling cycles. After Stop returns, no render callback is running or will run
    // until the next Start.
    bool Start();
    void Stop();
    bool IsRunning() const override { return mRunning.load(); }

    // Frames rendered since the device was opened.
    uint64_t GetFramesRendered() const { return mFramesRendered.load(); }
    const std::string& GetError() const { return mError; }

  private:
    static void AudioCallback(void* userData, unsigned char* stream, int length);
    void WakeNotifier() override;
    void NotifierLoop();

    uint32_t mDevice = 0;
    bool mSubsystem = false;
    std::atomic<bool> mRunning{false};
    std::atomic<uint64_t> mFramesRendered{0};
    std::string mError;

    std::thread mNotifier;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    bool mWoken = false;
    bool mQuit = false;
};

} // namespace Vask
