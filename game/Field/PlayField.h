#pragma once

#include "framework/core/SmartPtr.h"
#include "game/Field/Ball.h"
#include "game/Field/ListWalk.h"
#include "game/Field/PhysObj.h"

#include <list>
#include <memory>

namespace Vask
{

class CollisionMgr;
class Gun;
class Hole;

// What a play field tells the screen around it.
class PlayFieldListener
{
  public:
    virtual ~PlayFieldListener() = default;

    // A ball in play that wears the magic hat is leaving the field: its hat falls off.
    virtual void HatFallsOff(Ball& ball) = 0;
    // Slow motion was turned off.
    virtual void SlowMoStopped() = 0;
    // Slow motion ramping back passed 90 % of full speed (called once, between 900 and 919
    // thousandths).
    virtual void SlowMoRecovering() = 0;
};

// The world the rules act on: every field object in drawing and update order, the balls in play,
// the collision pass over them and the slow-motion step clock. The board owns one and draws it.
//
// The walks over the lists survive objects added or removed by an object's own update.
class PlayField
{
  public:
    using ObjectList = std::list<SmartPtr<PhysObj>>;
    using BallList = std::list<SmartPtr<Ball>>;

    PlayField();
    ~PlayField();
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    // The listener told of hats falling and slow-motion changes; null for none. Not owned.
    void SetListener(PlayFieldListener* listener) { mListener = listener; }

    // --- Objects ---

    // Puts a field object at the end of the object list (or before pos) and into the collision
    // pass; a ball in play also joins the ball list and gets a free ball number.
    void AddObj(PhysObj* obj);
    void AddObj(PhysObj* obj, ObjectList::iterator pos);
    // Takes a field object out of the field; nothing for an object not on it.
    void RemoveObj(PhysObj* obj);
    // The object's position in the object list (the end when absent); with next, the one after.
    ObjectList::iterator FindObj(PhysObj* obj, bool next);
    // Removes every ball in play that is not fixed.
    void KillAllBalls();
    // Empties the ball and object lists, ending any walk over them. Holes' exits are dropped: they
    // may loop and would keep each other alive.
    void ClearObjects();
    // The free-ball bucket: the first base-object hole with the id "freeball"; null when none.
    Hole* GetBucket();

    // Calls visit with each object (ball) in list order, surviving changes the visit makes.
    template <class Visit> void ForEachObject(Visit visit)
    {
        ListWalk<ObjectList>(mObjects, mObjectWalks).Run(visit);
    }
    template <class Visit> void ForEachBall(Visit visit)
    {
        ListWalk<BallList>(mBalls, mBallWalks).Run(visit);
    }

    // --- Slow motion ---

    // Slow motion on or off at speed thousandths of full speed.
    void SetSlowMo(bool on, int speed);
    // One step of the slow-motion clock.
    void UpdateSlowMo();

    // --- Members ---

    std::unique_ptr<CollisionMgr> mCollisionMgr;
    SmartPtr<Gun> mGun;  // the launcher at the top of the field
    ObjectList mObjects; // every field object, in drawing and update order
    BallList mBalls;     // balls in play, each also in mObjects
    bool mSlowMo = false;
    bool mSlowMoSkip = false;   // this step is skipped by slow motion
    bool mSlowMoEnding = false; // slow motion ramps back to full speed
    int mSlowMoTimer = 0;       // steps of slow motion before it starts to end
    int mSlowMoAccum = 0;       // thousandths of a step
    int mSlowMoSpeed = 250;     // thousandths of full speed
    int mSlowMoTargetSpeed = 0; // 0 = none
    int mSlowMoSpeedStep = 20;
    int mLevelUpdateCount = 0; // steps of the level not skipped by slow motion

  private:
    PlayFieldListener* mListener = nullptr;
    ListWalk<ObjectList>::Registry mObjectWalks;
    ListWalk<BallList>::Registry mBallWalks;
};

} // namespace Vask
