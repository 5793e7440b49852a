#pragma once

#include "game/Field/PhysObj.h"

namespace Vask
{

// Two objects whose rectangles overlap, one of them a ball in play. The set of pairs lists, ball
// by ball in creation order, the ball's holes, other balls, round pegs, lines, polygons, then the
// rest, each kind in creation order; creation ids keep the order free of pointer values.
class CollisionPair
{
  public:
    CollisionPair(PhysObj* a, PhysObj* b)
    {
        const bool aBall = a->mShapeType == PhysObj::SHAPE_BALL;
        const bool bBall = b->mShapeType == PhysObj::SHAPE_BALL;
        const bool aFirst = aBall && (!bBall || a->mSortId < b->mSortId);
        mBall = aFirst ? a : b;
        mOther = aFirst ? b : a;
    }

    bool operator<(const CollisionPair& other) const
    {
        if (mBall->mSortId != other.mBall->mSortId)
            return mBall->mSortId < other.mBall->mSortId;
        if (mOther->mShapeType != other.mOther->mShapeType)
            return mOther->mShapeType < other.mOther->mShapeType;
        return mOther->mSortId < other.mOther->mSortId;
    }

    PhysObj* mBall;
    PhysObj* mOther;
};

} // namespace Vask
