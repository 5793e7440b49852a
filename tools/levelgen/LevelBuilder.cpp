#include "tools/levelgen/LevelBuilder.h"

#include "tools/leveldump/LevelCheck.h"

#include "game/Ball.h"
#include "game/Mover.h"
#include "game/Poly.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

float SegmentDistance(VaskVector2 p, VaskVector2 a, VaskVector2 b)
{
    const VaskVector2 ab = b - a;
    const float len2 = ab.MagnitudeSquared();
    float t = len2 > 0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).Magnitude();
}

float Cross(VaskVector2 a, VaskVector2 b)
{
    return a.x * b.y - a.y * b.x;
}

bool SegmentsCross(VaskVector2 a, VaskVector2 b, VaskVector2 c, VaskVector2 d)
{
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float CapsuleDistance(const Capsule& p, const Capsule& q)
{
    if (SegmentsCross(p.mA, p.mB, q.mA, q.mB))
        return 0;
    return std::min({SegmentDistance(p.mA, q.mA, q.mB), SegmentDistance(p.mB, q.mA, q.mB),
                     SegmentDistance(q.mA, p.mA, p.mB), SegmentDistance(q.mB, p.mA, p.mB)});
}

constexpr int kRoomSamples = 64;

} // namespace

LevelBuilder::LevelBuilder(uint32_t seed) : mRandom(seed) {}

float LevelBuilder::Uniform(float low, float high)
{
    const double unit = static_cast<double>(mRandom()) / 4294967296.0;
    return static_cast<float>(low + (high - low) * unit);
}

int LevelBuilder::Int(int low, int high)
{
    return low + static_cast<int>(mRandom() % static_cast<uint32_t>(high - low + 1));
}

bool LevelBuilder::Fits(const std::vector<Capsule>& room) const
{
    const VaskVector2 pivot(mPivotX, mPivotY);
    for (const Capsule& c : room)
    {
        for (VaskVector2 end : {c.mA, c.mB})
            if (end.x - c.mRadius < mLeft - 12 || end.x + c.mRadius > mRight + 12 || end.y < mTop - 20 ||
                end.y > mBottom)
                return false;
        if (SegmentDistance(pivot, c.mA, c.mB) < mPivotClearance + c.mRadius - 10)
            return false;
        for (const Capsule& kept : mRooms)
            if (CapsuleDistance(c, kept) < c.mRadius + kept.mRadius + mGap)
                return false;
    }
    return true;
}

void LevelBuilder::Reserve(const std::vector<Capsule>& room)
{
    mRooms.insert(mRooms.end(), room.begin(), room.end());
}

bool LevelBuilder::AddPeg(float x, float y, float radius)
{
    const std::vector<Capsule> room{{{x, y}, {x, y}, radius}};
    if (x - radius < mLeft - 12 || x + radius > mRight + 12 || !Fits(room))
        return false;
    Reserve(room);
    mObjects.push_back(MakePeg(x, y, radius));
    ++mPegs;
    return true;
}

bool LevelBuilder::AddPegPair(float x, float y, float radius)
{
    const float mx = 650 - x;
    if (std::fabs(mx - x) < 2 * radius + mGap)
        return AddPeg(325, y, radius);
    const std::vector<Capsule> room{{{x, y}, {x, y}, radius}, {{mx, y}, {mx, y}, radius}};
    if (!Fits(room))
        return false;
    Reserve(room);
    mObjects.push_back(MakePeg(x, y, radius));
    mObjects.push_back(MakePeg(mx, y, radius));
    mPegs += 2;
    return true;
}

std::vector<Capsule> LevelBuilder::SweptRoom(PhysObj* obj, float radius)
{
    const Mover* mover = obj->mMover.get();
    const int cycle = mover ? std::max(1, mover->mTime + mover->mPause1 + mover->mPause2) : 1;
    std::vector<Capsule> room;
    VaskVector2 previous = PathPositionAfter(obj, 0);
    if (!mover)
        return {{previous, previous, radius}};
    for (int i = 1; i <= kRoomSamples; ++i)
    {
        const VaskVector2 at = PathPositionAfter(obj, cycle * i / kRoomSamples);
        room.push_back({previous, at, radius});
        previous = at;
    }
    return room;
}

float LevelBuilder::Reach(const Poly& poly)
{
    float reach = 0;
    for (const VaskVector2& p : poly.mPoints)
        reach = std::max(reach, p.Magnitude());
    return reach;
}

bool LevelBuilder::AddMovingGroup(const std::vector<SmartPtr<PhysObj>>& group, float margin)
{
    // The group's pegs keep clear of each other over the longest cycle among them.
    std::vector<Ball*> pegs;
    int longest = 1;
    for (const SmartPtr<PhysObj>& obj : group)
    {
        if (obj->mRirInfo.get() && obj->mShapeType == PhysObj::SHAPE_RIR_BALL)
            pegs.push_back(static_cast<Ball*>(obj.get()));
        if (const Mover* mover = obj->mMover.get())
            longest = std::max(longest, mover->mTime + mover->mPause1 + mover->mPause2);
    }
    for (int i = 0; i < kRoomSamples * 2; ++i)
    {
        std::vector<VaskVector2> at;
        for (Ball* peg : pegs)
            at.push_back(PathPositionAfter(peg, longest * i / (kRoomSamples * 2)));
        for (size_t a = 0; a < pegs.size(); ++a)
            for (size_t b = a + 1; b < pegs.size(); ++b)
                if ((at[a] - at[b]).Magnitude() < pegs[a]->GetRadius() + pegs[b]->GetRadius() + mGap)
                    return false;
    }

    std::vector<Capsule> room;
    for (const SmartPtr<PhysObj>& obj : group)
    {
        float radius = margin;
        if (auto* ball = dynamic_cast<Ball*>(obj.get()))
            radius += ball->GetRadius();
        else if (auto* poly = dynamic_cast<Poly*>(obj.get()))
            radius += Reach(*poly);
        std::vector<Capsule> swept = SweptRoom(obj.get(), radius);
        room.insert(room.end(), swept.begin(), swept.end());
    }
    if (!Fits(room))
        return false;
    Reserve(room);
    for (const SmartPtr<PhysObj>& obj : group)
    {
        mObjects.push_back(obj);
        if (obj->mRirInfo.get())
            ++mPegs;
    }
    return true;
}

bool LevelBuilder::AddSolid(const SmartPtr<PhysObj>& obj, const std::vector<Capsule>& room)
{
    if (!Fits(room))
        return false;
    Reserve(room);
    mObjects.push_back(obj);
    if (obj->mRirInfo.get())
        ++mPegs;
    return true;
}

SmartPtr<PhysObj> MakePeg(float x, float y, float radius)
{
    Ball* peg = new Ball(true);
    peg->SetIsRir(true);
    peg->SetRadius(radius);
    peg->SetPos(x, y);
    return SmartPtr<PhysObj>(peg);
}

SmartPtr<PhysObj> MakePoly(float x, float y, const std::vector<VaskVector2>& corners)
{
    Poly* poly = new Poly();
    poly->mCenterX = x;
    poly->mCenterY = y;
    for (const VaskVector2& corner : corners)
        poly->AddPoint(corner.x, corner.y);
    poly->Close();
    return SmartPtr<PhysObj>(poly);
}

SmartPtr<PhysObj> MakeBar(float x, float y, float length, float thickness, float angle)
{
    const float c = std::cos(angle), s = -std::sin(angle); // y grows downwards
    const VaskVector2 along(c * length / 2, s * length / 2);
    const VaskVector2 across(-s * thickness / 2, c * thickness / 2);
    // Screen-anticlockwise: down the left end, along the bottom, up the right end.
    return MakePoly(x, y, {along * -1 - across, along * -1 + across, along + across, along - across});
}

SmartPtr<Mover> MakeMover(int type, float x, float y, int radius, int time)
{
    SmartPtr<Mover> mover(new Mover());
    mover->mType = type;
    mover->mRadius = radius;
    mover->mTime = time;
    mover->SetPos(x, y);
    return mover;
}

void Ride(PhysObj* obj, const SmartPtr<Mover>& mover, int count)
{
    obj->mMover = mover;
    obj->mMoveUpdateCnt = count;
    obj->SyncPosWithMover();
    if (auto* poly = dynamic_cast<Poly*>(obj))
    {
        poly->mRotation = mover->mAngle;
        poly->mDrawAngle = mover->mAngle;
        poly->InitFromPoints();
    }
}

} // namespace Vask
