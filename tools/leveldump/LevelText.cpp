/*
 * Turns a level's objects into text that can be read or compared line by line. DescribeLevel walks
 * the list once and joins, for each object, a running number, a class word, the text of its shape,
 * its flags and its mover. The helpers return finished pieces of text and keep no state; the one
 * thing remembered along the walk is which movers have been described. Fields at their usual value
 * are mostly left out, so what a line does show is what sets the object apart.
 */
#include "tools/leveldump/LevelText.h"

#include "game/Field/Ball.h"
#include "game/Field/Brick.h"
#include "game/Field/Emitter.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace Vask
{

namespace
{

std::string Num(float value)
{
    char text[32];
    // Rounded so that -0.004 prints as 0.00 and tiny float noise never shows.
    double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // Negative zero compares equal to 0 too. For -0.004 the rounding gives -0.0, which would print
    // as "-0.00"; assigning a plain 0 drops the sign.
    if (rounded == 0)
        rounded = 0;
    std::snprintf(text, sizeof text, "%.2f", rounded);
    return text;
}

std::string Point(float x, float y)
{
    return "(" + Num(x) + ", " + Num(y) + ")";
}

const char* RirName(RirType type)
{
    switch (type)
    {
    case RirType_Blue:
        return "blue";
    case RirType_Orange:
        return "orange";
    case RirType_Purple:
        return "purple";
    case RirType_Green:
        return "green";
    default:
        return "none";
    }
}

// The word comes from the class number, while Shape picks its text by dynamic cast, so a new class
// needs a case in both. A number without a case here reads "object" and still gets its shape text.
std::string ClassName(PhysObj* obj)
{
    switch (obj->GetClass())
    {
    case 2:
        return "line";
    case 3:
        return "poly";
    case 4:
        return "ball";
    case 5:
        return "round";
    case 6:
        return "brick";
    case 8:
        return "hole";
    case 9:
        return "emitter";
    default:
        return "object";
    }
}

// Type, base and time are printed even when zero; the rest appear only when set, so an absent word
// means zero.
std::string MoverText(const Mover& m)
{
    std::string text = "type " + std::to_string(m.mType) + " base " + Point(m.mOrigX, m.mOrigY) + " time " +
                       std::to_string(m.mTime);
    if (m.mRadius != 0)
        text += " radius " + std::to_string(m.mRadius);
    if (m.mRadius2 != 0)
        text += " radius2 " + std::to_string(m.mRadius2);
    if (m.mOffset != 0)
        text += " offset " + std::to_string(m.mOffset);
    if (m.mPhase != 0)
        text += " phase " + Num(m.mPhase);
    if (m.mMaxAngle != 0)
        text += " maxangle " + Num(m.mMaxAngle);
    if (m.mMoveRotation != 0)
        text += " moverotation " + Num(m.mMoveRotation);
    if (m.mRotation != 0)
        text += " rotation " + Num(m.mRotation);
    // The phase of a pause is printed only together with its length: with mPause1 at 0, mPhase1
    // does not show at all.
    if (m.mPause1 != 0)
        text += " pause1 " + std::to_string(m.mPause1) + " at " + std::to_string(m.mPhase1);
    if (m.mPause2 != 0)
        text += " pause2 " + std::to_string(m.mPause2) + " at " + std::to_string(m.mPhase2);
    return text;
}

// Each piece brings its own leading space, so the result can follow the shape text directly and is
// empty for an object with nothing special. Collidable and visible count as the normal state,
// hence these two are reported when false.
std::string Flags(PhysObj* obj)
{
    std::string text;
    if (!obj->mCollidable)
        text += " nocollide";
    if (!obj->mVisible)
        text += " hidden";
    if (obj->mBackground)
        text += " background";
    if (obj->mForeground)
        text += " foreground";
    if (obj->mForeground2)
        text += " foreground2";
    if (!obj->mId.empty())
        text += " id \"" + obj->mId + "\"";
    if (obj->mSubId != 0)
        text += " subid " + std::to_string(obj->mSubId);
    if (!obj->mImageName.empty())
        text += " image \"" + obj->mImageName + "\"";
    if (!obj->mLogic.empty())
        text += " logic \"" + obj->mLogic + "\"";
    // Zero counts as no colour. The value is padded to eight hex digits, and the buffer also holds
    // the sixteen that a 64-bit long can need.
    if (obj->mSolidColor != 0)
    {
        char colour[24];
        std::snprintf(colour, sizeof colour, "%08lX", obj->mSolidColor);
        text += std::string(" colour ") + colour;
    }
    if (obj->mSound != 0)
        text += " sound " + std::to_string(obj->mSound);
    if (obj->mBouncy != 0)
        text += " bouncy " + Num(obj->mBouncy);
    if (obj->mFlipperFlags != 0)
        text += " flipperflags " + std::to_string(obj->mFlipperFlags);
    if (obj->mMoveUpdateCnt != 0)
        text += " count " + std::to_string(obj->mMoveUpdateCnt);
    // No info at all leaves the word out, whereas info with a type outside the four named ones
    // reads "rir none".
    if (obj->mRirInfo.get())
    {
        text += std::string(" rir ") + RirName(obj->mRirInfo->mType);
        if (obj->mRirInfo->mVariable)
            text += " variable";
        if (obj->mRirInfo->mCrumble)
            text += " crumble";
    }
    return text;
}

std::string BrickText(const Brick& b)
{
    std::string text = "type " + std::to_string(b.mBrickType) + " radius " + Num(b.mRadius) + " thickness " +
                       Num(b.mThickness) + " angle " + Num(b.mAngle);
    // Type 5 is the straight brick, as MakeBarBrick builds it, which sets neither a sweep nor a
    // segment count.
    if (b.mBrickType != 5)
        text += " sweep " + Num(b.mSweepAngle) + " segments " + std::to_string(b.mSegments);
    // The trailing space parts this text from the "centre" that Shape appends.
    return text + " ";
}

std::string EmitterText(const Emitter& e)
{
    std::string text = Point(e.mX, e.mY) + " size " + std::to_string(e.mWidth) + "x" +
                       std::to_string(e.mHeight) + (e.mCircular ? " circular" : "") + " particles \"" +
                       e.mImageName + "\" max " + std::to_string(e.mMaxParticles);
    // The sleeps or wakes word describes the trigger, so it is dropped along with an empty trigger
    // name.
    if (!e.mTriggerObj.empty())
        text += " trigger \"" + e.mTriggerObj + "\"" + (e.mTriggerSleep ? " sleeps" : " wakes");
    return text;
}

std::string Shape(PhysObj* obj)
{
    if (auto* emitter = dynamic_cast<Emitter*>(obj))
        return EmitterText(*emitter);
    if (auto* line = dynamic_cast<Line*>(obj))
        return Point(line->mX1, line->mY1) + "-" + Point(line->mX2, line->mY2) +
               (line->mOneSided ? " one-sided" : "");
    if (auto* poly = dynamic_cast<Poly*>(obj))
    {
        // A brick is reached through the Poly cast, so its own parameters come first and the
        // common polygon text follows.
        auto* brick = dynamic_cast<Brick*>(obj);
        std::string text = (brick ? BrickText(*brick) : std::string()) + "centre " +
                           Point(poly->mCenterX, poly->mCenterY) + " corners";
        // The last stored point is left out when there is more than one: five points print four
        // corners. A single point is still printed, and an empty list prints none, without the
        // size wrapping below zero.
        const size_t corners = poly->mPoints.size() > 1 ? poly->mPoints.size() - 1 : poly->mPoints.size();
        for (size_t i = 0; i < corners; ++i)
            text += " " + Point(poly->mPoints[i].x, poly->mPoints[i].y);
        if (poly->mRotation != 0)
            text += " rotation " + Num(poly->mRotation);
        if (poly->mRotationVel != 0)
            text += " spin " + Num(poly->mRotationVel);
        return text;
    }
    if (auto* hole = dynamic_cast<Hole*>(obj))
    {
        std::string text = Point(hole->mX, hole->mY) + " size " + std::to_string(hole->mWidth) + "x" +
                           std::to_string(hole->mHeight);
        if (hole->mCircular)
            text += " circular";
        if (hole->mScore != 0)
            text += " score " + std::to_string(hole->mScore);
        return text;
    }
    if (auto* ball = dynamic_cast<Ball*>(obj))
        return Point(ball->GetX(), ball->GetY()) + " r " + Num(ball->GetRadius());
    return Point(obj->GetXPos(), obj->GetYPos());
}

} // namespace

std::string DescribeLevel(const LevelFile::ObjectList& objects)
{
    // Keyed by address, not by content: objects sharing one mover get the same number, while two
    // separate movers with equal values get two.
    std::map<const Mover*, int> movers;
    std::string text;
    int index = 0;
    for (const SmartPtr<PhysObj>& object : objects)
    {
        PhysObj* obj = object.get();
        text += std::to_string(++index) + " " + ClassName(obj) + " " + Shape(obj) + Flags(obj);
        if (const Mover* mover = obj->mMover.get())
        {
            // The size is taken before the insertion, so the first mover becomes 1. If a later
            // object shares it, emplace changes nothing, and the line says just "mover 1" without
            // the details.
            auto [it, added] = movers.emplace(mover, static_cast<int>(movers.size()) + 1);
            text += " mover " + std::to_string(it->second);
            if (added)
                text += " (" + MoverText(*mover) + ")";
        }
        text += "\n";
    }
    return text;
}

} // namespace Vask
