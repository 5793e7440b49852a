/*
 * Aims the gun, carries its loaded ball and fires it. SetAngle normally stores just a target;
 * Update then turns towards it in fixed steps, and CalcPoints rebuilds the outline and muzzle and
 * moves the loaded ball there. Code that changes mAngle therefore has to call CalcPoints
 * afterwards. UpdateCommon remembers the last angle at which the gun rested, which Fire may use
 * instead of the current one.
 */
#include "game/Field/Gun.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/TarnCommon.h"
#include "game/Field/FieldAngles.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RecordRanges.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

PhysObj* Gun::mTryFindCollisionRir = nullptr;

namespace
{

using FieldAngles::kPi;
using FieldAngles::kTwoPi;

// The signed shortest turn from `from` to `to`, in (-pi, pi].
float CalcAngleDiff(float from, float to)
{
    // From 6.2 to 0.1, from drops by a full turn to about -0.08, giving a turn of 0.18. From 0.1
    // to 6.2 the difference 6.1 exceeds pi and becomes about -0.18.
    while (to > kTwoPi)
        to -= kTwoPi;
    while (from > to)
        from -= kTwoPi;
    float d = to - from;
    if (d > kPi)
        d = -(kTwoPi - d);
    return d;
}

int sign(float x)
{
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

} // namespace

Gun::Gun()
{
    mGuideBall = new Ball(false);
    CalcPoints();
}

Gun::~Gun() = default;

void Gun::CalcPoints()
{
    mClosed = true;
    mConvex = true;
    // The three edges are created once; later calls only give them new end points.
    if (mLines.size() != 3)
    {
        mLines.clear();
        mPoints.clear();
        for (int i = 0; i < 3; ++i)
        {
            Line* line = new Line(0, 0, 0, 0);
            line->mOneSided = true;
            mLines.emplace_back(line);
            mPoints.emplace_back(0, 0);
        }
    }
    mRotPoints.resize(3);
    mMovePending = mRotationPending = false;

    const float r = LoadedRadius();
    const float cx = mCenterX;
    const float cy = mCenterY;
    // The first three points are the tip and the two back corners, the fourth is the muzzle. They
    // are laid out for angle 0, shifted by mBaseOffset, then turned about the centre: centre 100,
    // tip length 50 and offset -10 put the tip at 140 before the turn.
    VaskVector2 p[4] = {
        {cx + mTipLength, cy},
        {cx, cy - mHalfWidth},
        {cx, cy + mHalfWidth},
        {cx + (r + (mMuzzleGap + static_cast<float>(GUN_BALL_PADDING))), cy + 1.0f},
    };
    for (VaskVector2& point : p)
    {
        point.x += mBaseOffset;
        RotateXY(point.x, point.y, cx, cy, mAngle);
    }
    for (int i = 0; i < 3; ++i)
    {
        const VaskVector2& a = p[i];
        const VaskVector2& b = p[(i + 1) % 3];
        mLines[i]->Init(a.x, a.y, b.x, b.y);
        // Edges hold field positions, while the points are kept relative to the centre.
        mPoints[i] = mRotPoints[i] = a - VaskVector2(cx, cy);
    }
    mMuzzleX = p[3].x;
    mMuzzleY = p[3].y;
    if (mBall.get())
        mBall->SetAbsPos(mMuzzleX, mMuzzleY);
    CalcBoundingBox();
}

bool Gun::SetAngle(float angle, bool immediate)
{
    if (angle == mAngle)
        return false;
    if (immediate)
    {
        mAngleHistory.clear();
        // Dates the last rest 1000 updates back; Fire compares that age with kSteadyFireWindow
        // before it uses the resting angle.
        mSteadyTime = mUpdateCount - 1000;
        mAngle = mTargetAngle = angle;
        CalcPoints();
        return true;
    }
    // Already turning there: no second history entry is made, but the result is still true because
    // the gun has not arrived.
    if (angle == mTargetAngle)
        return true;
    const float d = CalcAngleDiff(mAngle, angle);
    if (!mAngleHistory.empty() && sign(mAngleHistory.back().first) == sign(d))
        mAngleHistory.clear();
    mAngleHistory.emplace_back(d, mUpdateCount);
    mTargetAngle = angle;
    return true;
}

float Gun::CalcAngularVelocity()
{
    // Entries are in time order, so outdated ones are all at the front.
    while (!mAngleHistory.empty() && mUpdateCount - mAngleHistory.front().second > kHistorySteps)
        mAngleHistory.pop_front();
    if (mAngleHistory.empty())
        return 0;
    float sum = 0;
    for (const auto& entry : mAngleHistory)
        sum += entry.first;
    // Requested turns averaged over the time since the oldest one: 0.3 and -0.1 over 4 updates
    // give 0.05. The lower limit of 1 covers a request made in this same update.
    return sum / static_cast<float>(std::max(1, mUpdateCount - mAngleHistory.front().second));
}

void Gun::UpdateCommon()
{
    // Any movement restarts the count, leaving the previous resting angle and its time in place
    // for Fire.
    if (mAngle != mLastAngle)
    {
        mLastAngle = mAngle;
        mSteadyCount = 0;
        return;
    }
    if (mSteadyCount < kSteadySteps)
        ++mSteadyCount;
    if (mSteadyCount >= kSteadySteps)
    {
        // Refreshed on each further call while the gun rests, so mSteadyTime marks the end of the
        // rest.
        mSteadyAngle = mAngle;
        mSteadyTime = mUpdateCount;
    }
}

void Gun::Update()
{
    Poly::Update();
    if (mBall.get())
        mBall->UpdateEffects();
    ++mUpdateCount;

    float vx = 0, vy = 0;
    if (!mLines.empty())
    {
        vx = mLines[0]->mVelX;
        vy = mLines[0]->mVelY;
    }
    const float w = CalcAngularVelocity();
    // The loaded ball gets the first edge's velocity plus a part at right angles to the barrel; at
    // angle 0 with w 0.01, that subtracts 0.1 from vy.
    if (mBall.get())
        mBall->SetVelocity(vx + 10 * w * std::cos(mAngle + kPi / 2),
                           vy - 10 * w * std::sin(mAngle + kPi / 2));
    mRotationVel = w;

    // While slow motion is pending this is left to UpdateSlowMo, which calls UpdateCommon itself.
    if (!mSlowMoPending)
        UpdateCommon();

    if (mAngle != mTargetAngle)
    {
        // Angles below a quarter turn count a whole turn up, so a turn across the bottom compares.
        float t = mTargetAngle;
        float c = mAngle;
        if (t < kPi / 2)
            t += kTwoPi;
        if (c < kPi / 2)
            c += kTwoPi;
        // Going from 6.2 to 0.1, the target counts as about 6.38, so the gun turns up through
        // zero. A step that would reach or pass the target lands on it exactly, which stops the
        // gun swinging around it.
        if (c < t)
        {
            mAngle += kTurnStep;
            if (c + kTurnStep >= t)
                mAngle = mTargetAngle = GetCanonicalAngleRad(mTargetAngle);
        }
        else
        {
            mAngle -= kTurnStep;
            if (c - kTurnStep <= t)
                mAngle = mTargetAngle = GetCanonicalAngleRad(mTargetAngle);
        }
        CalcPoints();
    }

    FieldView* view = FieldView::Get();
    const int state = view ? view->GetLogicState() : 0;
    if (!mLevelEditing && state == FieldView::STATE_PRESHOT)
        UpdateBouncyGuide();
    // view is not null where it is used here: without a view the state is 0, which is not
    // STATE_SHOT.
    if (mLastShotSpeed != 0 &&
        !(state == FieldView::STATE_SHOT && view->GetLogicStateCount() <= kLastShotSteps))
        mLastShotSpeed = 0;
}

void Gun::UpdateSlowMo(float fraction)
{
    Poly::UpdateSlowMo(fraction);
    UpdateCommon();
}

void Gun::Reload(Ball* ball)
{
    // The ball must not be null. CalcPoints runs last so that it moves the new ball to the muzzle.
    mBall = ball;
    ball->mFixed = true;
    mFireball = false;
    CalcPoints();
}

SmartPtr<Ball> Gun::Fire(bool useSteadyAngle)
{
    if (!mBall.get())
        return SmartPtr<Ball>();
    const float held = mAngle;
    const int sinceSteady = mUpdateCount - mSteadyTime;
    // The difference is negative when the update counter was reset after the last rest; that
    // resting angle is then ignored.
    if (useSteadyAngle && sinceSteady >= 0 && sinceSteady < kSteadyFireWindow)
    {
        mAngle = mSteadyAngle;
        CalcPoints();
        if (mDoBouncyGuide)
            UpdateBouncyGuide();
    }
    // The local pointer keeps the ball alive once the gun lets go. mBall must be empty before the
    // angle is restored below, or CalcPoints would drag the fired ball back to the muzzle.
    SmartPtr<Ball> ball = mBall;
    mBall = nullptr;
    mLastShotAngle = mAngle;
    mLastShotX = mMuzzleX;
    mLastShotY = mMuzzleY;
    mLastShotSpeed = mFireSpeed;
    ball->mFixed = false;
    ball->SetVelocity(mFireSpeed * std::cos(mAngle), -(mFireSpeed * std::sin(mAngle)));
    if (mAngle != held)
    {
        mAngle = held;
        CalcPoints();
    }
    return ball;
}

void Gun::SetFireball(bool on)
{
    if (!mBall.get())
        return;
    mBall->SetFireball(on);
    mFireball = on;
    // The muzzle distance includes LoadedRadius, so it is worked out again after the ball changes.
    CalcPoints();
}

void Gun::SetElectrified(bool on)
{
    if (mBall.get())
        mBall->SetElectrified(on, 40);
}

void Gun::Clear()
{
    mBall = nullptr;
    mGuidePoints.clear();
    // History entries carry update counts, so they go together with the counter.
    mAngleHistory.clear();
    mUpdateCount = 0;
    mDoBouncyGuide = mFireball = mZenGuide = false;
}

void Gun::SyncState(DataSync& sync)
{
    SyncCommon(sync, false);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        mUpdateCount = 0;

    // These bits tell the reader which optional values follow. The bits and fields must keep this
    // order, since reading and writing share the code.
    bool hasCount = mUpdateCount != 0;
    bool hasShot = mLastShotSpeed != 0;
    for (bool* bit : {&hasCount, &mDoBouncyGuide, &hasShot, &mGuideNoTeleport, &mFireball, &mZenGuide})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    if (hasCount)
        sync.SyncLong(mUpdateCount, RecordRange::kSteps);
    if (hasShot)
    {
        sync.SyncFloat(mLastShotAngle, RecordRange::kAngle);
        sync.SyncFloat(mLastShotX, RecordRange::kPlace);
        sync.SyncFloat(mLastShotY, RecordRange::kPlace);
        sync.SyncFloat(mLastShotSpeed, RecordRange::kStep);
    }
    else if (reading)
        mLastShotSpeed = 0; // the stream holds no shot: none stays from before
    sync.SyncFloat(mAngle, RecordRange::kAngle);
    DataSync_SyncSmartPtr<Ball>(sync, mBall);

    if (reading)
    {
        // Outline and muzzle are not in the stream, so they are rebuilt once angle and ball are
        // known. Setting the target to the angle keeps the gun from turning after a load.
        CalcPoints();
        mTargetAngle = mAngle;
    }
}

} // namespace Vask
