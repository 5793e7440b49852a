/*
 * Puts together a level's objects, accepting each only where there is space for it. Space is
 * described by capsules, segments with a radius, which cover a still shape or the whole path of a
 * moving one. The adding methods work out such a room, test it with Fits, and only then reserve it
 * and append the objects, so a refused call leaves rooms, objects and peg count as they were. The
 * free functions at the end make the objects; Ride must attach a mover before the object is added,
 * since the room is computed from it.
 */
#include "tools/levelgen/LevelBuilder.h"

#include "tools/leveldump/LevelCheck.h"
#include "tools/leveldump/LevelGeometry.h"

#include "game/Field/Ball.h"
#include "game/Field/Brick.h"
#include "game/Field/EditValObj.h"
#include "game/Field/Mover.h"
#include "game/Field/Poly.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// Measures between the middle segments only; the caller allows for the radii. Segments that do not
// cross are closest at an end of one of them, so four end-to-segment distances are enough.
float CapsuleDistance(const Capsule& p, const Capsule& q)
{
    if (SegmentsCross(p.mA, p.mB, q.mA, q.mB))
        return 0;
    return std::min({SegmentDistance(p.mA, q.mA, q.mB), SegmentDistance(p.mB, q.mA, q.mB),
                     SegmentDistance(q.mA, p.mA, p.mB), SegmentDistance(q.mB, p.mA, p.mB)});
}

constexpr int kRoomSamples = 64;

// Interior points of each curved side of a generated brick.
constexpr int kArcSegments = 3;

// Angles run anticlockwise on screen: 90 degrees gives (0, -1), which is up.
VaskVector2 Dir(float degrees)
{
    const float a = EditValObj::DegToRad(degrees);
    return VaskVector2(cosf(a), -sinf(a));
}

void ShapeArc(Brick& brick, float radius, float thickness, float angle, float sweep)
{
    brick.mSegments = kArcSegments;
    brick.mRadius = radius;
    brick.mThickness = thickness;
    brick.mAngle = angle;
    brick.mSweepAngle = sweep;
    brick.InitFromParams();
}

} // namespace

LevelBuilder::LevelBuilder(uint32_t seed) : mRandom(seed) {}

float LevelBuilder::Uniform(float low, float high)
{
    // Dividing a 32-bit draw by 2 to the power of 32 gives a unit from 0 up to, but not including,
    // 1. The result depends on the draw alone, while the standard distributions may differ between
    // libraries.
    const double unit = static_cast<double>(mRandom()) / 4294967296.0;
    return static_cast<float>(low + (high - low) * unit);
}

int LevelBuilder::Int(int low, int high)
{
    // Both ends are included: for Int(2, 5) a draw of 10 gives 2 + 10 % 4 = 4. high must not be
    // below low, as low - 1 would make the divisor zero.
    return low + static_cast<int>(mRandom() % static_cast<uint32_t>(high - low + 1));
}

bool LevelBuilder::Fits(const std::vector<Capsule>& room) const
{
    const VaskVector2 pivot(mPivotX, mPivotY);
    for (const Capsule& c : room)
    {
        // With both ends inside the limits the whole segment is. Sideways the radius counts, up
        // and down only the middle line does.
        for (VaskVector2 end : {c.mA, c.mB})
            if (end.x - c.mRadius < mLeft - 12 || end.x + c.mRadius > mRight + 12 || end.y < mTop - 20 ||
                end.y > mBottom)
                return false;
        if (SegmentDistance(pivot, c.mA, c.mB) < mPivotClearance + c.mRadius - 10)
            return false;
        // Compares with rooms already kept, not with the other capsules of this room. The joined
        // pieces of one path would otherwise refuse each other, but it also means that callers
        // must check spacing within a group themselves.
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
    // Mirrors across x = 325, so 100 pairs with 550. Fits would not notice the two pegs
    // overlapping each other: at x = 320 and radius 10 they lie 10 apart, less than 20 plus mGap,
    // so one peg goes in the middle and the count rises by one, not two.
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
    // One full round including both pauses, and at least 1 so that a mover without times still
    // gives a valid cycle.
    const int cycle = mover ? std::max(1, mover->mTime + mover->mPause1 + mover->mPause2) : 1;
    std::vector<Capsule> room;
    VaskVector2 previous = PathPositionAfter(obj, 0);
    if (!mover)
        return {{previous, previous, radius}};
    for (int i = 1; i <= kRoomSamples; ++i)
    {
        // Whole-number steps: a cycle of 100 samples 1, 3, 4 and so on, and the last lands exactly
        // on 100, closing the path. In cycles shorter than 64 some positions repeat, which only
        // adds capsules of no length.
        const VaskVector2 at = PathPositionAfter(obj, cycle * i / kRoomSamples);
        room.push_back({previous, at, radius});
        previous = at;
    }
    return room;
}

// Corners are relative to the centre, so the farthest one gives a circle that holds the polygon at
// any rotation.
float LevelBuilder::Reach(const Poly& poly)
{
    float reach = 0;
    for (const VaskVector2& p : poly.mPoints)
        reach = std::max(reach, p.Magnitude());
    return reach;
}

std::vector<Capsule> LevelBuilder::BrickRoom(Brick& brick)
{
    // The inner side runs from end 2 to end 1, the outer from end 1 to end 2: the middle line
    // pairs them from opposite ends.
    brick.EnsureLines();
    const int inner1 = brick.mCornerIdx[Brick::INNER_END1];
    const int outer1 = brick.mCornerIdx[Brick::OUTER_END1];
    const int outer2 = brick.mCornerIdx[Brick::OUTER_END2];
    std::vector<VaskVector2> middle;
    float halfWidth = 0;
    // Stops at the end of the shorter side. Each pair gives a point halfway across the brick, and
    // the widest pair sets the radius for the entire room.
    for (int i = 0; i <= inner1 && outer1 + i <= outer2; ++i)
    {
        const Line& in = *brick.mLines[size_t(inner1 - i)].get();
        const Line& out = *brick.mLines[size_t(outer1 + i)].get();
        const VaskVector2 a(in.mX1, in.mY1), b(out.mX1, out.mY1);
        middle.push_back((a + b) * 0.5f);
        halfWidth = std::max(halfWidth, (a - b).Magnitude() / 2);
    }
    std::vector<Capsule> room;
    // The capsules join neighbouring points, one fewer than there are points, with one unit to
    // spare around the brick.
    for (size_t i = 1; i < middle.size(); ++i)
        room.push_back({middle[i - 1], middle[i], halfWidth + 1});
    return room;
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
    // Takes twice the samples of SweptRoom, all pegs at the same moment. Their paths may cross as
    // long as the pegs are never there together, which comparing swept rooms could not tell.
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
        // A ball adds its radius and a polygon its reach, so a spinning one is covered too; other
        // objects get the margin alone.
        float radius = margin;
        if (auto* ball = dynamic_cast<Ball*>(obj.get()))
            radius += ball->GetRadius();
        else if (auto* poly = dynamic_cast<Poly*>(obj.get()))
            radius += Reach(*poly);
        std::vector<Capsule> swept = SweptRoom(obj.get(), radius);
        room.insert(room.end(), swept.begin(), swept.end());
    }
    return Place(group, room);
}

// The caller supplies the room, since the object's shape is not examined here.
bool LevelBuilder::AddSolid(const SmartPtr<PhysObj>& obj, const std::vector<Capsule>& room)
{
    return Place({obj}, room);
}

// All or nothing: the objects go in together or not at all. Only those with rir info count as
// pegs, so a group may mix pegs and solids.
bool LevelBuilder::Place(const std::vector<SmartPtr<PhysObj>>& objects, const std::vector<Capsule>& room)
{
    if (!Fits(room))
        return false;
    Reserve(room);
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        mObjects.push_back(obj);
        if (obj->mRirInfo.get())
            ++mPegs;
    }
    return true;
}

// Rooms are read from where the bricks and balls are now, so they must be in their final position
// before the call.
bool LevelBuilder::AddStillGroup(const std::vector<SmartPtr<PhysObj>>& group)
{
    std::vector<Capsule> room;
    for (const SmartPtr<PhysObj>& obj : group)
    {
        if (auto* brick = dynamic_cast<Brick*>(obj.get()))
        {
            const std::vector<Capsule> own = BrickRoom(*brick);
            room.insert(room.end(), own.begin(), own.end());
        }
        else if (auto* ball = dynamic_cast<Ball*>(obj.get()))
        {
            const VaskVector2 at(ball->GetX(), ball->GetY());
            room.push_back({at, at, ball->GetRadius()});
        }
    }
    return Place(group, room);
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

SmartPtr<PhysObj> MakePlate(float x, float y, const std::vector<VaskVector2>& corners)
{
    SmartPtr<PhysObj> plate = MakePoly(x, y, corners);
    plate->mSolidColor = 0xF0485668;
    plate->mOutlineColor = 0xFFB8CAE0;
    return plate;
}

// The angle is in radians here but in degrees for MakeBarBrick. With length 100, thickness 10 and
// angle 0 the corners are (-50, -5), (-50, 5), (50, 5) and (50, -5) around the centre.
SmartPtr<PhysObj> MakeBar(float x, float y, float length, float thickness, float angle)
{
    const float c = std::cos(angle), s = -std::sin(angle); // y grows downwards
    const VaskVector2 along(c * length / 2, s * length / 2);
    const VaskVector2 across(-s * thickness / 2, c * thickness / 2);
    // Screen-anticlockwise: down the left end, along the bottom, up the right end.
    return MakePlate(x, y, {along * -1 - across, along * -1 + across, along + across, along - across});
}

// Finds where a brick's own centre lies relative to the centre of its ring, by shaping a temporary
// brick and comparing one corner known in both systems.
VaskVector2 ArcBrickMiddle(float radius, float thickness, float angle, float sweep)
{
    Brick brick;
    ShapeArc(brick, radius, thickness, angle, sweep);
    // Point 0 is the inner side's end 2, radius along angle + sweep / 2 from the ring's centre.
    return Dir(angle + sweep / 2) * radius - brick.mPoints[0];
}

// cx and cy are the centre of the ring, not of the brick, so bricks that share them and the radius
// line up along one arc.
SmartPtr<PhysObj> MakeArcBrick(float cx, float cy, float radius, float thickness, float angle, float sweep)
{
    Brick* brick = new Brick();
    brick->SetIsRir(true);
    ShapeArc(*brick, radius, thickness, angle, sweep);
    const VaskVector2 middle = ArcBrickMiddle(radius, thickness, angle, sweep);
    brick->SetPos(cx + middle.x, cy + middle.y);
    return SmartPtr<PhysObj>(brick);
}

SmartPtr<PhysObj> MakeBarBrick(float x, float y, float length, float thickness, float angle)
{
    Brick* brick = new Brick();
    brick->SetIsRir(true);
    brick->mBrickType = 5;
    brick->mRadius = length;
    brick->mThickness = thickness;
    brick->mAngle = angle + 90; // the bar lies across its centre direction
    brick->InitFromParams();
    brick->SetPos(x, y);
    return SmartPtr<PhysObj>(brick);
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

// The mover is shared, not copied, so several objects can ride one path with different counts.
// Mover and count are set before the sync, which places the object by them, and a polygon then
// takes the mover's angle before its shape is built again.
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
