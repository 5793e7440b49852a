#include "tools/leveldump/LevelCheck.h"

#include "game/Ball.h"
#include "game/Line.h"
#include "game/Poly.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vask
{

namespace
{

struct Peg
{
    Ball* mBall;
    int mIndex; // 1-based position in the file
};

int Cycle(const Mover* mover)
{
    return mover ? std::max(1, mover->mTime + mover->mPause1 + mover->mPause2) : 1;
}

std::string Where(VaskVector2 p)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// The distance from a point to a static solid object's outline; negative inside a polygon.
float Clearance(PhysObj* obj, VaskVector2 p)
{
    if (auto* line = dynamic_cast<Line*>(obj))
        return line->GetDistanceFromPoint(p.x, p.y);
    auto* poly = dynamic_cast<Poly*>(obj);
    if (!poly)
        return 1e9f;
    poly->EnsureLines();
    float best = 1e9f;
    for (const SmartPtr<Line>& edge : poly->mLines)
        best = std::min(best, edge->GetDistanceFromPoint(p.x, p.y));
    return poly->PointInside(p.x, p.y) ? -best : best;
}

} // namespace

VaskVector2 PathPositionAfter(PhysObj* obj, int steps)
{
    Mover* mover = obj->mMover.get();
    if (!mover || steps == 0)
        return VaskVector2(obj->GetXPos(), obj->GetYPos());
    const float x = mover->mCurX, y = mover->mCurY, angle = mover->mAngle;
    mover->CalcPos(obj->mMoveUpdateCnt + steps, 0);
    const VaskVector2 at(mover->mCurX, mover->mCurY);
    mover->mCurX = x;
    mover->mCurY = y;
    mover->mAngle = angle;
    return at;
}

std::vector<std::string> CheckLevel(const LevelFile::ObjectList& objects, const LevelRules& rules)
{
    std::vector<std::string> problems;
    std::vector<Peg> pegs;
    std::vector<PhysObj*> solids;
    int variable = 0, high = 0, longest = 1, index = 0;
    for (const SmartPtr<PhysObj>& object : objects)
    {
        PhysObj* obj = object.get();
        ++index;
        longest = std::max(longest, Cycle(obj->mMover.get()));
        if (obj->mRirInfo.get())
        {
            if (obj->mRirInfo->mVariable)
                ++variable;
            if (obj->GetYPos() < rules.mHighLine)
                ++high;
            if (obj->mShapeType == PhysObj::SHAPE_RIR_BALL)
                pegs.push_back({static_cast<Ball*>(obj), index});
        }
        else if (obj->mCollidable && !obj->mMover.get() &&
                 (obj->mShapeType == PhysObj::SHAPE_LINE || obj->mShapeType == PhysObj::SHAPE_POLY))
            solids.push_back(obj);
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
        if (reported[peg] & kind)
            return;
        reported[peg] |= kind;
        problems.push_back("peg " + std::to_string(pegs[peg].mIndex) + " " + text);
    };
    const VaskVector2 pivot(rules.mPivotX, rules.mPivotY);
    for (int sample = 0; sample < rules.mSamples; ++sample)
    {
        const int steps = static_cast<int>(static_cast<long>(longest) * sample / rules.mSamples);
        std::vector<VaskVector2> at(pegs.size());
        for (size_t i = 0; i < pegs.size(); ++i)
            at[i] = PathPositionAfter(pegs[i].mBall, steps);
        for (size_t i = 0; i < pegs.size(); ++i)
        {
            const float r = pegs[i].mBall->GetRadius();
            const VaskVector2 p = at[i];
            if (p.x - r < 0 || p.x + r > rules.mFieldWidth || p.y - r < 0 || p.y + r > rules.mFieldHeight)
                report(i, 1, "leaves the walls at " + Where(p));
            if ((p - pivot).Magnitude() < rules.mPivotClearance)
                report(i, 2,
                       "comes within " + std::to_string(int(rules.mPivotClearance)) + " of the launcher at " +
                           Where(p));
            for (size_t j = i + 1; j < pegs.size(); ++j)
                if ((p - at[j]).Magnitude() < r + pegs[j].mBall->GetRadius() - 0.01f)
                    report(i, 4, "overlaps peg " + std::to_string(pegs[j].mIndex) + " at " + Where(p));
            for (PhysObj* solid : solids)
                if (Clearance(solid, p) < r - 0.01f)
                    report(i, 8, "overlaps a solid object at " + Where(p));
        }
    }
    return problems;
}

} // namespace Vask
