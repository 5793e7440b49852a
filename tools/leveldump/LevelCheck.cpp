/*
 * Checks a level's objects against LevelRules and returns the problems as sentences. CheckLevel
 * sorts the objects once into pegs and static solids, counting as it goes, then samples moments
 * spread over the longest path cycle. At each moment it works out the pose of all pegs first and
 * then tests them against the walls, the launcher, each other and the solids. PathPoseAfter
 * borrows an object's mover for each pose and puts its outputs back, so the objects must not be
 * updated by anything else during a check.
 */
#include "tools/leveldump/LevelCheck.h"

#include "tools/leveldump/LevelGeometry.h"

#include "game/Field/Ball.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vask
{

namespace
{

// A peg of the level: a round one, or a polygon with a rir record (a brick).
struct Peg
{
    // Borrowed from the object list, which must outlive the Peg.
    PhysObj* mObj;
    int mIndex;    // 1-based position in the file
    float mRadius; // round pegs
    Poly* mPoly;   // polygonal pegs, else null
    std::string mName;
};

// A peg at one moment: its centre, or its outline in field coordinates (closed).
struct Pose
{
    VaskVector2 mAt;
    std::vector<VaskVector2> mOutline;
    // The bounding box. For a round peg it is just the centre, and callers add the radius
    // themselves.
    float mLeft, mTop, mRight, mBottom;
};

int Cycle(const Mover* mover)
{
    // At least 1 even without a path or with zero times. A travel time of 200 with pauses of 10
    // and 20 gives 230.
    return mover ? std::max(1, mover->mTime + mover->mPause1 + mover->mPause2) : 1;
}

std::string Where(VaskVector2 p)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// Whether p lies inside a closed outline; a line's two ends enclose nothing.
bool Inside(VaskVector2 p, const std::vector<VaskVector2>& outline)
{
    // The smallest closed outline is a triangle, which takes four points because the first is
    // repeated at the end.
    if (outline.size() < 4 || !(outline.front() == outline.back()))
        return false;
    bool inside = false;
    for (size_t i = 1; i < outline.size(); ++i)
    {
        const VaskVector2 a = outline[i - 1], b = outline[i];
        // Counts the edges that a ray from p towards larger x crosses; an odd count means inside.
        // The first test passes only when the edge's ends differ in y, so the division cannot be
        // by zero, and a corner level with p is not counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// The distance from a point to an outline; negative inside it.
float OutlineClearance(VaskVector2 p, const std::vector<VaskVector2>& outline)
{
    // An outline with fewer than two points has no edges and keeps this huge distance, so it
    // counts as far from everything.
    float best = 1e9f;
    for (size_t i = 1; i < outline.size(); ++i)
        best = std::min(best, SegmentDistance(p, outline[i - 1], outline[i]));
    return Inside(p, outline) ? -best : best;
}

bool OutlinesOverlap(const std::vector<VaskVector2>& a, const std::vector<VaskVector2>& b)
{
    for (size_t i = 1; i < a.size(); ++i)
        for (size_t j = 1; j < b.size(); ++j)
            if (SegmentsCross(a[i - 1], a[i], b[j - 1], b[j]))
                return true;
    // With no edges crossing, one outline may still lie wholly within the other, and then a single
    // corner is enough to tell.
    return (!a.empty() && Inside(a[0], b)) || (!b.empty() && Inside(b[0], a));
}

// A static solid object's outline: a line's two ends, or a polygon's closed edges.
std::vector<VaskVector2> SolidOutline(PhysObj* obj)
{
    if (auto* line = dynamic_cast<Line*>(obj))
        return {{line->mX1, line->mY1}, {line->mX2, line->mY2}};
    std::vector<VaskVector2> outline;
    if (auto* poly = dynamic_cast<Poly*>(obj))
    {
        poly->EnsureLines();
        // Takes the start of each edge and then the end of the last, so a triangle gives four
        // points. An object that is neither line nor polygon gives an empty outline, which
        // overlaps nothing.
        for (const SmartPtr<Line>& edge : poly->mLines)
            outline.emplace_back(edge->mX1, edge->mY1);
        if (!poly->mLines.empty())
            outline.emplace_back(poly->mLines.back()->mX2, poly->mLines.back()->mY2);
    }
    return outline;
}

Pose PoseAfter(const Peg& peg, int steps)
{
    Pose pose;
    float angle = 0;
    pose.mAt = PathPoseAfter(peg.mObj, steps, angle);
    pose.mLeft = pose.mRight = pose.mAt.x;
    pose.mTop = pose.mBottom = pose.mAt.y;
    if (!peg.mPoly)
        return pose;
    const float c = std::cos(angle), s = std::sin(angle);
    for (const VaskVector2& p : peg.mPoly->mPoints)
    {
        // The polygon's own turn: anticlockwise on a screen whose y grows downwards.
        const VaskVector2 q(pose.mAt.x + p.x * c + p.y * s, pose.mAt.y + p.y * c - p.x * s);
        pose.mOutline.push_back(q);
        pose.mLeft = std::min(pose.mLeft, q.x);
        pose.mRight = std::max(pose.mRight, q.x);
        pose.mTop = std::min(pose.mTop, q.y);
        pose.mBottom = std::max(pose.mBottom, q.y);
    }
    // Inside accepts just closed outlines, and the closing edge also has to be there for the
    // distance and crossing tests.
    if (!pose.mOutline.empty() && !(pose.mOutline.front() == pose.mOutline.back()))
        pose.mOutline.push_back(pose.mOutline.front());
    return pose;
}

// A cheap test that saves the exact one for most distant pairs. A right edge at 100 and a left
// edge at 125, both with radius 10, give 110 < 115, so they are apart. Boxes that just touch go on
// to the exact test.
bool BoxesApart(const Pose& a, float ra, const Pose& b, float rb)
{
    return a.mRight + ra < b.mLeft - rb || b.mRight + rb < a.mLeft - ra || a.mBottom + ra < b.mTop - rb ||
           b.mBottom + rb < a.mTop - ra;
}

} // namespace

VaskVector2 PathPoseAfter(PhysObj* obj, int steps, float& angle)
{
    Mover* mover = obj->mMover.get();
    auto* poly = dynamic_cast<Poly*>(obj);
    // At step 0 the object's present position is used as it stands, and the mover is not asked.
    if (!mover || steps == 0)
    {
        angle = poly ? poly->mRotation : 0;
        return VaskVector2(obj->GetXPos(), obj->GetYPos());
    }
    // CalcPos writes its result into the mover, so the old values are kept here and restored
    // below. Without that, checking or drawing a level would shift its objects.
    const float x = mover->mCurX, y = mover->mCurY, saved = mover->mAngle;
    mover->CalcPos(obj->mMoveUpdateCnt + steps, 0);
    const VaskVector2 at(mover->mCurX, mover->mCurY);
    angle = mover->mAngle;
    mover->mCurX = x;
    mover->mCurY = y;
    mover->mAngle = saved;
    return at;
}

VaskVector2 PathPositionAfter(PhysObj* obj, int steps)
{
    float angle = 0;
    return PathPoseAfter(obj, steps, angle);
}

std::vector<std::string> CheckLevel(const LevelFile::ObjectList& objects, const LevelRules& rules)
{
    std::vector<std::string> problems;
    std::vector<Peg> pegs;
    std::vector<std::vector<VaskVector2>> solids;
    int variable = 0, high = 0, longest = 1, index = 0;
    for (const SmartPtr<PhysObj>& object : objects)
    {
        PhysObj* obj = object.get();
        // Counts all objects, not just pegs, so the number in a report is the place in the file.
        ++index;
        // Movers of objects that are not pegs lengthen the sampled span too.
        longest = std::max(longest, Cycle(obj->mMover.get()));
        if (obj->mRirInfo.get())
        {
            if (obj->mRirInfo->mVariable)
                ++variable;
            // Y grows downwards, so a smaller y is higher up.
            if (obj->GetYPos() < rules.mHighLine)
                ++high;
            if (obj->mShapeType == PhysObj::SHAPE_RIR_BALL)
                pegs.push_back({obj, index, static_cast<Ball*>(obj)->GetRadius(), nullptr, "peg"});
            else if (auto* poly = dynamic_cast<Poly*>(obj))
                pegs.push_back({obj, index, 0, poly, obj->GetClass() == 6 ? "brick" : "polygon peg"});
        }
        else if (obj->mCollidable && !obj->mMover.get() &&
                 (obj->mShapeType == PhysObj::SHAPE_LINE || obj->mShapeType == PhysObj::SHAPE_POLY))
            solids.push_back(SolidOutline(obj));
    }
    if (variable < rules.mMinVariablePegs)
        problems.push_back(std::to_string(variable) + " variable pegs, fewer than " +
                           std::to_string(rules.mMinVariablePegs));
    if (high < rules.mMinHighPegs)
        problems.push_back(std::to_string(high) + " pegs above y " + std::to_string(int(rules.mHighLine)) +
                           ", fewer than " + std::to_string(rules.mMinHighPegs));

    // One report per peg and kind of problem is enough.
    std::vector<int> reported(pegs.size(), 0);
    auto report = [&](size_t peg, int kind, const std::string& text)
    {
        // The kinds are bits: 1 walls, 2 launcher, 4 another peg, 8 a solid. A peg reported for
        // walls and for another peg holds 5, and gets at most four reports in all.
        if (reported[peg] & kind)
            return;
        reported[peg] |= kind;
        problems.push_back(pegs[peg].mName + " " + std::to_string(pegs[peg].mIndex) + " " + text);
    };
    const VaskVector2 pivot(rules.mPivotX, rules.mPivotY);
    for (int sample = 0; sample < rules.mSamples; ++sample)
    {
        // With a cycle of 230 and 48 samples, sample 1 is step 4 and sample 47 is step 225. Sample
        // 0 is the level as it stands.
        const int steps = static_cast<int>(static_cast<long>(longest) * sample / rules.mSamples);
        std::vector<Pose> at(pegs.size());
        for (size_t i = 0; i < pegs.size(); ++i)
            at[i] = PoseAfter(pegs[i], steps);
        for (size_t i = 0; i < pegs.size(); ++i)
        {
            const Peg& peg = pegs[i];
            const Pose& p = at[i];
            const float r = peg.mRadius;
            if (p.mLeft - r < 0 || p.mRight + r > rules.mFieldWidth || p.mTop - r < 0 ||
                p.mBottom + r > rules.mFieldHeight)
                report(i, 1, "leaves the walls at " + Where(p.mAt));
            // A polygon keeps as far off as the edge of a round peg of radius 10 must.
            const bool nearPivot = peg.mPoly
                                       ? OutlineClearance(pivot, p.mOutline) < rules.mPivotClearance - 10
                                       : (p.mAt - pivot).Magnitude() < rules.mPivotClearance;
            if (nearPivot)
                report(i, 2,
                       "comes within " + std::to_string(int(rules.mPivotClearance)) + " of the launcher at " +
                           Where(p.mAt));
            // Starting at i + 1 tests each pair once, and the report goes to the peg that comes
            // first in the file.
            for (size_t j = i + 1; j < pegs.size(); ++j)
            {
                const Peg& other = pegs[j];
                const Pose& q = at[j];
                if (BoxesApart(p, r, q, other.mRadius))
                    continue;
                bool overlap;
                // The 0.01 lets pegs touch despite rounding: two of radius 10 set 20 apart pass,
                // as 20 is not below 19.99, but 19.98 apart is an overlap.
                if (!peg.mPoly && !other.mPoly)
                    overlap = (p.mAt - q.mAt).Magnitude() < r + other.mRadius - 0.01f;
                else if (!peg.mPoly)
                    overlap = OutlineClearance(p.mAt, q.mOutline) < r - 0.01f;
                else if (!other.mPoly)
                    overlap = OutlineClearance(q.mAt, p.mOutline) < other.mRadius - 0.01f;
                else
                    overlap = OutlinesOverlap(p.mOutline, q.mOutline);
                if (overlap)
                    report(i, 4,
                           "overlaps " + other.mName + " " + std::to_string(other.mIndex) + " at " +
                               Where(p.mAt));
            }
            for (const std::vector<VaskVector2>& solid : solids)
            {
                const bool overlap = peg.mPoly ? OutlinesOverlap(p.mOutline, solid)
                                               : OutlineClearance(p.mAt, solid) < r - 0.01f;
                if (overlap)
                    report(i, 8, "overlaps a solid object at " + Where(p.mAt));
            }
        }
    }
    return problems;
}

} // namespace Vask
