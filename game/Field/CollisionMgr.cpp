/*
 * Finds which balls touch which objects. The low and high bounds of the added objects are kept
 * sorted on each axis, and bounds that pass each other during sorting add pairs to mPairs or take
 * them out, so a pass costs little when little moves. Update then walks the pairs and resolves
 * each ball against what it may touch; UpdateOneBall does similar work for a single ball against a
 * cached list of nearby objects. Endpoints refer to the bounds by address, so an object must be
 * taken out with RemoveObj before it goes away.
 */
#include "game/Field/CollisionMgr.h"

#include "game/Field/Ball.h"
#include "game/Field/Hole.h"

#include <algorithm>

namespace Vask
{

bool CollisionMgr::PairRule(PhysObj* a, PhysObj* b)
{
    const bool aBall = a->mShapeType == PhysObj::SHAPE_BALL;
    const bool bBall = b->mShapeType == PhysObj::SHAPE_BALL;
    if (!aBall && !bBall)
        return false;
    if (aBall && bBall)
        return static_cast<Ball*>(a)->mRealBall && static_cast<Ball*>(b)->mRealBall;
    return true;
}

void CollisionMgr::Clear()
{
    mPairs.clear();
    mPairIter = mPairs.end();
    mEndPointsX.clear();
    mEndPointsY.clear();
}

void CollisionMgr::AddObj(PhysObj* obj)
{
    // Done before the endpoints go in: insertion puts them straight into place without swaps, so
    // sorting would not report these overlaps, and the object cannot meet itself. Testing low
    // points alone visits each object once.
    for (const EndPoint& point : mEndPointsX)
        if (point.IsLow() && PairRule(obj, point.mObj) && obj->CheckRectCollision(point.mObj))
            mPairs.insert(CollisionPair(obj, point.mObj));
    AddObj(obj, &obj->mLeft, &obj->mRight, mEndPointsX);
    AddObj(obj, &obj->mTop, &obj->mBottom, mEndPointsY);
}

void CollisionMgr::AddObj(PhysObj* obj, float* lowValue, float* highValue, std::vector<EndPoint>& list)
{
    // Objects may have moved since the last pass.
    SortEndPoints(mEndPointsX);
    SortEndPoints(mEndPointsY);
    for (const EndPoint& point : {EndPoint::Make(obj, lowValue, true), EndPoint::Make(obj, highValue, false)})
        list.insert(std::lower_bound(list.begin(), list.end(), point), point);
}

void CollisionMgr::RemoveObj(PhysObj* obj, std::vector<EndPoint>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [obj](const EndPoint& p) { return p.mObj == obj; }),
               list.end());
}

void CollisionMgr::RemoveObj(PhysObj* obj)
{
    RemoveObj(obj, mEndPointsX);
    RemoveObj(obj, mEndPointsY);
    for (auto it = mPairs.begin(); it != mPairs.end();)
    {
        if (it->mBall != obj && it->mOther != obj)
        {
            ++it;
            continue;
        }
        // Update walks mPairs with mPairIter, which would be invalid after the erase if it still
        // stood on this pair.
        if (it == mPairIter)
            ++mPairIter;
        it = mPairs.erase(it);
    }
}

void CollisionMgr::SortEndPoints(std::vector<EndPoint>& list)
{
    // The list and its size stay put while the pair set changes, so they are held in locals.
    EndPoint* const points = list.data();
    const size_t count = list.size();
    // One pass of independent loads brings the keys of moved bounds up to date and notes where
    // they are.
    mMovedPoints.clear();
    for (size_t i = 0; i < count; ++i)
    {
        EndPoint& point = points[i];
        const float value = *point.mValue;
        point.mMoved = std::bit_cast<uint32_t>(value) != point.mBits;
        if (point.mMoved)
        {
            point.mBits = std::bit_cast<uint32_t>(value);
            point.mKey = EndPoint::MakeKey(value, point.IsLow());
            mMovedPoints.push_back(i);
        }
    }
    // An insertion sort, with the passes that would find nothing to do skipped. The list was
    // sorted on the old keys, so the points that did not move are still in order among
    // themselves: once one of them is not below the largest key before it (its neighbour, the
    // points before being sorted), none is up to the next moved point.
    size_t nextMoved = 0;
    // Starts at the first moved point, but not at 0, which has no neighbour before it; with
    // nothing moved the loop does not run.
    for (size_t i = mMovedPoints.empty() ? count : std::max<size_t>(mMovedPoints[0], 1); i < count; ++i)
    {
        if (!(points[i] < points[i - 1]))
        {
            if (!points[i].mMoved)
            {
                // Swaps reach no further than i, so positions noted past it still hold. With
                // points 3 and 40 moved, an unmoved point in order at 5 sends the loop to 40: i
                // becomes 39 and the loop adds 1.
                while (nextMoved < mMovedPoints.size() && mMovedPoints[nextMoved] <= i)
                    ++nextMoved;
                if (nextMoved == mMovedPoints.size())
                    break;
                i = mMovedPoints[nextMoved] - 1;
            }
            continue;
        }
        for (size_t j = i; j > 0; --j)
        {
            EndPoint& a = points[j - 1];
            EndPoint& b = points[j];
            if (!(b < a))
                break;
            // A low bound going from 12 to 8 past a high bound at 10 starts an overlap on this
            // axis, but the other axis may still be apart, hence the full rectangle test.
            // Separation on one axis is enough to drop a pair, so the opposite case needs no such
            // test. Two lows or two highs trading places change nothing.
            if (!a.IsLow() && b.IsLow())
            {
                // b's object starts to overlap a's on this axis.
                if (PairRule(a.mObj, b.mObj) && a.mObj->CheckRectCollision(b.mObj))
                    mPairs.insert(CollisionPair(a.mObj, b.mObj));
            }
            else if (a.IsLow() && !b.IsLow())
            {
                // They stop overlapping on this axis.
                if (PairRule(a.mObj, b.mObj))
                {
                    auto it = mPairs.find(CollisionPair(a.mObj, b.mObj));
                    if (it != mPairs.end())
                    {
                        if (it == mPairIter)
                            ++mPairIter;
                        mPairs.erase(it);
                    }
                }
            }
            std::swap(a, b);
        }
    }
}

void CollisionMgr::NotifyCollision(PhysObj* a, PhysObj* b, void* data)
{
    auto* manager = static_cast<CollisionMgr*>(data);
    if (manager == nullptr)
        return;
    if (a->mShapeType == PhysObj::SHAPE_BALL)
        manager->mCollisions.emplace_back(static_cast<Ball*>(a), b);
    else if (b->mShapeType == PhysObj::SHAPE_BALL)
        manager->mCollisions.emplace_back(static_cast<Ball*>(b), a);
}

void CollisionMgr::Update(bool notify)
{
    mCandidates.clear();
    if (notify)
    {
        PhysObj::mNotifyCollisionFunc = &CollisionMgr::NotifyCollision;
        PhysObj::mNotifyCollisionData = this;
        mCollisions.clear();
    }
    SortEndPoints(mEndPointsX);
    SortEndPoints(mEndPointsY);

    Ball* current = nullptr;
    // The pairs of one ball must be adjacent in mPairs, since its candidates are resolved when the
    // ball changes. With pairs (A, 1), (A, 2), (B, 1), ball A is resolved against 1 and 2 when B
    // comes up, and B after the loop. Holes and other balls are handled at once.
    for (mPairIter = mPairs.begin(); mPairIter != mPairs.end();)
    {
        auto* ball = static_cast<Ball*>(mPairIter->mBall);
        PhysObj* other = mPairIter->mOther;
        if (ball != current)
        {
            if (current)
                current->DoCollideUpdate(mCandidates, nullptr);
            mCandidates.clear();
            current = ball;
        }
        if (ball->IsCollidableWith(other))
        {
            switch (other->mShapeType)
            {
            case PhysObj::SHAPE_HOLE:
                static_cast<Hole*>(other)->CheckCollision(ball);
                break;
            case PhysObj::SHAPE_RIR_BALL:
            case PhysObj::SHAPE_LINE:
            case PhysObj::SHAPE_POLY:
                mCandidates.push_back(other);
                break;
            case PhysObj::SHAPE_BALL:
                ball->CheckBallCollision(static_cast<Ball*>(other));
                break;
            default:
                break;
            }
        }
        ++mPairIter;
    }
    if (current)
        current->DoCollideUpdate(mCandidates, nullptr);
    mCandidates.clear();
    // Taken away again so that contacts found outside this pass are not queued here.
    PhysObj::mNotifyCollisionFunc = nullptr;
}

void CollisionMgr::BeginUpdateOneBall(Ball* ball)
{
    // The list stays in use until the ball leaves this box, so it need not be gathered at each
    // step; an object that moves into the box later is not added before then.
    mOneBallLeft = ball->mLeft - kOneBallMargin;
    mOneBallRight = ball->mRight + kOneBallMargin;
    mOneBallTop = ball->mTop - kOneBallMargin;
    mOneBallBottom = ball->mBottom + kOneBallMargin;
    mOneBallObjs.clear();
    for (const EndPoint& point : mEndPointsX)
    {
        if (point.IsLow())
            continue;
        PhysObj* obj = point.mObj;
        if (mOneBallIgnorePegs && obj->mRirInfo.get())
            continue;
        if (obj->CheckRectCollision(mOneBallLeft, mOneBallTop, mOneBallRight, mOneBallBottom))
            mOneBallObjs.push_back(obj);
    }
}

bool CollisionMgr::UpdateOneBall(Ball* ball, VaskVector2* hitPos)
{
    bool hit = false;
    mCandidates.clear();
    if (ball->mRight > mOneBallRight || ball->mLeft < mOneBallLeft || ball->mTop < mOneBallTop ||
        ball->mBottom > mOneBallBottom)
        BeginUpdateOneBall(ball);

    for (PhysObj* obj : mOneBallObjs)
    {
        // The box is larger than the ball and the list may be older than this step, so each object
        // is tested again.
        if (!obj->IsCollidable() || !obj->CheckRectCollision(ball))
            continue;
        if (obj->mShapeType == PhysObj::SHAPE_HOLE)
        {
            auto* hole = static_cast<Hole*>(obj);
            PhysObj* exit = hole->mExitHole.get();
            if (exit && hole->CheckCollision(ball))
            {
                mOneBallHoleUsed = true;
                ball->SetHoleOut(exit, 0);
                // Going through a hole is a hit only if the hole or its exit is moving on a mover;
                // otherwise mOneBallHoleUsed alone tells of it.
                const bool moving =
                    (hole->mMover.get() && hole->mMoving) || (exit->mMover.get() && exit->mMoving);
                if (moving)
                {
                    hit = true;
                    if (hitPos)
                        *hitPos = ball->GetCenter();
                }
            }
        }
        else if (obj->mShapeType >= PhysObj::SHAPE_RIR_BALL && obj->mShapeType <= PhysObj::SHAPE_POLY)
            mOneBallPairs.insert(CollisionPair(ball, obj));
    }
    // The candidates follow the order of the set, not that of the endpoint list they were gathered
    // from.
    for (const CollisionPair& pair : mOneBallPairs)
        mCandidates.push_back(pair.mOther);
    if (!mCandidates.empty() && ball->DoCollideUpdate(mCandidates, hitPos))
        hit = true;
    if (!ball->mMoved)
        ball->DoNonCollideUpdate();
    mOneBallPairs.clear();
    return hit;
}

} // namespace Vask
