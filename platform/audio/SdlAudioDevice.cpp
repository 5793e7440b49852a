#include "platform/audio/SdlAudioDevice.h"

#include "platform/ThreadSignalStack.h"

#include <SDL.h>

#include <algorithm>
#include <dlfcn.h>

namespace Vask
{

namespace
{

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes each step of a failed device search to stderr itself; the failure reaches the
// caller through GetError as one line. SDL loads the same library later and keeps the handler.
void SilenceAlsaMessages()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr)
        return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
        setHandler(&IgnoreAlsaMessage);
    // The library stays loaded: the handler must outlive every later use of it.
}

} // namespace

SdlAudioDevice::SdlAudioDevice() : AudioDevice(44100.0, 4096) {}

SdlAudioDevice::~SdlAudioDevice()
{
    Close();
}

bool SdlAudioDevice::Open(double sampleRate, uint32_t bufferFrames)
{
    Close();
    static const bool silenced = (SilenceAlsaMessages(), true);
    (void)silenced;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        mError = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    mSubsystem = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = int(sampleRate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(std::clamp<uint32_t>(bufferFrames, 64, 8192));
    want.callback = &SdlAudioDevice::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the driver plays.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0)
    {
        mError = std::string("SDL audio device: ") + SDL_GetError();
        Close();
        return false;
    }
    SetFormat(double(have.freq), std::max<uint32_t>(have.samples, 4096));
    mQuit = false;
    mNotifier = std::thread(&SdlAudioDevice::NotifierLoop, this);
    return true;
}

void SdlAudioDevice::Close()
{
    Stop();
    if (mNotifier.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(mWakeMutex);
            mQuit = true;
        }
        mWake.notify_all();
        mNotifier.join();
    }
    if (mDevice != 0)
        SDL_CloseAudioDevice(mDevice);
    mDevice = 0;
    if (mSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mSubsystem = false;
}

bool SdlAudioDevice::Start()
{
    if (mDevice == 0)
        return false;
    mRunning.store(true);
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlAudioDevice::Stop()
{
    if (mDevice == 0)
        return;
    SDL_PauseAudioDevice(mDevice, 1);
    // The callback runs under the device lock: once we hold it, no cycle is in progress, and a
    // paused device starts none.
    SDL_LockAudioDevice(mDevice);
    mRunning.store(false);
    SDL_UnlockAudioDevice(mDevice);
}

void SdlAudioDevice::AudioCallback(void* userData, unsigned char* stream, int length)
{
    SdlAudioDevice* device = static_cast<SdlAudioDevice*>(userData);
    const uint32_t frames = uint32_t(length) / (2 * sizeof(float));
    device->Pull(reinterpret_cast<float*>(stream), frames);
    device->mFramesRendered.fetch_add(frames);
}

void SdlAudioDevice::WakeNotifier()
{
    {
        std::lock_guard<std::mutex> lock(mWakeMutex);
        mWoken = true;
    }
    mWake.notify_one();
}

void SdlAudioDevice::NotifierLoop()
{
    const ThreadSignalStack signalStack;
    std::unique_lock<std::mutex> lock(mWakeMutex);
    while (!mQuit)
    {
        mWake.wait(lock, [this] { return mWoken || mQuit; });
        mWoken = false;
        lock.unlock();
        DeliverRequested();
        lock.lock();
    }
}

} // namespace Vask
