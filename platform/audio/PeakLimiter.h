#pragma once

#include <cstdint>

namespace Vask
{

// Keeps interleaved stereo frames at or below a ceiling. A frame louder than the ceiling drops
// the gain at once to what it needs; the gain holds a few milliseconds, then recovers toward
// unity over the release time. Frames below the ceiling at unity gain pass unchanged, and the
// gain is the same for both channels, so pitch and balance are kept. Never allocates.
class PeakLimiter
{
  public:
    static constexpr float kDefaultCeilingDb = -1.0f;
    static constexpr double kHoldSeconds = 0.005;
    static constexpr double kReleaseSeconds = 0.08; // time constant of the recovery

    explicit PeakLimiter(double sampleRate, float ceilingDb = kDefaultCeilingDb);

    // Limits `frames` stereo frames in place.
    void Process(float* samples, uint32_t frames);

    float GetCeiling() const { return mCeiling; }
    // The gain applied to the last frame (1 when nothing was limited).
    float GetGain() const { return mGain; }

  private:
    float mCeiling;       // linear
    float mRecovery;      // per-frame step of the gain toward 1 (exponential)
    uint32_t mHoldFrames; // frames the gain stays down after the last frame that needed it
    uint32_t mHeld = 0;   // frames left in the current hold
    float mGain = 1.0f;
};

} // namespace Vask
