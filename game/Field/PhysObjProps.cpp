/*
 * Answers edit keys by reading or writing the matching PhysObj field, depending on set. The base
 * class gets each key first, then the position and alignment keys are worked out here, and plain
 * fields go to the EditValSync helpers. Keys starting with "rir_" or "mover_" are passed on to a
 * part of the object that a write creates when absent and may drop again afterwards. The result
 * tells whether the key was handled.
 */
#include "game/Field/PhysObj.h"

namespace Vask
{

namespace
{

// The editing canvas that "physobj_align" places objects on.
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;

} // namespace

bool PhysObj::EditGetSetValHook(const std::string& key, bool set)
{
    if (EditValObj::EditGetSetValHook(key, set))
        return true;

    if (key == "physobj_xpos" || key == "physobj_ypos")
    {
        // The position is read and written as the original one, and a write to one axis passes the
        // other through unchanged.
        if (!set)
            SetEditValNum(key == "physobj_xpos" ? GetOrigX() : GetOrigY());
        else if (key == "physobj_xpos")
            EditSetPos(static_cast<float>(GetEditValNum()), GetOrigY());
        else
            EditSetPos(GetOrigX(), static_cast<float>(GetEditValNum()));
        return true;
    }
    if (key == "physobj_align")
    {
        const float ox = GetOrigX();
        const float oy = GetOrigY();
        // Where the bounding rectangle touches each edge of the canvas.
        const int left = static_cast<int>(ox - mLeft);
        // The results are object positions, not edges. With ox = 100, mLeft = 80 and mRight = 130,
        // left is 20 and right is 640 - 30 = 610. The cast drops fractions.
        const int right = static_cast<int>(kCanvasWidth - (mRight - ox));
        const int top = static_cast<int>(oy - mTop);
        const int bottom = static_cast<int>(kCanvasHeight - (mBottom - oy));
        if (!set)
        {
            auto match = [](float pos, int low, int centre, int high)
            {
                // The comparison is exact, so an object a fraction away from a stop reports 0.
                // When stops coincide, the lower number wins.
                return pos == static_cast<float>(low)      ? 1
                       : pos == static_cast<float>(centre) ? 2
                       : pos == static_cast<float>(high)   ? 3
                                                           : 0;
            };
            const int ax = match(ox, left, kCanvasWidth / 2, right);
            const int ay = match(oy, top, kCanvasHeight / 2, bottom);
            // Horizontal alignment sits in the low bits and vertical in the next hex digit: 1 is
            // left or top, 2 centre, 3 right or bottom. An object centred vertically at the right
            // edge gives 2 * 16 + 3 = 35.
            SetEditValNum(ay * 16 + ax);
            return true;
        }
        int code = 0;
        EditValSyncNum(code);
        // The masks keep both indices within 0 to 3, the rows of pick, whatever number was
        // entered. 35 gives ax = 3 and ay = 2.
        const int ax = code & 3;
        const int ay = (code & 0x3F) >> 4;
        // Row 0 holds the current position, so a code of 0 on an axis leaves that axis where it
        // is.
        const float pick[4][2] = {{ox, oy},
                                  {static_cast<float>(left), static_cast<float>(top)},
                                  {kCanvasWidth / 2, kCanvasHeight / 2},
                                  {static_cast<float>(right), static_cast<float>(bottom)}};
        EditSetPos(pick[ax][0], pick[ay][1]);
        return true;
    }

    struct BoolKey
    {
        const char* key;
        // A pointer to member lets one loop serve every entry; a new plain flag needs only a table
        // row.
        bool PhysObj::*member;
    };
    static constexpr BoolKey kBoolKeys[] = {
        {"physobj_collidable", &PhysObj::mCollidable}, {"physobj_visible", &PhysObj::mVisible},
        {"physobj_drawshadow", &PhysObj::mDrawShadow}, {"physobj_moving", &PhysObj::mMoving},
        {"physobj_background", &PhysObj::mBackground}, {"physobj_ballstopreset", &PhysObj::mBallStopReset},
    };
    for (const BoolKey& entry : kBoolKeys)
        if (key == entry.key)
            return EditValSyncBool(this->*entry.member);

    if (key == "physobj_bouncy")
        return EditValSyncNum(mBouncy);
    if (key == "physobj_maxbouncevel")
        return EditValSyncNum(mMaxBounceVel);
    if (key == "physobj_rolly")
        return EditValSyncNum(mRolly);
    if (key == "physobj_solidcolor")
        return EditValSyncNum(mSolidColor);
    if (key == "physobj_outlinecolor")
        return EditValSyncNum(mOutlineColor);
    if (key == "physobj_id")
        return EditValSyncString(mId);
    if (key == "physobj_logic")
        return EditValSyncString(mLogic);
    if (key == "physobj_sound")
        return EditValSyncNum(mSound);
    if (key == "physobj_subid")
        return EditValSyncNum(mSubId);
    if (key == "physobj_flipperflags")
        return EditValSyncNum(mFlipperFlags);
    if (key == "physobj_image")
        return EditValSyncString(mImageName);
    if (key == "physobj_imagedx")
        return EditValSyncNum(mImageDX);
    if (key == "physobj_imagedy")
        return EditValSyncNum(mImageDY);

    static constexpr BoolKey kLayerKeys[] = {
        {"physobj_foreground", &PhysObj::mForeground}, {"physobj_foreground2", &PhysObj::mForeground2},
        {"physobj_drawsort", &PhysObj::mDrawSort},     {"physobj_drawfloat", &PhysObj::mDrawFloat},
        {"physobj_baseobj", &PhysObj::mBaseObj},
    };
    for (const BoolKey& entry : kLayerKeys)
        if (key == entry.key)
            return EditValSyncBool(this->*entry.member);

    if (key == "physobj_imagerot")
        return EditValSyncDegrees(mImageRot);

    if (EditKeyPrefix(key, "rir_"))
    {
        // Only a write creates the information; a read of an object without it hands null to the
        // delegate.
        if (set && !mRirInfo.get())
            SetIsRir(true);
        // Taken after the creation above, so the type a new record starts with counts as the old
        // one. A missing record counts as RirType_None, and the hook runs only if the type differs
        // afterwards.
        const int before = mRirInfo.get() ? mRirInfo->mType : RirType_None;
        const bool answered = EditGetSetValDelegate(mRirInfo.get(), key);
        // A write that leaves the type at none drops the record again, unless IsEditKeep holds it.
        if (answered && set && mRirInfo.get() && mRirInfo->mType == RirType_None && !IsEditKeep())
            SetIsRir(false);
        const int after = mRirInfo.get() ? mRirInfo->mType : RirType_None;
        if (after != before)
            RirChangedHook(mRirInfo.get() != nullptr);
        return answered;
    }
    if (EditKeyPrefix(key, "mover_"))
    {
        if (set && !mMover.get())
        {
            // A new mover starts at the object's current position.
            mMover = new Mover();
            mMover->SetPos(GetXPos(), GetYPos());
        }
        const bool answered = EditGetSetValDelegate(mMover.get(), key);
        // A mover of type 0 is kept only while it has a parent mover or IsEditKeep asks for it.
        if (answered && set && mMover->mType == 0 && !mMover->mParentMover.get() && !IsEditKeep())
            mMover = nullptr;
        return answered;
    }
    return false;
}

} // namespace Vask
