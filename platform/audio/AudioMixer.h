#pragma once

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioRenderSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Vask
{

// A software mixer of 32 input buses into one stereo output. Each bus pulls interleaved stereo
// float frames (GetBusFormat) from its render callback and has a gain in decibels (-120 and
// below is silence), an azimuth in degrees (-90 left, 0 centre, +90 right, behind folds to the
// front) and a playback rate (varispeed by linear interpolation, 0.25 to 2). Callbacks and
// parameters may be changed from any thread, also from the render notifications; render
// notifications are registered before the mixer first renders. Render never allocates.
class AudioMixer : public AudioRenderSource
{
  public:
    static constexpr int kBusCount = 32;
    static constexpr uint32_t kPreRender = 4;        // action flag of the notification before a cycle
    static constexpr uint32_t kPostRender = 8;       // after a cycle
    static constexpr uint32_t kOutputIsSilence = 16; // set by a bus callback that produced nothing
    static constexpr float kSilenceDb = -120.0f;
    static constexpr float kMinRate = 0.25f;
    static constexpr float kMaxRate = 2.0f;

    // Fills `frames` frames at `out`; answers 0 or an error status (the bus then plays silence).
    using RenderCallback = int32_t (*)(void* context, uint32_t* actionFlags, uint32_t frames, float* out);
    using RenderNotify = void (*)(void* context, uint32_t actionFlags, uint32_t frames);

    // Frames per cycle up to maxFrames.
    explicit AudioMixer(double sampleRate, uint32_t maxFrames = 4096);

    AudioFormat GetBusFormat() const { return AudioFormat::Float32(mSampleRate, 2); }
    double GetSampleRate() const { return mSampleRate; }
    uint32_t GetMaxFrames() const { return mMaxFrames; }

    // A null callback detaches the bus. False for a bad bus.
    bool SetRenderCallback(int bus, RenderCallback callback, void* context);
    bool IsAttached(int bus) const;
    bool SetGain(int bus, float decibels);
    bool SetAzimuth(int bus, float degrees);
    bool SetRate(int bus, float rate);
    float GetGain(int bus) const;
    float GetAzimuth(int bus) const;
    float GetRate(int bus) const;

    void SetMasterVolume(float volume) { mMasterVolume.store(volume); }
    float GetMasterVolume() const { return mMasterVolume.load(); }

    // Called with kPreRender before and kPostRender after every cycle. False when full.
    bool AddRenderNotify(RenderNotify notify, void* context);

    // Writes `frames` mixed stereo frames (at most GetMaxFrames) to out.
    void Render(float* out, uint32_t frames);
    void RenderInto(float* mix, uint32_t frames) override;

  private:
    struct Bus
    {
        std::atomic<RenderCallback> mCallback{nullptr};
        std::atomic<void*> mContext{nullptr};
        std::atomic<float> mGain{0.0f};
        std::atomic<float> mAzimuth{0.0f};
        std::atomic<float> mRate{1.0f};
        std::vector<float> mFrames; // pulled stereo frames not yet played
        uint32_t mAvailable = 0;
        double mPosition = 0.0; // read position within mFrames
    };
    struct Notify
    {
        RenderNotify mNotify = nullptr;
        void* mContext = nullptr;
    };

    void MixBus(Bus& bus, float* out, uint32_t frames);
    void Notifications(uint32_t flags, uint32_t frames);

    double mSampleRate;
    uint32_t mMaxFrames;
    std::array<Bus, kBusCount> mBuses;
    std::atomic<float> mMasterVolume{1.0f};
    std::vector<float> mScaled; // the buses' sum before the master volume
    std::array<Notify, 4> mNotifies;
    int mNotifyCount = 0;
};

} // namespace Vask
