/*
 * Builds a brick's outline from a few parameters and keeps both in step while it is edited, saved
 * and loaded. InitFromParams lays the points out as a closed loop around a pivot and records in
 * mCornerIdx where the four corners fell; GetCorners reads them back through the edges. The
 * anchored edits change a parameter first, then take the old end edge from the outline not yet
 * rebuilt, and CommonAttach solves for the angle and position that put the new end on that edge.
 * Loading restores the parameters and, except for clones, rebuilds the outline from them.
 */
#include "game/Field/Brick.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/TarnCommon.h"
#include "framework/core/VaskString.h"
#include "game/Field/RecordRanges.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// The unit vector of angle a (radians) on a screen whose y axis points down.
VaskVector2 Dir(float a)
{
    return VaskVector2(cosf(a), -sinf(a));
}

// Makes a flat side whose ends are within 0.01 of each other in x (else in y) exactly level.
void Snap(const VaskVector2& p, VaskVector2& q)
{
    if (std::fabs(p.x - q.x) < 0.01f)
        q.x = p.x;
    else if (std::fabs(p.y - q.y) < 0.01f)
        q.y = p.y;
}

// An angle within 0.01 of a whole degree becomes that degree.
float RoundNearWhole(float degrees)
{
    const double e = degrees;
    // trunc rounds toward zero, so f has the sign of the angle and both signs need their own
    // tests: 44.995 gives 0.995 and goes up to 45, -44.995 gives -0.995 and goes down to -45,
    // while 30.5 is returned unchanged.
    const double f = e - std::trunc(e);
    if (f >= 0.99 || (f >= -0.01 && f <= 0))
        return static_cast<float>(std::ceil(e));
    if ((f > 0 && f <= 0.01) || f <= -0.99)
        return static_cast<float>(std::floor(e));
    return degrees;
}

} // namespace

Brick::Brick() = default;

void Brick::InitFromParams()
{
    const bool innerStraight = mBrickType == 1 || mBrickType == 2 || mBrickType == 5;
    const bool outerStraight = mBrickType == 3 || mBrickType == 4 || mBrickType == 5;
    if (mBrickType == 5 && mRadius > kMaxBarLength)
        mRadius = kMaxBarLength;

    const int n = std::max(mSegments, 0);
    const float R = mRadius;
    const float W = mThickness;
    const float aC = EditValObj::DegToRad(mAngle);
    const float a1 = EditValObj::DegToRad(mAngle - mSweepAngle / 2);
    const float a2 = EditValObj::DegToRad(mAngle + mSweepAngle / 2);
    const VaskVector2 d = Dir(aC);

    // Each side has two end points, a curved side n more between them, and one point closes the
    // loop. With two segments, a brick curved on both sides takes 5 + 2 + 2 = 9 points and a bar
    // takes 5.
    mPoints.assign(5 + (innerStraight ? 0 : n) + (outerStraight ? 0 : n), VaskVector2());
    size_t idx = 0;
    VaskVector2 innerMid, outerMid;
    VaskVector2 p, q;

    if (!innerStraight)
    {
        mPoints[idx++] = Dir(a2) * R;
        for (int i = 1; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(n + 1);
            mPoints[idx++] = Dir(t * a1 + (1 - t) * a2) * R;
        }
        mCornerIdx[INNER_END2] = 0;
        mCornerIdx[INNER_END1] = static_cast<int>(idx);
        mPoints[idx++] = Dir(a1) * R;
        innerMid = (mPoints[(n + 1) / 2] + mPoints[(n + 2) / 2]) * 0.5f;
    }
    else
    {
        if (mBrickType == 1)
        {
            p = Dir(a1) * R;
            q = Dir(a2) * R;
        }
        else if (mBrickType == 2)
        {
            // Both ends are stepped back along the centre direction d, not along their own radius,
            // so the end edges run parallel to d. CommonAttach counts on this when it uses no half
            // sweep for types 2 and 4.
            p = Dir(a1) * (R + W) - d * W;
            q = Dir(a2) * (R + W) - d * W;
        }
        else
        {
            // For a bar mRadius is the length: h is perpendicular to d and R / 2 long, so p and q
            // lie R apart.
            const VaskVector2 c = d * R;
            const VaskVector2 h(R * sinf(aC) / 2, R * cosf(aC) / 2);
            p = c + h;
            q = c - h;
        }
        Snap(p, q);
        mCornerIdx[INNER_END2] = 0;
        mCornerIdx[INNER_END1] = 1;
        mPoints[idx++] = q;
        mPoints[idx++] = p;
        innerMid = (p + q) * 0.5f;
    }

    const size_t s = idx;
    mCornerIdx[OUTER_END1] = static_cast<int>(s);
    if (!outerStraight)
    {
        // The outer side runs from end 1 to end 2 and the inner one from end 2 to end 1, so the
        // points go once round the outline. With both sides curved and n = 2 the corners are at 0,
        // 3, 4 and 7.
        mPoints[idx++] = Dir(a1) * (R + W);
        for (int i = 1; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(n + 1);
            mPoints[idx++] = Dir((1 - t) * a1 + t * a2) * (R + W);
        }
        mCornerIdx[OUTER_END2] = static_cast<int>(idx);
        mPoints[idx++] = Dir(a2) * (R + W);
        outerMid = (mPoints[s + (n + 1) / 2] + mPoints[s + (n + 2) / 2]) * 0.5f;
    }
    else
    {
        VaskVector2 p2, q2;
        if (mBrickType == 3)
        {
            p2 = Dir(a1) * (R + W);
            q2 = Dir(a2) * (R + W);
        }
        else if (mBrickType == 4)
        {
            p2 = Dir(a1) * R + d * W;
            q2 = Dir(a2) * R + d * W;
        }
        else
        {
            p2 = p + Dir(EditValObj::DegToRad(mAngle + mEndSkew1)) * W;
            q2 = q + Dir(EditValObj::DegToRad(mAngle + mEndSkew2)) * W;
        }
        Snap(p2, q2);
        mCornerIdx[OUTER_END2] = static_cast<int>(idx + 1);
        mPoints[idx++] = p2;
        mPoints[idx++] = q2;
        outerMid = (p2 + q2) * 0.5f;
    }
    mPoints[idx] = mPoints[0];

    const VaskVector2 pivot = (innerMid + outerMid) * 0.5f + VaskVector2(mPivotOffsetX, mPivotOffsetY);
    for (VaskVector2& point : mPoints)
        point -= pivot;
    InitFromPoints();
}

bool Brick::GetCorners(VaskVector2 out[4])
{
    EnsureLines();
    for (int k = 0; k < 4; ++k)
    {
        const int i = mCornerIdx[k];
        if (i < 0 || static_cast<size_t>(i) >= mLines.size())
            return false;
        out[k] = VaskVector2(mLines[i]->mX1, mLines[i]->mY1);
    }
    return true;
}

void Brick::CommonAttach(const VaskVector2& p, const VaskVector2& q, bool end2, bool reversed)
{
    EditSetPos(0, 0);
    const VaskVector2 v = q - p;
    // The direction of the end edge, with y negated as in Dir. For end 1 of a brick curved on both
    // sides it equals mAngle - mSweepAngle / 2: an edge pointing straight up gives 90, and a sweep
    // of 30 then gives mAngle = 90 + 15 = 105.
    const float e = RoundNearWhole(EditValObj::RadToDeg(std::atan2(-v.y, v.x)));
    mThickness = v.Magnitude();

    float o = mSweepAngle / 2;
    if (mBrickType == 2 || mBrickType == 4)
        o = 0;
    else if (mBrickType == 5)
        o = end2 ? mEndSkew2 : -mEndSkew1;
    // A reversed attach puts p on the outer corner of the opposite end, so the edge runs inward
    // there and the angle turns by 180.
    if (!reversed)
        mAngle = end2 ? e - o : e + o;
    else
        mAngle = (end2 ? e + o : e - o) + 180;
    InitFromParams();

    const int pinned = !reversed ? (end2 ? INNER_END2 : INNER_END1) : (end2 ? OUTER_END1 : OUTER_END2);
    VaskVector2 corners[4];
    if (GetCorners(corners))
        EditTranslate(p.x - corners[pinned].x, p.y - corners[pinned].y);
}

bool Brick::AnchoredInit()
{
    if (mAnchorEnd1 && mAnchorEnd2)
        return false;
    // Read before any rebuild: the parameters may have changed already, but the outline still
    // shows where the anchored end was.
    VaskVector2 c[4];
    if (!GetCorners(c))
        return false;
    if (mAnchorEnd1)
        CommonAttach(c[INNER_END1], c[OUTER_END1], false, false);
    else if (mAnchorEnd2)
        CommonAttach(c[INNER_END2], c[OUTER_END2], true, false);
    else
        InitFromParams();
    return true;
}

bool Brick::AnchoredStretch(int x, int y, bool stretchSweep, bool stretchRadius)
{
    if (mAnchorEnd1 == mAnchorEnd2)
        return false;
    const VaskVector2 target(static_cast<float>(x), static_cast<float>(y));
    if (stretchRadius)
    {
        VaskVector2 c[4];
        if (!GetCorners(c))
            return false;
        const VaskVector2 m =
            mAnchorEnd1 ? (c[INNER_END1] + c[OUTER_END1]) * 0.5f : (c[INNER_END2] + c[OUTER_END2]) * 0.5f;
        mRadius = std::max((m - target).Magnitude(), 5.0f);
    }
    if (stretchSweep)
    {
        // Steps back from the pivot against mAngle by the middle radius to reach the centre of the
        // ring, around which the angle of the target is then measured. With end 1 anchored at 75
        // degrees and the target at 120, the sweep becomes 45.
        const float b = EditValObj::DegToRad(mAngle + 180);
        const float r = mRadius + mThickness / 2;
        const float cx = mCenterX + r * cosf(b);
        const float cy = mCenterY - r * sinf(b);
        const float e = EditValObj::RadToDeg(std::atan2(cy - target.y, target.x - cx));
        mSweepAngle = mAnchorEnd1 ? e - (mAngle - mSweepAngle / 2) : (mAngle + mSweepAngle / 2) - e;
        mSweepAngle = GetCanonicalAngleDeg(mSweepAngle);
    }
    return AnchoredInit();
}

void Brick::EditGetDragMode(float x, float y)
{
    VaskVector2 c[4];
    if (!GetCorners(c) || (mAnchorEnd1 && mAnchorEnd2))
        return;
    if (!mAnchorEnd1 && !mAnchorEnd2)
    {
        const float dx = x - mCenterX;
        const float dy = y - mCenterY;
        mEditDragMode = dx * dx + dy * dy <= 100 ? -1 : 0;
    }
    else
        mEditDragMode = -2;
}

void Brick::EditDoPointDrag(float x, float y)
{
    // Set by EditGetDragMode when one end is anchored. Dragging the free end changes the length of
    // a bar but the sweep of the other types.
    if (mEditDragMode == -2)
    {
        AnchoredStretch(static_cast<int>(x), static_cast<int>(y), mBrickType != 5, mBrickType == 5);
        return;
    }
    const float oldX = mCenterX;
    const float oldY = mCenterY;
    Poly::EditDoPointDrag(x, y);
    // InitFromParams subtracts the offset from the points, so adding the distance the centre moved
    // keeps the outline in its place at the next rebuild.
    mPivotOffsetX += mCenterX - oldX;
    mPivotOffsetY += mCenterY - oldY;
}

void Brick::EditReflect(float x, float y, bool acrossVertical, bool alsoShape)
{
    // Not Poly's: a brick rebuilds its outline from its angle below, so the outline is not mirrored.
    PhysObj::EditReflect(x, y, acrossVertical, alsoShape); // NOLINT(bugprone-parent-virtual-call)
    if (!alsoShape)
        return;
    mAngle = acrossVertical ? GetCanonicalAngleDeg(180 - mAngle) : 360 - mAngle;
    InitFromParams();
}

void Brick::SyncState(DataSync& sync)
{
    const bool clone = mSyncType == 3;
    SyncCommon(sync, clone);

    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // Two, the constructor's count, which the writer leaves out.
        mBrickType = 0;
        mSegments = 2;
        mThickness = 20;
        mPivotOffsetX = mPivotOffsetY = 0;
    }

    bool hasType = mBrickType != 0;
    bool hasSegments = mSegments != 2 && mBrickType != 5;
    bool hasSweep = mBrickType != 5;
    bool hasSkew1 = mEndSkew1 != 0;
    bool hasSkew2 = mEndSkew2 != 0;
    bool hasThickness = mThickness != 20;
    for (bool* bit :
         {&mAnchorEnd1, &mAnchorEnd2, &hasType, &hasSegments, &hasSweep, &hasSkew1, &hasSkew2, &hasThickness})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    bool hasPivotX = mPivotOffsetX != 0;
    bool hasPivotY = mPivotOffsetY != 0;
    bool unused = false;
    for (bool* bit : {&hasPivotX, &hasPivotY, &mFlipTexture, &unused, &unused, &unused, &unused, &unused})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    if (hasPivotX)
        sync.SyncFloat(mPivotOffsetX, RecordRange::kPlace);
    if (hasPivotY)
        sync.SyncFloat(mPivotOffsetY, RecordRange::kPlace);
    if (hasType)
        sync.SyncByte(mBrickType);
    if (hasSegments)
        sync.SyncByte(mSegments);
    if (hasSkew1)
        sync.SyncFloat(mEndSkew1, RecordRange::kAngle);
    if (hasSkew2)
    {
        // Stored twice; the second copy is the one kept.
        sync.SyncFloat(mEndSkew2, RecordRange::kAngle);
        sync.SyncFloat(mEndSkew2, RecordRange::kAngle);
    }
    if (hasSweep)
        sync.SyncFloat(mSweepAngle, RecordRange::kAngle);
    if (hasThickness)
        sync.SyncFloat(mThickness, RecordRange::kPlace);
    sync.SyncFloat(mRadius, RecordRange::kPlace);
    sync.SyncFloat(mAngle, RecordRange::kAngle);
    for (int k : {INNER_END1, OUTER_END1, INNER_END2, OUTER_END2})
        sync.SyncByte(mCornerIdx[k]);

    if (!reading)
        return;
    const bool curved = mBrickType != 5;
    // Each curved side has mSegments + 2 points and the strip takes two vertices for each of them:
    // 6 segments need 16 vertices and fit, 7 would need 18. A bar has no curved side, so its count
    // does not matter.
    if (curved && mSegments > kMaxSegments)
        throw DataReaderException(StrFormat(L"Brick record: %d segments do not fit its strip", mSegments));
    // InitFromParams computes the corner indices afresh, replacing those just read. A clone is not
    // rebuilt here, so its stored indices stay in use and are held against its edges.
    if (!clone)
    {
        InitFromParams();
        return;
    }
    const int edges = static_cast<int>(mLines.size());
    for (int index : mCornerIdx)
        if (index >= edges)
            throw DataReaderException(
                StrFormat(L"Brick record: corner %d is beyond its %d edges", index, edges));
}

} // namespace Vask
