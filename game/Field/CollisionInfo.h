#pragma once

#include "framework/core/SmartPtr.h"
#include "game/Field/Ball.h"

namespace Vask
{

// One contact between a ball in play and an object, both held while the record is queued.
class CollisionInfo
{
  public:
    CollisionInfo(Ball* ball, PhysObj* obj) : mBall(ball), mObj(obj) {}

    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mObj;
};

} // namespace Vask
