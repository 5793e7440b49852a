#pragma once

namespace Vask
{

// The gain ramp of a music player, stepped once per update (100 a second): where a fade ends and
// how much the gain changes per update.
class MusicFade
{
  public:
    enum class Action
    {
        kNone,  // no fade runs
        kApply, // the gain moves to the answered value
        kStop,  // a fade-out would pass below its target: the track stops
    };

    // Aims the fade from gain at target over seconds; false when there is no time to fade, so
    // the caller sets the target at once.
    bool Aim(double gain, double target, double seconds);
    // One update from gain; *next gets the new gain when the answer is kApply.
    Action Advance(double gain, double* next);

    double GetStep() const { return mStep; }
    double GetTarget() const { return mTarget; }

  private:
    double mStep = 0.0; // per update; 0 when no fade runs
    double mTarget = 0.0;
};

} // namespace Vask
