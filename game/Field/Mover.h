#pragma once

#include "framework/core/SmartPtr.h"
#include "game/Field/EditValObj.h"

#include <string>

namespace Vask
{

class DataSync;
class Graphics;

// The movement path of a field object: for a number of update steps it computes a position
// around a base point and an angle. Shared by reference among the objects that ride it; every
// computation is a function of the step count the caller passes.
//
// Path types (negative runs the path backwards): 1 vertical and 2 horizontal oscillation,
// 3 circle or ellipse, 4 and 5 figure eights, 6 and 7 arcs, 8 fixed turn or spin on the spot,
// 9 swing on the spot, 10 no motion, 11 and 12 vertical and horizontal saw-tooth slides,
// 13 ellipse facing along its tangent, 14 swing along an ellipse, 15 a curve of several lobes.
class Mover : public EditValObj
{
  public:
    Mover();
    ~Mover() override;

    void InitDefaults();

    // Moves the base point (and the computed position with it) to (x, y).
    void SetPos(float x, float y);
    void Translate(float dx, float dy);

    // The fraction of the path reached after cnt steps, pauses applied.
    float GetMovePos(int cnt) const;
    // Computes mCurX, mCurY and mAngle for cnt steps plus subStep of a step.
    void CalcPos(int cnt, float subStep);
    // Steps from cnt until the path next reaches the phase fraction (0 to 1).
    int GetTimeTillPhase(int cnt, float fraction) const;
    // The path as a closed polyline of 10 segments.
    void DrawMovement(Graphics* g);

    void SyncState(DataSync& sync);

    bool EditGetSetValHook(const std::string& key, bool set) override;

    int mType = 0;
    int mOffset = 0;
    int mRadius = 0;
    int mTime = 200;
    float mPhase = 0;
    float mMoveRotation = 0;
    int mRadius2 = 0;
    int mPause1 = 0;
    int mPhase1 = 0;
    int mPause2 = 0;
    int mPhase2 = 0;
    float mMaxAngle = 0;
    float mPostDelayPhase = 0;
    float mRotation = 0;
    SmartPtr<Mover> mParentMover;
    float mParentLastX = 0;
    float mParentLastY = 0;
    float mCurX = 0;
    float mCurY = 0;
    float mOrigX = 0;
    float mOrigY = 0;
    float mAngle = 0;
};

} // namespace Vask
