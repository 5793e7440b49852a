#pragma once

#include "game/Field/CollisionInfo.h"
#include "game/Field/CollisionPair.h"

#include <set>
#include <vector>

namespace Vask
{

class Ball;

// The broad phase of the field and the driver of one collision pass per update: every
// registered object's rectangle sits as end points on two sorted axis lists (sweep and prune),
// which keep the set of overlapping pairs that hold a ball in play. A pass hands each ball its
// candidates in a fixed order and queues the contacts reported. A one-ball path moves a single
// ball against the objects near it, for simulations. Holds plain pointers: the owner keeps the
// objects alive and removes them before they go.
class CollisionMgr
{
  public:
    // The sort compares mKey, a copy of the live bound kept in the list itself; SortEndPoints
    // brings the copies of moved objects up to date before it sorts.
    struct EndPoint
    {
        float mKey;
        bool mIsLow;
        PhysObj* mObj;
        const float* mValue; // the live bound: left or right, top or bottom

        // Equal values put low end points first, so touching rectangles count as overlapping.
        bool operator<(const EndPoint& other) const
        {
            // Bitwise, not short-circuit: no branch to mispredict on the many equal bounds.
            return (mKey < other.mKey) | ((mKey == other.mKey) & mIsLow & !other.mIsLow);
        }
    };

    CollisionMgr() = default;
    CollisionMgr(const CollisionMgr&) = delete;
    CollisionMgr& operator=(const CollisionMgr&) = delete;

    // Forgets every object (the candidate and contact lists stay).
    void Clear();
    void AddObj(PhysObj* obj);
    // Unknown objects are ignored.
    void RemoveObj(PhysObj* obj);
    // One pass; with notify the contacts of this pass replace mCollisions.
    void Update(bool notify);
    // The contact hook a pass installs: queues (ball, object) on the manager in data.
    static void NotifyCollision(PhysObj* a, PhysObj* b, void* data);

    void BeginUpdateOneBall(Ball* ball);
    // Moves the ball one update alone; true when it bounced, or went through a moving hole.
    bool UpdateOneBall(Ball* ball, VaskVector2* hitPos);

    // Refreshes the keys, then insertion-sorts the list, keeping the pair set in step.
    void SortEndPoints(std::vector<EndPoint>& list);
    void AddObj(PhysObj* obj, float* lowValue, float* highValue, std::vector<EndPoint>& list);
    void RemoveObj(PhysObj* obj, std::vector<EndPoint>& list);

    // Whether two objects may form a pair: one is a ball in play, and two balls in play both
    // belong to the game.
    static bool PairRule(PhysObj* a, PhysObj* b);

    static constexpr float kOneBallMargin = 75;

    bool mOneBallHoleUsed = false;
    std::vector<EndPoint> mEndPointsX;
    std::vector<EndPoint> mEndPointsY;
    std::set<CollisionPair> mPairs;
    std::set<CollisionPair>::iterator mPairIter = mPairs.end();
    std::vector<PhysObj*> mCandidates;
    std::vector<CollisionInfo> mCollisions;
    float mOneBallLeft = 0, mOneBallRight = 0, mOneBallTop = 0, mOneBallBottom = 0;
    std::vector<PhysObj*> mOneBallObjs;
    bool mOneBallIgnorePegs = false;
    std::set<CollisionPair> mOneBallPairs;
};

} // namespace Vask
