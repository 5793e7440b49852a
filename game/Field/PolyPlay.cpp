/*
 * Advances a polygon during play: it follows the angle of its path, turns its picture, and runs
 * the grow and flash timers. Update does the whole steps and UpdateSlowMo the moments between
 * them, while a hit reported to NotifyCollision can send a "movetoggle" polygon off to the other
 * end of its path.
 */
#include "game/Field/Poly.h"

#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/FieldAngles.h"
#include "game/Field/FieldEffects.h"

namespace Vask
{

namespace
{

using FieldAngles::kPi;
// A "movetoggle" object counts as standing at the start of its path this many steps into it.
constexpr int kStandingPhase = 10;
// It turns its picture around this many steps before it arrives.
constexpr int kTurnBeforeArrival = 40;
constexpr int kBubbleSoundGap = 30;

} // namespace

void Poly::SetMirror(bool mirror)
{
    // Without this return, a repeated call would negate the picture's offset again and put it on
    // the wrong side.
    if (mImageMirror == mirror)
        return;
    mImageMirror = mirror;
    mImageDX = -mImageDX;
}

void Poly::Update()
{
    PhysObj::Update();

    if (mMover.get())
    {
        const float angle = mMover->mAngle;
        if (angle == mRotation)
        {
            if (mRotationVel != 0)
                mRotationStopped = true;
            mRotationVel = 0;
        }
        else
        {
            // Takes the shorter way round: from 3.0 to -3.0 the difference is -6.0, which becomes
            // about 0.28.
            float turn = angle - mRotation;
            if (turn > kPi)
                turn -= 2 * kPi;
            else if (turn < -kPi)
                turn += 2 * kPi;
            mRotationVel = turn;
            mDrawAngle = mRotation = angle;
            DelayedInitRotatedFromPoints(angle);
        }
    }

    if (mLogic == "movetoggle" && mMoveTimer == kTurnBeforeArrival)
    {
        SetMirror(!mImageMirror);
        AddBubbles(SOUND_FLIP);
    }

    if (mGrowTimer > 0)
    {
        --mGrowTimer;
        if ((mGrowType & kGrowShrink) != 0)
            mVisible = mGrowTimer != 0;
        else if ((mGrowType & kGrowFlash) != 0 && mFlashOnGrow)
            mFlashTimer = kFlashSteps;
    }
    if (mFlashTimer > 0)
        --mFlashTimer;
}

void Poly::UpdateSlowMo(float fraction)
{
    if (!mMover.get())
        return;
    const float savedAngle = mMover->mAngle;
    PhysObj::UpdateSlowMo(fraction);
    const float between = mMover->mAngle;
    // The path gets its whole-step angle back, so the next Update measures its turn from there;
    // only the drawing and the edges use the angle in between.
    mMover->mAngle = savedAngle;
    mDrawAngle = between;
    if (between != mRotation)
        InitRotatedFromPoints(between);
}

void Poly::SetActiveWithGrowAnim(bool active)
{
    // A polygon still shrinking counts as hidden although mVisible is true, so activating it
    // midway makes it grow again.
    const bool shown = mVisible && (mGrowTimer == 0 || (mGrowType & kGrowShrink) == 0);
    SetActive(active);
    if (shown == mVisible)
        return;
    if (!active)
    {
        mGrowType |= kGrowShrink;
        mVisible = true; // until the shrink ends
    }
    else
        mGrowType &= ~kGrowShrink;
    mGrowTimer = kGrowSteps;
}

void Poly::NotifyCollision(PhysObj*)
{
    if (mLogic != "movetoggle" || mMoving || !mMover.get() || mMover->mTime <= 0)
        return;
    // The check on mTime above keeps this from dividing by zero. With mTime 100, a count of 205
    // gives phase 5, the start, and 250 gives 50, the far end.
    const int phase = mMoveUpdateCnt % mMover->mTime;
    if (phase < kStandingPhase)
    {
        SetMirror(false);
        SetMovingPercent(0.5f, false);
    }
    else
    {
        SetMirror(true);
        SetMovingPercent(0, false);
    }
    AddBubbles(SOUND_BUBBLES);
}

void Poly::AddBubbles(int soundId)
{
    FieldEffects* board = FieldEffects::Get();
    if (mSpareFlag || board == nullptr)
        return;
    if (soundId >= 0)
        board->AddSound(soundId, kBubbleSoundGap);
    const int x = static_cast<int>(mImageMirror ? mRight : mLeft);
    const int y = static_cast<int>(mCenterY);
    const int count = Rand() % 3 + 2;
    for (int i = 0; i < count; ++i)
    {
        // One draw after another, in this order: replays depend on it.
        const int dx = Rand() % 21 - 10;
        const int dy = Rand() % 21 - 10;
        board->AddBubble(static_cast<float>(x + dx), static_cast<float>(y + dy));
        // The remainder keeps the sign of the negated draw: 45 gives -5.
        board->SetBubbleFrame((-Rand()) % 20);
    }
}

} // namespace Vask
