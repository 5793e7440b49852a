/*
 * Measures which pegs can be reached by firing one ball at each angle of the plan through a single
 * collision world. The field's objects are added once; every shot then adds its own ball, steps it
 * until it leaves the field, is caught or runs out of steps, and removes it again. Touched pegs
 * gather in a set across all shots, so a peg hit many times counts once.
 */
#include "tools/leveldump/ShotCoverage.h"

#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Hole.h"

#include <cmath>
#include <set>

namespace Vask
{

ShotCoverage RunShots(const LevelFile::ObjectList& objects, const ShotPlan& plan)
{
    CollisionMgr world;
    std::vector<PhysObj*> moving;
    std::set<PhysObj*> pegs, touched;
    for (const SmartPtr<PhysObj>& object : objects)
    {
        world.AddObj(object.get());
        if (object->mMover.get())
            moving.push_back(object.get());
        if (object->mRirInfo.get())
            pegs.insert(object.get());
    }

    ShotCoverage coverage;
    coverage.mPegs = static_cast<int>(pegs.size());
    // Both ends of the range are fired: (366.5 - 173.5) / 0.5 = 386 steps make 387 shots. Rounding
    // keeps a quotient just under a whole number from losing the last one.
    const int shots =
        static_cast<int>(std::lround((plan.mLastDegrees - plan.mFirstDegrees) / plan.mStepDegrees)) + 1;
    for (int shot = 0; shot < shots; ++shot)
    {
        const double angle = (plan.mFirstDegrees + plan.mStepDegrees * shot) * M_PI / 180.0;
        const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
        SmartPtr<Ball> ball(new Ball(false));
        // The muzzle lies along the aim and one unit to its side.
        ball->SetAbsPos(plan.mPivotX + plan.mMuzzle * c + s, plan.mPivotY - plan.mMuzzle * s + c);
        ball->SetVelocity(plan.mSpeed * c, -plan.mSpeed * s);
        ball->AddedToGame();
        world.AddObj(ball.get());
        for (int step = 0; step < plan.mMaxSteps; ++step)
        {
            for (PhysObj* obj : moving)
                obj->Update();
            ball->Update();
            world.Update(true);
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            bool caught = false;
            for (const CollisionInfo& info : world.mCollisions)
            {
                PhysObj* obj = info.mObj.get();
                if (pegs.count(obj))
                    touched.insert(obj);
                // A hole with an exit passes the ball on and the shot continues; one without ends
                // it. While the delay runs, holes are ignored.
                if (obj->mShapeType == PhysObj::SHAPE_HOLE && ball->mHoleOutDelay <= 0)
                {
                    auto* hole = static_cast<Hole*>(obj);
                    if (hole->mExitHole.get())
                        ball->SetHoleOut(hole->mExitHole.get(), hole->mOutDelay);
                    else
                        caught = true;
                }
            }
            world.mCollisions.clear();
            if (caught || ball->GetY() - ball->GetRadius() > plan.mFieldHeight + 10 || ball->GetY() < -200)
                break;
        }
        world.RemoveObj(ball.get());
        ++coverage.mShots;
    }
    world.Clear();
    // These are static and would outlast the world of this run, so they are cleared before it
    // goes.
    PhysObj::mNotifyCollisionFunc = nullptr;
    PhysObj::mNotifyCollisionData = nullptr;
    coverage.mTouched = static_cast<int>(touched.size());
    return coverage;
}

} // namespace Vask
