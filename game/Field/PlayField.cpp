/*
 * Keeps the object list, the ball list and the collision manager in step, and runs the slow-motion
 * clock. A ball in play is held by both lists, while a hat ball is only in the object list.
 * Removal tells the registered walks before it erases anything, which is what lets a visited
 * object remove itself or others. UpdateSlowMo decides for each step whether mSlowMoSkip is set.
 */
#include "game/Field/PlayField.h"

#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The held pointer of a list that points at p. Compares raw pointers: a held pointer converts to
// one implicitly, which some compilers find ambiguous against its own comparison.
template <class List, class T> typename List::iterator FindHeld(List& list, const T* p)
{
    return std::find_if(list.begin(), list.end(), [p](const auto& held) { return held.get() == p; });
}

bool IsBallInPlay(PhysObj* obj)
{
    return obj->mShapeType == PhysObj::SHAPE_BALL;
}

} // namespace

PlayField::PlayField() : mCollisionMgr(std::make_unique<CollisionMgr>()) {}

PlayField::~PlayField()
{
    // The objects go before the collision manager that points at them.
    ClearObjects();
}

void PlayField::ClearObjects()
{
    // The walks are told while the lists are still whole, before any element goes.
    ListWalk<BallList>::BeforeClear(mBallWalks, mBalls);
    ListWalk<ObjectList>::BeforeClear(mObjectWalks, mObjects);
    Hole::UnlinkExits({mObjects.begin(), mObjects.end()});
    // The collision manager points at the objects: it lets go of them before they go.
    mCollisionMgr->Clear();
    mBalls.clear();
    mObjects.clear();
}

void PlayField::AddObj(PhysObj* obj)
{
    AddObj(obj, mObjects.end());
}

void PlayField::AddObj(PhysObj* obj, ObjectList::iterator pos)
{
    // The list's smart pointer takes hold of the object before the collision manager gets the raw
    // pointer.
    mObjects.insert(pos, SmartPtr<PhysObj>(obj));
    mCollisionMgr->AddObj(obj);
    if (IsBallInPlay(obj))
    {
        auto* ball = static_cast<Ball*>(obj);
        if (!ball->mIsHat)
        {
            // The ball gets the lower free number of 0 and 1: with only 1 in use it becomes 0. It
            // is not in mBalls yet, so its own number does not count as taken. With both in use it
            // keeps the number it came with.
            bool taken[2] = {false, false};
            for (Ball* other : mBalls)
                if (other->mBallId == 0 || other->mBallId == 1)
                    taken[other->mBallId] = true;
            if (!taken[0])
                ball->mBallId = 0;
            else if (!taken[1])
                ball->mBallId = 1;
            mBalls.push_back(SmartPtr<Ball>(ball));
        }
    }
    // Called last, when the lists and the collision manager already know the object.
    obj->AddedToGame();
}

void PlayField::RemoveObj(PhysObj* obj)
{
    const auto it = FindHeld(mObjects, obj);
    if (it == mObjects.end())
        return;
    // Held until the end: the lists may hold the last references.
    const SmartPtr<PhysObj> held(obj);

    if (IsBallInPlay(obj))
    {
        auto* ball = static_cast<Ball*>(obj);
        const auto ballIt = FindHeld(mBalls, ball);
        // Only a ball still in the ball list is reported, and the listener hears of it before
        // anything is taken out.
        if (ball->mHasHat && ballIt != mBalls.end() && mListener)
            mListener->HatFallsOff(*ball);
        if (ball->mHatBall.get())
        {
            // The local pointer keeps the hat alive once the ball's link is cut, and cutting it
            // first means the nested call no longer finds the hat through this ball.
            const SmartPtr<Ball> hatBall = ball->mHatBall;
            ball->mHatBall = nullptr;
            RemoveObj(hatBall.get());
        }
        // The hat's removal may have changed the ball list: find the ball again.
        const auto again = FindHeld(mBalls, ball);
        if (again != mBalls.end())
        {
            ListWalk<BallList>::BeforeErase(mBallWalks, again);
            mBalls.erase(again);
        }
    }

    mCollisionMgr->RemoveObj(obj);
    const auto objIt = FindHeld(mObjects, obj);
    if (objIt != mObjects.end())
    {
        ListWalk<ObjectList>::BeforeErase(mObjectWalks, objIt);
        mObjects.erase(objIt);
    }
}

PlayField::ObjectList::iterator PlayField::FindObj(PhysObj* obj, bool next)
{
    auto it = FindHeld(mObjects, obj);
    // The end stays the end, and the position after the last object is the end too, so the result
    // can be passed to AddObj as an insert position.
    if (next && it != mObjects.end())
        ++it;
    return it;
}

void PlayField::KillAllBalls()
{
    // RemoveObj erases from the list being walked, which a plain loop over mBalls would not
    // survive.
    ForEachBall(
        [this](Ball* ball)
        {
            if (!ball->mFixed)
                RemoveObj(ball);
        });
}

Hole* PlayField::GetBucket()
{
    for (PhysObj* obj : mObjects)
        if (obj->mBaseObj && obj->mShapeType == PhysObj::SHAPE_HOLE && obj->mId == "freeball")
            return static_cast<Hole*>(obj);
    return nullptr;
}

void PlayField::SetSlowMo(bool on, int speed)
{
    // Starts from a clean state, dropping any timer, ramp or target. Switching off tells the
    // listener even if slow motion was not on.
    mSlowMo = on;
    mSlowMoEnding = false;
    mSlowMoTimer = 0;
    mSlowMoSkip = false;
    mSlowMoAccum = 0;
    mSlowMoSpeed = speed;
    mSlowMoTargetSpeed = 0;
    if (!on && mListener)
        mListener->SlowMoStopped();
}

void PlayField::UpdateSlowMo()
{
    if (!mSlowMo)
        return;
    // A step runs when the sum reaches 1000, and the rest is carried over. At speed 250 three
    // steps are skipped and the fourth runs; at 400 the third reaches 1200 and leaves 200.
    mSlowMoAccum += mSlowMoSpeed;
    if (mSlowMoAccum < 1000)
        mSlowMoSkip = true;
    else
    {
        mSlowMoAccum %= 1000;
        mSlowMoSkip = false;
    }

    // A timer of 0 means no time limit; counting down to 0 starts the ramp in the same step.
    if (!mSlowMoEnding && mSlowMoTimer > 0 && --mSlowMoTimer == 0)
        mSlowMoEnding = true;

    if (mSlowMoEnding)
    {
        // The window below is as wide as this increment, so a ramp meets it once: from 250 it
        // lands on 910, then 930. It goes on to 990 and 1010, where slow motion is switched off.
        mSlowMoSpeed += 20;
        if (mSlowMoSpeed >= 900 && mSlowMoSpeed <= 919 && mListener)
            mListener->SlowMoRecovering();
        if (mSlowMoSpeed > 999)
        {
            SetSlowMo(false, 250);
            return;
        }
    }

    if (mSlowMoTargetSpeed != 0)
    {
        if (mSlowMoTargetSpeed < mSlowMoSpeed)
        {
            // The speed is clamped so that it stops exactly on the target, and the target is then
            // cleared. The branch below does the same upward: from 290 by 20 toward 300 gives 310,
            // set back to 300.
            mSlowMoSpeed -= mSlowMoSpeedStep;
            if (mSlowMoSpeed <= mSlowMoTargetSpeed)
            {
                mSlowMoSpeed = mSlowMoTargetSpeed;
                mSlowMoTargetSpeed = 0;
            }
        }
        else
        {
            mSlowMoSpeed += mSlowMoSpeedStep;
            if (mSlowMoSpeed >= mSlowMoTargetSpeed)
            {
                mSlowMoSpeed = mSlowMoTargetSpeed;
                mSlowMoTargetSpeed = 0;
                // A target of 1000 or more is full speed, so reaching it ends slow motion.
                if (mSlowMoSpeed > 999)
                    SetSlowMo(false, 250);
            }
        }
    }
}

} // namespace Vask
