#pragma once

#include "game/Field/CollisionInfo.h"
#include "game/Field/CollisionPair.h"

#include <bit>
#include <cstdint>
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
    // The sort compares mKey, the bound and the end point's side packed in one integer and kept
    // in the list itself; SortEndPoints brings the keys of moved objects up to date first.
    struct EndPoint
    {
        uint64_t mKey;
        uint32_t mBits;  // the bound's bits mKey was made from
        uint32_t mMoved; // whether the last refresh changed mKey
        PhysObj* mObj;
        const float* mValue; // the live bound: left or right, top or bottom

        static EndPoint Make(PhysObj* obj, const float* value, bool isLow)
        {
            return {MakeKey(*value, isLow), std::bit_cast<uint32_t>(*value), 0, obj, value};
        }
        // The bound's bits mapped so that integers order as the floats do (-0 as +0), shifted
        // up one bit; the low bit is 1 for a high end point, so equal values put low end points
        // first and touching rectangles count as overlapping.
        static uint64_t MakeKey(float value, bool isLow)
        {
            const uint32_t bits = std::bit_cast<uint32_t>(value + 0.0f);
            const uint32_t flip = (0u - (bits >> 31)) | 0x80000000u;
            return uint64_t(bits ^ flip) << 1 | (isLow ? 0u : 1u);
        }
        bool IsLow() const { return (mKey & 1) == 0; }
        bool operator<(const EndPoint& other) const { return mKey < other.mKey; }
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

    // Refreshes the keys, then insertion-sorts the list (the list was sorted, so only moved
    // points and those they pass need work), keeping the pair set in step.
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

  private:
    // SortEndPoints' list of the positions whose keys the refresh changed, kept for its storage.
    std::vector<size_t> mMovedPoints;
};

} // namespace Vask
