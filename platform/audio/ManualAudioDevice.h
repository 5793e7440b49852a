#pragma once

#include "platform/audio/AudioDevice.h"

#include <vector>

namespace Vask
{

// An output device without a thread, for tests: each RenderCycle renders one cycle on the
// calling thread, and PumpQueue delivers the notifications that cycles have queued.
class ManualAudioDevice : public AudioDevice
{
  public:
    explicit ManualAudioDevice(double sampleRate = 44100.0, uint32_t maxFrames = 4096);

    bool IsRunning() const override { return mRunning; }
    // A stopped device renders nothing (RenderCycle answers silence, sources are not pulled).
    void SetRunning(bool running) { mRunning = running; }

    // Renders `frames` frames; answers them as interleaved stereo floats, valid until the next
    // cycle. With capture on they are also appended to GetCapture().
    const std::vector<float>& RenderCycle(uint32_t frames);
    // Delivers the queued notifications on this thread; false when there were none.
    bool PumpQueue() { return DeliverRequested(); }

    void SetCapture(bool capture) { mCapturing = capture; }
    std::vector<float>& GetCapture() { return mCapture; }

  private:
    bool mRunning = true;
    bool mCapturing = false;
    std::vector<float> mCycle;
    std::vector<float> mCapture;
};

} // namespace Vask
