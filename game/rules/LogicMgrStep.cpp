// The field's step under the rules: objects, launcher, collision pass, balls leaving the field,
// the fever look-ahead that arms the short slow motion, and the contacts of the step.

#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/rules/LogicMgr.h"

#include <vector>

namespace Vask
{

namespace
{

// The fever look-ahead: steps simulated, and balls in play above which it does not run.
constexpr int kFeverLookAheadSteps = 4;
// Tested with a strict less-than, so the look-ahead runs with up to three balls and stops at four.
constexpr size_t kFeverMaxBalls = 4;
// Units below the field at which the look-ahead ball is lost.
constexpr float kFeverLostDepth = 20.0f;
// Radius (squared, board units) an explosion catches.
constexpr float kExploderReach2 = 10000.0f;

bool IsGreenUnhit(PhysObj* peg)
{
    RirInfo* rir = peg->mRirInfo.get();
    return rir && rir->mType == RirType_Green && !rir->mHit;
}

// An object without peg info cannot have been hit, so visibility alone decides for it.
bool IsUnhitAndVisible(PhysObj* peg)
{
    RirInfo* rir = peg->mRirInfo.get();
    return (!rir || !rir->mHit) && peg->IsVisible();
}

} // namespace

// Objects update on each step, but the launcher, collision pass and look-ahead wait for the last
// step of a batch unless a shot is running. Returns true only when the look-ahead succeeds while
// slow motion is already on; otherwise a success starts it through DoFeverSlow.
bool LogicMgr::StepField(bool moreStepsFollow)
{
    bool feverAhead = false;
    if (!mField.mSlowMoSkip)
    {
        if (mField.mSlowMo)
            PhysObj::mSlowMoPending = true;
        mField.ForEachObject([](PhysObj* obj) { obj->Update(); });

        if (!moreStepsFollow || mState == LOGIC_SHOT)
        {
            mField.mGun->Update();
            mField.mCollisionMgr->Update(true);

            const PowerupType power = mPowerupType[mCurPlayer];
            bool lookForFever = false;
            // A cheap filter before the simulation: one goal peg left, or a power whose green peg
            // might finish the rest at once. For the space blast that means at most five goal pegs
            // left.
            if (mFeverSlowMoArmed)
                lookForFever = GetGoalPegsLeft() == 1 ||
                               (power == POWERUP_FLOWERPOWER && mClearAllPegs && mGoalPegs.size() == 1 &&
                                mOtherPegs.size() == 1) ||
                               (power == POWERUP_SPACEBLAST && GetGoalPegsLeft() < 6);

            const float width = static_cast<float>(mContext.mFieldRect.mWidth);
            const float height = static_cast<float>(mContext.mFieldRect.mHeight);
            mField.ForEachBall(
                [&](Ball* ball)
                {
                    if (!ball->mMoved)
                        ball->DoNonCollideUpdate();
                    const float r = ball->GetRadius();
                    const float top = ball->GetY() - r, bottom = ball->GetY() + r;
                    const float left = ball->GetX() - r, right = ball->GetX() + r;
                    // The ball goes only when it is wholly past the margin on some side. The
                    // return keeps a removed ball out of the look-ahead below.
                    if (top > height + kFieldMargin || left > width + kFieldMargin || right < -kFieldMargin ||
                        bottom < -kFieldMargin)
                    {
                        mField.RemoveObj(ball);
                        return;
                    }
                    if (lookForFever && mField.mBalls.size() < kFeverMaxBalls && FeverAhead(ball))
                    {
                        // One success is enough, so the remaining balls are not simulated in this
                        // step.
                        lookForFever = false;
                        if (!mField.mSlowMo)
                            DoFeverSlow();
                        else
                            feverAhead = true;
                    }
                });
        }
        if (mField.mSlowMo)
            PhysObj::mSlowMoPending = false;
    }
    // An in-between step outside a shot ran no collision pass, so it ends before the contacts are
    // handled. Under mSlowMoSkip the code goes on, although nothing was moved.
    if (!mField.mSlowMoSkip && moreStepsFollow && mState != LOGIC_SHOT)
        return feverAhead;

    if (mField.mSlowMo)
    {
        // Thousandths of a step: an accumulator of 250 gives 0.25.
        const float fraction = static_cast<float>(mField.mSlowMoAccum) / 1000.0f;
        mField.ForEachObject([fraction](PhysObj* obj) { obj->UpdateSlowMo(fraction); });
    }
    CheckCollisions();
    return feverAhead;
}

// Runs a copy of the ball a few steps ahead and reports whether it meets a peg that could end the
// level. The real ball is only read.
bool LogicMgr::FeverAhead(Ball* ball)
{
    PhysObj* endingRir = GetGoalPegsLeft() == 1 ? GetRemainingGoalRir() : nullptr;

    std::vector<PhysObj*> targets;
    const PowerupType power = mPowerupType[mCurPlayer];
    const bool flowerTargets =
        power == POWERUP_FLOWERPOWER &&
        (mClearAllPegs ? mGoalPegs.size() == 1 && mOtherPegs.size() <= 1 : GetGoalPegsLeft() == 1);
    if (power == POWERUP_SPACEBLAST || flowerTargets)
        for (PhysObj* peg : mOtherPegs)
        {
            // At most two green pegs are collected; with the last goal peg put in front, there are
            // up to three targets.
            if (targets.size() == 2)
                break;
            // For the space blast, a green peg counts only if its explosion would reach everything
            // still needed.
            if (IsGreenUnhit(peg) && (power != POWERUP_SPACEBLAST || ExploderClearsAll(peg)))
                targets.push_back(peg);
        }
    if (!endingRir && targets.empty())
        return false;
    if (endingRir)
        targets.insert(targets.begin(), endingRir);

    SmartPtr<Ball> copy(new Ball(false));
    copy->SetPos(ball->GetX(), ball->GetY());
    copy->SetRadius(ball->GetRadius());
    copy->SetVelocity(ball->mVelX, ball->mVelY);
    copy->mRealBall = false;
    mField.mCollisionMgr->mOneBallIgnorePegs = ball->mFireball;
    // Without a hook, the copy's simulated contacts are not reported as hits.
    PhysObj::mNotifyCollisionFunc = nullptr;
    mField.mCollisionMgr->BeginUpdateOneBall(copy.get());

    bool hit = false;
    for (int i = 0; i < kFeverLookAheadSteps && !hit; ++i)
    {
        copy->Update();
        mField.mCollisionMgr->UpdateOneBall(copy.get(), nullptr);
        if (copy->GetY() > static_cast<float>(mContext.mFieldRect.mHeight) + kFeverLostDepth)
            break;
        for (PhysObj* target : targets)
            if (copy->CheckCollision(target, 1.0f, 10.0f))
            {
                hit = true;
                break;
            }
    }
    mField.mCollisionMgr->mOneBallIgnorePegs = false;
    return hit;
}

// True when one explosion at this peg would leave no needed peg standing; an empty list also gives
// true.
bool LogicMgr::ExploderClearsAll(PhysObj* rir)
{
    const float x = rir->GetXPos();
    const float y = rir->GetYPos();
    const auto inReach = [x, y](PhysObj* peg)
    {
        // A peg that is already hit or hidden needs no reaching, so it must not spoil the answer.
        if (!IsUnhitAndVisible(peg))
            return true;
        const float dx = peg->GetXPos() - x, dy = peg->GetYPos() - y;
        // Compares squares to avoid a root: 60 across and 80 down give 3600 + 6400 = 10000, which
        // still counts as caught.
        return dx * dx + dy * dy <= kExploderReach2;
    };
    // Normally just the goal pegs matter; when all pegs must be cleared, the whole peg list is
    // tested.
    if (!mClearAllPegs)
    {
        for (PhysObj* peg : mGoalPegs)
            if (!inReach(peg))
                return false;
    }
    else
        for (PhysObj* peg : mPegs)
            if (!inReach(peg))
                return false;
    return true;
}

void LogicMgr::SlowMoStopped()
{
    // The flag makes repeated calls harmless: the sound is killed once per slow motion.
    if (mSlowMo)
    {
        KillSlowMoSound();
        mSlowMo = false;
    }
}

void LogicMgr::SlowMoRecovering()
{
    // Still being armed when the slow motion recovers means that the fever did not come.
    if (mFeverSlowMoArmed)
        DoFeverMissed();
}

} // namespace Vask
