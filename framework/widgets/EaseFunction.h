#pragma once

namespace Vask
{

// A speed profile mapping a fraction of time (0..1) onto a fraction of distance (0..1): the speed
// ramps linearly from the start speed to a cruise speed by mAccelEnd, holds it until mDecelStart,
// then ramps to the end speed at t = 1; the cruise speed makes the distance at 1 exactly 1.
class EaseFunction
{
  public:
    // Linear.
    EaseFunction();
    EaseFunction(float startSpeed, float endSpeed, float accelEnd, float decelStart);

    // Callers keep 0 <= accelEnd <= decelStart <= 1.
    void setup(float startSpeed, float endSpeed, float accelEnd, float decelStart);
    // The eased distance at t; t outside 0..1 is not clamped.
    float operator()(float t) const;

    float mStartSpeed;
    float mEndSpeed;
    float mAccelEnd;
    float mDecelStart;
    float mCruiseSpeed;
    float mAccel; // half the rate of change of speed in the first ramp
    float mDecel; // half the rate of change of speed in the last ramp
    float mAccelEndPos;
    float mDecelStartPos;
};

extern const EaseFunction EaseNone;  // t
extern const EaseFunction EaseIn;    // t squared
extern const EaseFunction EaseOut;   // 2t - t squared
extern const EaseFunction EaseInOut; // slow at both ends

} // namespace Vask
