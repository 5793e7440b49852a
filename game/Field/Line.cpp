/*
 * Keeps a straight segment with its derived geometry and finds where a moving circle first meets
 * it. Init derives direction, bounds, unit normal and plane constant from the two ends, and SetPos
 * refreshes only what a shift changes; code that moves the ends must go through one of them, or
 * the cached values stop matching. CheckCollision tries a coarse box, then existing overlap, then
 * the face, then the ends. The swept tests share one in-out time, so a later test replaces the
 * result only with an earlier contact.
 */
#include "game/Field/Line.h"

#include "TarnLib/DataSync.h"
#include "framework/graphics/Graphics.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/OutlineDrawing.h"
#include "game/Field/RecordRanges.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

bool Line::mAllowKissCollision = false;

Line::Line()
{
    mShapeType = SHAPE_LINE;
}

Line::Line(float x1, float y1, float x2, float y2) : Line()
{
    Init(x1, y1, x2, y2);
}

void Line::Init(float x1, float y1, float x2, float y2)
{
    mX1 = x1;
    mX2 = x2;
    mY1 = y1;
    mY2 = y2;
    mDeltaX = x2 - x1;
    mDeltaY = y2 - y1;
    mLeft = std::min(x1, x2);
    mRight = std::max(x1, x2);
    mTop = std::min(y1, y2);
    mBottom = std::max(y1, y2);
    // The comparison is strict, so a 45 degree segment such as (0,0)-(10,10) isn't steep and is
    // ranged along x.
    mSteep = std::fabs(static_cast<double>(y1) - y2) > std::fabs(static_cast<double>(x1) - x2);
    // The direction turned a quarter: (0,0)-(10,0) gives (0,1). Swapping the ends flips it, which
    // changes the solid side of a one-sided line.
    mNormal = VaskVector2(y1 - y2, x2 - x1).Normalize();
    // Makes mNormal.Dot(p) + mPlaneDist the signed distance of p. For a line at y = 5 with normal
    // (0,1) the constant is -5, and a point at y = 8 gets 3.
    mPlaneDist = -mNormal.Dot(VaskVector2(x1, y1));
}

// Direction, normal and steepness survive a shift, so they are reused and pick up no rounding from
// repeated moves. The deltas must already be set.
void Line::SetPos(float x, float y)
{
    mX1 = x;
    mY1 = y;
    mX2 = x + mDeltaX;
    mY2 = y + mDeltaY;
    mLeft = std::min(mX1, mX2);
    mRight = std::max(mX1, mX2);
    mTop = std::min(mY1, mY2);
    mBottom = std::max(mY1, mY2);
    mPlaneDist = -mNormal.Dot(VaskVector2(mX1, mY1));
}

void Line::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    const bool clone = mSyncType == 3;

    // When writing, these flags leave a zero velocity out of the record; when reading, the stored
    // bits overwrite them.
    bool hasVelX = mVelX != 0;
    bool hasVelY = mVelY != 0;
    sync.SyncBoolBit(hasVelX);
    sync.SyncBoolBit(hasVelY);
    sync.SyncBoolBit(mOneSided);
    sync.EndBit();
    sync.SyncFloat(mX1, RecordRange::kPlace);
    sync.SyncFloat(mY1, RecordRange::kPlace);
    sync.SyncFloat(mX2, RecordRange::kPlace);
    sync.SyncFloat(mY2, RecordRange::kPlace);
    // An absent component means zero, so old values are cleared before the optional reads.
    if (reading)
        mVelX = mVelY = 0;
    if (hasVelX)
        sync.SyncFloat(mVelX, RecordRange::kStep);
    if (hasVelY)
        sync.SyncFloat(mVelY, RecordRange::kStep);
    // Only the cached values that SetPos doesn't rebuild are stored; the bounds, plane constant
    // and second end follow from them.
    if (clone)
    {
        sync.SyncFloat(mDeltaX, RecordRange::kPlace);
        sync.SyncFloat(mDeltaY, RecordRange::kPlace);
        sync.SyncFloat(mNormal.x, RecordRange::kFactor);
        sync.SyncFloat(mNormal.y, RecordRange::kFactor);
        sync.SyncBoolBit(mSteep);
        sync.EndBit();
    }
    if (!reading)
        return;
    if (clone)
        SetPos(mX1, mY1); // keeps the copied direction and normal exactly
    else
        Init(mX1, mY1, mX2, mY2);
}

bool Line::InRange(VaskVector2 p) const
{
    // The longer axis is used because the other range can shrink to nothing: a vertical segment
    // has mLeft == mRight.
    if (mSteep)
        return p.y >= mTop && p.y <= mBottom;
    return p.x >= mLeft && p.x <= mRight;
}

float Line::GetDistanceFromPoint(float x, float y) const
{
    if (InRange(VaskVector2(x, y)))
        return std::fabs(mNormal.Dot(VaskVector2(x, y)) + mPlaneDist);
    // Past the ends the nearer end counts. For (0,0)-(10,0) and the point (13,4) the squares are
    // 185 and 25, so the result is 5. Comparing squares needs only one root.
    const float d1 = (VaskVector2(x, y) - VaskVector2(mX1, mY1)).MagnitudeSquared();
    const float d2 = (VaskVector2(x, y) - VaskVector2(mX2, mY2)).MagnitudeSquared();
    return std::sqrt(std::min(d1, d2));
}

int CalcClipCode(float x, float y, const TRect<int>& rect)
{
    // Bits combine at the corners: left and above gives 3. A point on the border keeps 0 and
    // counts as inside.
    int code = 0;
    if (x < static_cast<float>(rect.mX))
        code |= 1;
    if (y < static_cast<float>(rect.mY))
        code |= 2;
    if (x > static_cast<float>(rect.mX + rect.mWidth))
        code |= 4;
    if (y > static_cast<float>(rect.mY + rect.mHeight))
        code |= 8;
    return code;
}

void CalcMinMax(const VaskVector2* points, int count, const VaskVector2& axis, float& min, float& max)
{
    // With no points min stays above max. Projections must lie within these starting limits for
    // the result to hold.
    min = 1e10f;
    max = -1e10f;
    for (int i = 0; i < count; ++i)
    {
        const float d = points[i].Dot(axis);
        min = std::min(min, d);
        max = std::max(max, d);
    }
}

bool Line::IsPartlyInsideRect(const TRect<int>& rect) const
{
    const int code1 = CalcClipCode(mX1, mY1, rect);
    const int code2 = CalcClipCode(mX2, mY2, rect);
    if (code1 == 0 || code2 == 0)
        return true;
    // A shared bit puts both ends beyond the same side, so the segment can't reach the rectangle.
    if ((code1 & code2) != 0)
        return false;
    const float left = static_cast<float>(rect.mX);
    const float top = static_cast<float>(rect.mY);
    const float right = static_cast<float>(rect.mX + rect.mWidth);
    const float bottom = static_cast<float>(rect.mY + rect.mHeight);
    const VaskVector2 corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    const VaskVector2 ends[2] = {{mX1, mY1}, {mX2, mY2}};
    // Separating axis test: the shapes are apart if their projections miss each other on one of
    // these axes. The third is the segment's normal, whose length doesn't matter for comparing.
    // For a 10 x 10 rectangle at the origin and (-6,5)-(5,16), it gives at most 110 for the
    // rectangle and 121 for the segment, so they miss.
    const VaskVector2 axes[3] = {{1, 0}, {0, 1}, {mY1 - mY2, mX2 - mX1}};
    for (const VaskVector2& axis : axes)
    {
        float rectMin, rectMax, lineMin, lineMax;
        CalcMinMax(corners, 4, axis, rectMin, rectMax);
        CalcMinMax(ends, 2, axis, lineMin, lineMax);
        if (rectMin > lineMax || rectMax < lineMin)
            return false;
    }
    return true;
}

void Line::Draw(Graphics* g)
{
    g->SetColor(Color(static_cast<int>(mOutlineColor)));
    DrawFieldLine(g, LevelToPixels(mX1), LevelToPixels(mY1), LevelToPixels(mX2), LevelToPixels(mY2));
}

// --- Editing ---

void Line::EditDrawOutline(Graphics* g)
{
    // EditGetDragMode leaves 1 or 2 here once an end is picked, and no outline is drawn then.
    if (mEditDragMode != 0)
        return;
    // A box reaching 3 units to each side: for (0,0)-(10,0), w is (3,0) and p is (0,-3), so the
    // long sides lie at y = -3 and y = 3.
    const VaskVector2 w = VaskVector2(mDeltaX, mDeltaY).Normalize() * 3;
    const VaskVector2 p(w.y, -w.x);
    const VaskVector2 a = VaskVector2(mX1, mY1) + p;
    const VaskVector2 b = VaskVector2(mX2, mY2) + p;
    const VaskVector2 c = VaskVector2(mX2, mY2) - p;
    const VaskVector2 d = VaskVector2(mX1, mY1) - p;
    // The first corner is repeated so that the fourth line closes the box.
    const VaskVector2 loop[5] = {a, b, c, d, a};
    for (int i = 0; i < 4; ++i)
        g->DrawLine(static_cast<int>(loop[i].x), static_cast<int>(loop[i].y), static_cast<int>(loop[i + 1].x),
                    static_cast<int>(loop[i + 1].y));
}

void Line::EditDrawPoints(Graphics* g)
{
    g->FillRect(static_cast<int>(mX1) - 1, static_cast<int>(mY1) - 1, 3, 3);
    g->FillRect(static_cast<int>(mX2) - 1, static_cast<int>(mY2) - 1, 3, 3);
}

bool Line::EditContains(float x, float y, bool wide)
{
    return GetDistanceFromPoint(x, y) < (wide ? 20.0f : 5.0f);
}

bool Line::EditIntersects(const TRect<int>& rect)
{
    return IsPartlyInsideRect(rect);
}

void Line::EditGetDragMode(float x, float y)
{
    const float d1 = (VaskVector2(x, y) - VaskVector2(mX1, mY1)).MagnitudeSquared();
    const float d2 = (VaskVector2(x, y) - VaskVector2(mX2, mY2)).MagnitudeSquared();
    // Equal distances pick the second end.
    mEditDragMode = d1 < d2 ? 1 : 2;
}

void Line::EditDoPointDrag(float x, float y)
{
    // Moving one end changes the direction, so Init must rebuild everything; SetPos would drag the
    // other end along.
    if (mEditDragMode == 1)
        Init(x, y, mX2, mY2);
    else
        Init(mX1, mY1, x, y);
}

void Line::EditReflect(float x, float y, bool horizontal, bool reflectShape)
{
    PhysObj::EditReflect(x, y, horizontal, reflectShape);
    if (!reflectShape)
        return;
    // Swapping one coordinate between the ends mirrors the segment inside its own bounds:
    // (0,0)-(10,4) becomes (10,0)-(0,4).
    if (horizontal)
        Init(mX2, mY1, mX1, mY2);
    else
        Init(mX1, mY2, mX2, mY1);
}

// --- Swept circle ---

void Line::CalcEdgeHitVelocity(VaskVector2 normal, VaskVector2& out) const
{
    // Keeps only the part of the velocity along the normal: (3,4) against normal (0,1) gives
    // (0,4), so sliding along the face adds nothing.
    out = normal * VaskVector2(mVelX, mVelY).Dot(normal);
}

void Line::CalcVertexHitVelocity(VaskVector2 normal, VaskVector2& out) const
{
    out = normal * VaskVector2(mVelX, mVelY).Dot(normal);
}

bool Line::CheckCollision(VaskVector2 pos, VaskVector2 vel, float radius, float& time, VaskVector2& hitPos,
                          VaskVector2& hitNormal, VaskVector2& surfaceVel, bool testBothEnds)
{
    // Only the starting position is tested, so this relies on vel being no longer than the margin.
    // With radius 10 and mLeft 100, a centre left of x = 70 is rejected.
    if (pos.x + radius < mLeft - kBroadMargin || pos.x - radius > mRight + kBroadMargin ||
        pos.y + radius < mTop - kBroadMargin || pos.y - radius > mBottom + kBroadMargin)
        return false;
    // A zero-length segment has no normal to push along.
    if (IsDegenerate())
        return false;
    // Existing overlap is settled first: nothing can be earlier than time 0, so the swept tests
    // are skipped.
    if (CheckPenetration(pos, radius, hitPos, hitNormal, surfaceVel))
    {
        time = 0;
        return true;
    }
    bool hit = CheckEdgeTimeCollision(pos, vel, radius, hitPos, hitNormal, surfaceVel, time);
    // The |= operator doesn't short-circuit, so this test runs even after a face hit and can still
    // replace it with an earlier contact.
    hit |= CheckVertexTimeCollision(pos, vel, radius, time, hitPos, mX1, mY1, hitNormal, surfaceVel);
    if (testBothEnds)
        hit |= CheckVertexTimeCollision(pos, vel, radius, time, hitPos, mX2, mY2, hitNormal, surfaceVel);
    return hit;
}

bool Line::CheckPenetration(VaskVector2 pos, float radius, VaskVector2& hitPos, VaskVector2& hitNormal,
                            VaskVector2& surfaceVel)
{
    // The skin keeps a resting ball from counting as overlapping: at radius 10 the limit is 9.99,
    // so a ball pushed out to distance 10 passes as clear.
    const float rr = radius - kSkin;
    float d = mNormal.Dot(pos) + mPlaneDist;
    if (std::fabs(d) > rr)
        return false;
    if (mSteep ? (pos.y + radius < mTop || pos.y - radius > mBottom)
               : (pos.x + radius < mLeft || pos.x - radius > mRight))
        return false;
    VaskVector2 crossing;
    const int k = CircleIntersect(pos.x, pos.y, rr, &crossing, nullptr);
    if (k == 0)
        return false;
    // Two crossings mean the segment cuts right through the circle, so the ball is pushed off the
    // face. With radius 10 and d = 6 it moves 4 along the normal. On a one-sided line d = -6 isn't
    // flipped, and the ball moves 16, out to the front.
    if (k == 2)
    {
        VaskVector2 normal = mNormal;
        if (!mOneSided && d < 0)
        {
            normal = -normal;
            d = -d;
        }
        hitNormal = normal;
        hitPos = pos + normal * (radius - d);
        CalcEdgeHitVelocity(hitNormal, surfaceVel);
        return true;
    }
    const VaskVector2 e1(mX1, mY1);
    const VaskVector2 e2(mX2, mY2);
    const bool firstNearer = (e1 - pos).MagnitudeSquared() < (e2 - pos).MagnitudeSquared();
    const VaskVector2 end = firstNearer ? e1 : e2;
    const VaskVector2 other = firstNearer ? e2 : e1;
    // With one crossing an end lies inside the circle. Shifting by this vector brings the outline
    // onto that end, and the skin added below makes the distance the full radius.
    VaskVector2 push = end - crossing;
    // An end exactly on the outline gives no shift, so a small nudge along the segment, out past
    // the end, replaces it.
    if (push.x == 0 && push.y == 0)
        push = (end - other).Normalize() * kSkin;
    hitPos = pos + push;
    hitNormal = (hitPos - end).Normalize();
    hitPos += hitNormal * kSkin;
    CalcVertexHitVelocity(hitNormal, surfaceVel);
    return true;
}

bool Line::CheckEdgeTimeCollision(VaskVector2 pos, VaskVector2 vel, float radius, VaskVector2& hitPos,
                                  VaskVector2& hitNormal, VaskVector2& surfaceVel, float& time)
{
    VaskVector2 n = mNormal;
    float c = mPlaneDist;
    // A two-sided line turns its normal towards the ball, and the constant flips with it to keep
    // distances positive. A one-sided line doesn't, so a ball behind it moving against the normal
    // gets a negative time below and passes through.
    if (!mOneSided && (pos - VaskVector2(mX1, mY1)).Dot(n) < 0)
    {
        n = -n;
        c = -c;
    }
    const float vn = vel.Dot(n);
    if (vn > kMaxAwaySpeed)
        return false;
    // Must come before the division by vn.
    if (vn == 0)
    {
        // A grazing contact along a vertical wall, once per ball update.
        if (!mAllowKissCollision || n.y != 0)
            return false;
        if (!InRange(pos - n * radius))
            return false;
        if (std::fabs(pos.Dot(n) + c) > radius)
            return false;
        time = 0;
        hitPos = pos;
        hitNormal = n;
        surfaceVel = VaskVector2();
        // Uses up the allowance, so another grazing contact is refused until the flag is set
        // again.
        mAllowKissCollision = false;
        return true;
    }
    // Time until the centre is radius - kSkin from the line. With radius 10, distance 30 and vn =
    // -4 it is (9.99 - 30) / -4 = 5.0025.
    const float s = ((radius - kSkin) - c - pos.Dot(n)) / vn;
    if (!(s >= 0 && s < time))
        return false;
    const VaskVector2 centre = pos + vel * s;
    // The touching point, not the centre, must lie on the segment; beyond it the vertex tests
    // decide.
    if (!InRange(centre - n * radius))
        return false;
    time = s;
    // Adds the skin back, so the centre rests a full radius from the line.
    hitPos = centre + n * kSkin;
    hitNormal = n;
    CalcEdgeHitVelocity(n, surfaceVel);
    return true;
}

bool Line::CheckVertexTimeCollision(VaskVector2 pos, VaskVector2 vel, float radius, float& time,
                                    VaskVector2& hitPos, float vertexX, float vertexY, VaskVector2& hitNormal,
                                    VaskVector2& surfaceVel)
{
    const VaskVector2 vertex(vertexX, vertexY);
    const VaskVector2 d = pos - vertex;
    const float rr = radius - kSkin;
    const float a = vel.Dot(vel);
    // A ball at rest meets no vertex it does not already overlap.
    if (a == 0)
        return false;
    const float b = 2 * d.Dot(vel);
    const float c = d.Dot(d) - rr * rr;
    // Solves for the times when the centre is rr from the vertex; a negative value means the path
    // misses it.
    const float q = b * b - 4 * a * c;
    if (q < 0)
        return false;
    // The smaller root is the moment of entry; the larger one is where the circle would leave.
    float s = (-b - std::sqrt(q)) / (2 * a);
    if (!(s >= 0 && s < time))
        return false;
    // Backs off along the path by the skin. For radius 10, a vertex 30 ahead and speed 4, 5.0025
    // becomes 5. This can take s just below 0, so the reported time is clamped while hitPos keeps
    // the backed-off place.
    s -= kSkin / vel.Magnitude();
    hitPos = pos + vel * s;
    time = s > 0 ? s : 0;
    hitNormal = (hitPos - vertex).Normalize();
    CalcVertexHitVelocity(hitNormal, surfaceVel);
    return true;
}

int Line::CircleIntersect(float centreX, float centreY, float radius, VaskVector2* first,
                          VaskVector2* second) const
{
    const VaskVector2 e1(mX1, mY1);
    const VaskVector2 f = e1 - VaskVector2(centreX, centreY);
    const VaskVector2 dir(mX2 - mX1, mY2 - mY1);
    const float a = dir.Dot(dir);
    // A zero-length segment would divide by zero below.
    if (a == 0)
        return 0;
    const float b = 2 * f.Dot(dir);
    const float c = f.Dot(f) - radius * radius;
    const float q = b * b - 4 * a * c;
    if (q < 0)
        return 0;
    const float root = std::sqrt(q);
    // Positions along the segment, 0 at the first end and 1 at the second. For (0,0)-(20,0) and a
    // circle of radius 5 at (10,0) they are 0.75 and 0.25, so first receives (15,0), the crossing
    // nearer the second end. A tangent has equal roots and counts as two.
    const float u1 = (-b + root) / (2 * a);
    const float u2 = (-b - root) / (2 * a);
    int count = 0;
    if (u1 >= 0 && u1 <= 1)
    {
        if (first)
            *first = e1 + dir * u1;
        count = 1;
    }
    if (u2 >= 0 && u2 <= 1)
    {
        // A lone crossing goes to first whichever root it came from, which CheckPenetration relies
        // on when it passes null for second.
        VaskVector2* out = count == 0 ? first : second;
        if (out)
            *out = e1 + dir * u2;
        ++count;
    }
    return count;
}

} // namespace Vask
