#pragma once

#include "game/Field/LevelFile.h"

namespace Vask
{

// Fires shots from the launcher across its whole aiming range through the real collision
// world and counts the pegs any shot touches. Pegs stay in place during a shot (the rules
// remove hit pegs only after it), and the field's paths keep running from shot to shot.
struct ShotCoverage
{
    int mShots = 0;
    int mPegs = 0;
    int mTouched = 0;
    double Fraction() const { return mPegs > 0 ? static_cast<double>(mTouched) / mPegs : 1.0; }
};

struct ShotPlan
{
    float mFirstDegrees = 173.5f; // the aimable range runs down through straight down
    float mLastDegrees = 366.5f;
    float mStepDegrees = 0.5f;
    float mSpeed = 4.0f;   // launch speed in units a step
    float mMuzzle = 96.0f; // pivot to muzzle with the default ball
    float mPivotX = 325, mPivotY = 30;
    int mMaxSteps = 3000; // a ball resting on a ledge ends its shot here
    float mFieldHeight = 560;
};

// The objects are the base file's and the level's, in board order; they are moved along
// their paths by the run.
ShotCoverage RunShots(const LevelFile::ObjectList& objects, const ShotPlan& plan = ShotPlan());

} // namespace Vask
