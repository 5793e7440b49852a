/*
 * Models a polygon as points relative to its centre plus one Line for each edge, and answers hit
 * and containment questions from those edges. mPoints keeps the shape unrotated, mRotPoints the
 * rotated start of each edge relative to the centre, and mLines the edges in level coordinates. A
 * closed outline repeats its first point at the end. SetPos and DelayedInitRotatedFromPoints leave
 * the edges stale and set a pending flag. EnsureLines must therefore run before edge coordinates
 * are read, as the queries here do.
 */
#include "game/Field/Poly.h"

#include "TarnLib/TarnCommon.h"
#include "game/Field/BoardUnits.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// 1e12 as a 32-bit float: the empty bounding rectangle.
constexpr float kFar = 999999995904.0f;

// Whether the edge crosses the ray from (x, y) toward +x (the even-odd rule).
bool CrossesRay(const Line& edge, float x, float y)
{
    // Each edge owns its lower y but not its higher one, so a corner between two rising edges
    // counts once: of 0 to 10 and 10 to 20, only the second is crossed at y = 10. A horizontal
    // edge fails both ranges, which keeps the divisor from being zero.
    const float x1 = edge.mX1, y1 = edge.mY1, x2 = edge.mX2, y2 = edge.mY2;
    return ((y1 != y2 && y1 <= y && y < y2) || (y2 <= y && y < y1)) &&
           x < x1 + (y - y1) * (x2 - x1) / (y2 - y1);
}

VaskVector2 Rotate(const VaskVector2& p, float c, float s)
{
    // A quarter turn (c = 0, s = 1) takes (1, 0) to (0, -1). As mTop is the smallest y, a positive
    // angle turns counter-clockwise as seen on screen.
    return VaskVector2(p.x * c + p.y * s, p.y * c - p.x * s);
}

} // namespace

Poly::Poly()
{
    InitDefaults();
    mShapeType = SHAPE_POLY;
}

void Poly::InitDefaults()
{
    mNormalDir = 1;
    mRotation = mRotationVel = mDrawAngle = 0;
    // SetScale divides by this value, so it must not be zero.
    mScale = 1;
    mGrowTimer = mGrowType = mFlashTimer = 0;
    mImageTile = mImageMirror = false;
    mFlashOnGrow = true;
    mRotationPending = mMovePending = mRotationStopped = false;
}

void Poly::AddPoint(float x, float y)
{
    mPoints.emplace_back(x, y);
}

void Poly::Close()
{
    if (mPoints.size() < 2)
        return;
    // 100 is the square of 10 units: an end point 6 away from the start (36) is taken as the same
    // corner and the start moves onto it. Otherwise a copy of the start is added to close the
    // outline.
    if ((mPoints.back() - mPoints.front()).MagnitudeSquared() < 100)
        mPoints.front() = mPoints.back();
    else
        mPoints.push_back(mPoints.front());
    InitFromPoints();
}

void Poly::InitFromRect(float x, float y, float width, float height)
{
    mPoints.clear();
    // The size counts both border positions: x = 100 with width 41 gives hw = 20, a centre of 120
    // and edges at 100 and 140.
    const float hw = (width - 1) / 2;
    const float hh = (height - 1) / 2;
    // The order is top left, bottom left, bottom right, top right and back. GetStandardRectF
    // relies on edges 0 and 2 starting at opposite corners.
    mPoints = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    mCenterX = x + hw;
    mCenterY = y + hh;
    mIsRect = true;
    InitFromPoints();
}

void Poly::InitFromPoints()
{
    const size_t edges = mPoints.size() > 1 ? mPoints.size() - 1 : 0;
    // The Line objects are replaced only when the number of edges changes; otherwise they are
    // initialised again in place.
    if (mLines.size() != edges)
    {
        mLines.clear();
        mRotPoints.assign(edges, VaskVector2());
        for (size_t i = 0; i < edges; ++i)
        {
            Line* line = new Line(0, 0, 0, 0);
            line->mOneSided = mNormalDir != 0;
            mLines.emplace_back(line);
        }
    }
    mRotPoints.resize(edges);
    if (mRotation == 0)
    {
        const VaskVector2 centre(mCenterX, mCenterY);
        for (size_t i = 0; i < edges; ++i)
        {
            const VaskVector2 a = mPoints[i] + centre;
            const VaskVector2 b = mPoints[i + 1] + centre;
            mLines[i]->Init(a.x, a.y, b.x, b.y);
            mRotPoints[i] = a - centre;
        }
        CalcBoundingBox();
    }
    else
        InitRotatedFromPoints(mRotation);
    CheckConvex();
}

void Poly::InitRotatedFromPoints(float angle)
{
    if (mPoints.size() < 2)
        return;
    // The edges are rebuilt from the current centre with the new angle, which settles a pending
    // move as well as a pending rotation.
    mRotationPending = mMovePending = false;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const VaskVector2 centre(mCenterX, mCenterY);
    const size_t edges = std::min(mLines.size(), mPoints.size() - 1);
    for (size_t i = 0; i < edges; ++i)
    {
        const VaskVector2 a = Rotate(mPoints[i], c, s) + centre;
        const VaskVector2 b = Rotate(mPoints[i + 1], c, s) + centre;
        mLines[i]->Init(a.x, a.y, b.x, b.y);
        if (i < mRotPoints.size())
            mRotPoints[i] = VaskVector2(mLines[i]->mX1, mLines[i]->mY1) - centre;
    }
    CalcBoundingBox();
}

void Poly::DelayedInitRotatedFromPoints(float angle)
{
    // Turns the points only to find the new bounding box. The angle is not stored, and EnsureLines
    // later rebuilds from mRotation, so mRotation must hold the same angle by then.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    mLeft = mTop = kFar;
    mRight = mBottom = -kFar;
    for (const VaskVector2& point : mPoints)
    {
        const VaskVector2 p = Rotate(point, c, s) + VaskVector2(mCenterX, mCenterY);
        mLeft = std::min(mLeft, p.x);
        mRight = std::max(mRight, p.x);
        mTop = std::min(mTop, p.y);
        mBottom = std::max(mBottom, p.y);
    }
    mRotationPending = true;
}

void Poly::EnsureLines()
{
    // Rotation goes first because its rebuild already uses the current centre. For a move alone
    // the centre passed is the present one, so the shift is zero and only the edges are placed
    // anew.
    if (mRotationPending)
        InitRotatedFromPoints(mRotation);
    else if (mMovePending)
        ActualSetPos(mCenterX, mCenterY);
}

void Poly::CalcBoundingBox()
{
    // Starts inside out so that the first edge sets every side. Without edges it stays that way,
    // and CheckCollision turns everything away at its box test.
    mLeft = mTop = kFar;
    mRight = mBottom = -kFar;
    for (const SmartPtr<Line>& line : mLines)
    {
        mLeft = std::min(mLeft, line->mLeft);
        mRight = std::max(mRight, line->mRight);
        mTop = std::min(mTop, line->mTop);
        mBottom = std::max(mBottom, line->mBottom);
    }
}

void Poly::CheckConvex()
{
    const size_t count = mPoints.size();
    // Two points or fewer leave mClosed and mConvex as they were.
    if (count <= 2)
        return;
    mClosed = mPoints.back() == mPoints.front();
    if (!mClosed)
    {
        mConvex = false;
        return;
    }
    mConvex = true;
    // The last point repeats the first, so this is the closing edge, and the corner at the start
    // is tested like the others.
    VaskVector2 prev = mPoints[0] - mPoints[count - 2];
    int sign = 0;
    for (size_t i = 1; i < count; ++i)
    {
        const VaskVector2 e = mPoints[i] - mPoints[i - 1];
        // The sign tells which way the outline turns. Straight corners give 0 and are passed over;
        // a left and a right turn in the same outline make it concave.
        const float cross = prev.x * e.y - prev.y * e.x;
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0)
        {
            if (sign == 0)
                sign = s;
            else if (s != sign)
                mConvex = false;
        }
        prev = e;
    }
}

void Poly::SetNormalDir(int dir)
{
    // The opposite direction is reached by reversing the points, which makes the edges run the
    // other way. Direction 0 makes the edges two-sided instead.
    if (dir == -mNormalDir && dir != 0)
        ReverseLines();
    else if (dir == 0)
        for (SmartPtr<Line>& line : mLines)
            line->mOneSided = false;
    mNormalDir = dir;
}

void Poly::ReverseLines()
{
    std::reverse(mPoints.begin(), mPoints.end());
    InitFromPoints();
}

void Poly::SetPos(float x, float y)
{
    // The shift has to be worked out before the centre is overwritten. The edges are left for
    // EnsureLines, so several moves in a row cost one update.
    const float dx = x - mCenterX;
    const float dy = y - mCenterY;
    mCenterX = x;
    mCenterY = y;
    PhysObj::Translate(dx, dy);
    mMovePending = true;
}

void Poly::ActualSetPos(float x, float y)
{
    mMovePending = false;
    const float dx = x - mCenterX;
    const float dy = y - mCenterY;
    mCenterX = x;
    mCenterY = y;
    PhysObj::Translate(dx, dy);
    // mRotPoints already includes the rotation, so moving needs no sine or cosine.
    for (size_t i = 0; i < mLines.size() && i < mRotPoints.size(); ++i)
        mLines[i]->SetPos(mCenterX + mRotPoints[i].x, mCenterY + mRotPoints[i].y);
}

void Poly::SetVelocity(float vx, float vy)
{
    for (SmartPtr<Line>& line : mLines)
        line->SetVelocity(vx, vy);
}

void Poly::SetRotation(float angle)
{
    if (angle == mRotation)
        return;
    // The mover keeps its own copy of the angle, which has to follow this one.
    mRotation = mDrawAngle = GetCanonicalAngleRad(angle);
    if (mMover.get())
        mMover->mRotation = mRotation;
    InitRotatedFromPoints(mRotation);
}

void Poly::SetScale(float scale)
{
    // Written this way round the test also turns away NaN. Refusing zero keeps the division by
    // mScale valid on the next call.
    if (!(scale > 0))
        return;
    // The points already carry the old scale, so only the ratio is applied: from 2 to 3 they grow
    // by 1.5.
    const float factor = scale / mScale;
    for (VaskVector2& point : mPoints)
        point *= factor;
    mScale = scale;
    InitFromPoints();
}

void Poly::MoveCenterTo(float x, float y)
{
    // The centre moves one way, the points and the image offset the other, so an unrotated shape
    // stays put: with the centre going from 100 to 110, a point at 5 becomes -5 and still lies at
    // 105.
    const VaskVector2 d(x - mCenterX, y - mCenterY);
    for (VaskVector2& point : mPoints)
        point -= d;
    mCenterX += d.x;
    mCenterY += d.y;
    mImageDX -= d.x;
    mImageDY -= d.y;
    if (mMover.get())
        mMover->Translate(d.x, d.y);
    InitFromPoints();
}

bool Poly::PointInside(float x, float y)
{
    EnsureLines();
    // Each crossing flips the answer, so an odd number of crossings means inside.
    bool inside = false;
    for (const SmartPtr<Line>& line : mLines)
        if (CrossesRay(*line.get(), x, y))
            inside = !inside;
    return inside;
}

bool Poly::GetStandardRectF(TRect<double>& out)
{
    if (!IsUnrotatedRect())
        return false;
    EnsureLines();
    const Line& topLeft = *mLines[0].get();
    const Line& bottomRight = *mLines[2].get();
    out = TRect<double>(topLeft.mX1, topLeft.mY1, static_cast<double>(bottomRight.mX1) - topLeft.mX1,
                        static_cast<double>(bottomRight.mY1) - topLeft.mY1);
    return true;
}

bool Poly::GetStandardRect(TRect<int>& out)
{
    TRect<double> r;
    if (!GetStandardRectF(r))
        return false;
    out =
        TRect<int>(LevelToPixels(static_cast<float>(r.mX)), LevelToPixels(static_cast<float>(r.mY)),
                   LevelToPixels(static_cast<float>(r.mWidth)), LevelToPixels(static_cast<float>(r.mHeight)));
    return true;
}

bool Poly::CheckCollision(VaskVector2 pos, VaskVector2 vel, float radius, float& time, VaskVector2& hitPos,
                          VaskVector2& hitNormal, VaskVector2& surfaceVel, VaskVector2& spinVel)
{
    // Tested against the box before EnsureLines, so a distant ball does not cause an edge rebuild.
    // The box must therefore be current even while the edges are stale.
    if (pos.x + radius < mLeft - Line::kBroadMargin || pos.x - radius > mRight + Line::kBroadMargin ||
        pos.y + radius < mTop - Line::kBroadMargin || pos.y - radius > mBottom + Line::kBroadMargin)
        return false;
    EnsureLines();

    const bool insideTest = mNormalDir == 1 && mClosed;
    Line* hitEdge = nullptr;
    Line* bestEdge = nullptr;
    float bestDepth = 1e7f;
    int crossings = 0;
    for (const SmartPtr<Line>& edge : mLines)
    {
        // The edges share time and the hit outputs, so each one starts from what the edges before
        // it left there.
        if (edge->CheckCollision(pos, vel, radius, time, hitPos, hitNormal, surfaceVel, false))
            hitEdge = edge.get();
        // A zero-length edge has no side to be behind.
        if (!insideTest || edge->IsDegenerate())
            continue;
        // Positive when the ball's centre is behind the edge. With normal (0, -1), an edge at y =
        // 100 and a centre at y = 103, the dot product is -3 and the depth 3.
        const float depth = -edge->mNormal.Dot(pos - VaskVector2(edge->mX1, edge->mY1));
        if (mConvex)
        {
            // For a convex shape the smallest depth over the edges is enough: if it is above zero,
            // the centre is behind every edge tested and thus inside, and no ray has to be
            // counted.
            if (depth < bestDepth)
            {
                bestDepth = depth;
                bestEdge = edge.get();
            }
            continue;
        }
        if (CrossesRay(*edge.get(), pos.x, pos.y))
            ++crossings;
        // In a concave shape a point inside can lie in front of some edges, so only those it is
        // behind compete, and the ray count decides whether it is inside.
        if (depth > 0 && depth < bestDepth)
        {
            bestDepth = depth;
            bestEdge = edge.get();
        }
    }
    if (insideTest && mConvex && bestDepth > 0)
        crossings = 1;
    // A hit already at time 0 is kept. Otherwise a centre inside the polygon overrides the edge
    // hits with an immediate one.
    if ((crossings & 1) != 0 && bestEdge != nullptr && time != 0)
    {
        time = 0;
        // Places the ball just outside the nearest edge: 3 deep with radius 6, it moves 9 along
        // the normal.
        hitPos = pos + bestEdge->mNormal * (bestDepth + radius);
        hitNormal = bestEdge->mNormal;
        bestEdge->CalcEdgeHitVelocity(hitNormal, surfaceVel);
        hitEdge = bestEdge;
    }
    if (hitEdge == nullptr)
        return false;
    if (mRotationVel != 0)
    {
        // The speed of the surface at the hit point due to rotation, in the same turning sense as
        // Rotate. It is added to what spinVel holds: a hit 10 right of the centre at 0.1 per step
        // changes y by -1.
        spinVel.x += (hitPos.y - mCenterY) * mRotationVel;
        spinVel.y += -(hitPos.x - mCenterX) * mRotationVel;
    }
    return true;
}

} // namespace Vask
