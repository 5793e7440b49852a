/*
 * Turns a start speed, an end speed and two ramp times into a piecewise quadratic curve. setup
 * does the solving once, and each call then evaluates only the piece that t falls in.
 */
#include "framework/widgets/EaseFunction.h"

namespace Vask
{

const EaseFunction EaseNone(1.0f, 1.0f, 0.5f, 0.5f);
const EaseFunction EaseIn(0.0f, 1.0f, 1.0f, 1.0f);
const EaseFunction EaseOut(1.0f, 0.0f, 0.0f, 0.0f);
const EaseFunction EaseInOut(0.0f, 0.0f, 0.5f, 0.5f);

EaseFunction::EaseFunction()
{
    setup(1.0f, 1.0f, 0.5f, 0.5f);
}

EaseFunction::EaseFunction(float startSpeed, float endSpeed, float accelEnd, float decelStart)
{
    setup(startSpeed, endSpeed, accelEnd, decelStart);
}

void EaseFunction::setup(float startSpeed, float endSpeed, float accelEnd, float decelStart)
{
    mStartSpeed = startSpeed;
    mEndSpeed = endSpeed;
    mAccelEnd = accelEnd;
    mDecelStart = decelStart;
    // Solves ramp + cruise + ramp = 1, each ramp covering its duration times its average speed.
    // EaseInOut gives 2 / 1 = 2. With accelEnd <= decelStart the divisor is at least 1.
    mCruiseSpeed =
        (2.0f - accelEnd * startSpeed - (1.0f - decelStart) * endSpeed) / (decelStart - accelEnd + 1.0f);
    // A ramp of no length gets 0 instead of a division by zero.
    mAccel = accelEnd == 0.0f ? 0.0f : (mCruiseSpeed - startSpeed) / (2.0f * accelEnd);
    mDecel = decelStart == 1.0f ? 0.0f : (endSpeed - mCruiseSpeed) / (2.0f * (1.0f - decelStart));
    mAccelEndPos = accelEnd * (accelEnd * mAccel + startSpeed);
    mDecelStartPos = (decelStart - accelEnd) * mCruiseSpeed + mAccelEndPos;
}

float EaseFunction::operator()(float t) const
{
    if (t < mAccelEnd)
        return t * (t * mAccel + mStartSpeed);
    if (t < mDecelStart)
        return (t - mAccelEnd) * mCruiseSpeed + mAccelEndPos;
    // Counted from the ramp's start, so the curve joins the cruise without a jump.
    const float d = t - mDecelStart;
    return d * (d * mDecel + mCruiseSpeed) + mDecelStartPos;
}

} // namespace Vask
