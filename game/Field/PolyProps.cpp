/*
 * Reads and writes a polygon's named properties for the editor. PhysObj gets each key first and
 * the polygon's own follow; the result tells whether the key was handled, and set chooses the
 * direction.
 */
#include "game/Field/Poly.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

bool Poly::EditGetSetValHook(const std::string& key, bool set)
{
    const bool hadPath = mMover.get() != nullptr;
    if (PhysObj::EditGetSetValHook(key, set))
    {
        // A path made by the property starts at the polygon's current orientation.
        if (!hadPath && mMover.get() && EditKeyPrefix(key, "mover_"))
            mMover->mRotation = mRotation;
        return true;
    }
    if (key == "poly_convex")
        return EditValSyncBool(mConvex);
    if (key == "poly_imagetile")
        return EditValSyncBool(mImageTile);
    if (key == "poly_imagemirror")
        return EditValSyncBool(mImageMirror);
    if (key == "poly_growtype")
        return EditValSyncNum(mGrowType);
    if (key == "poly_width" || key == "poly_height")
    {
        if (!mIsRect || mPoints.size() != 5)
            return false;
        // Corners 0 and 2 are opposite each other, and the added 1 matches the width - 1 spacing
        // of InitFromRect.
        float width = std::fabs(mPoints[2].x - mPoints[0].x) + 1;
        float height = std::fabs(mPoints[2].y - mPoints[0].y) + 1;
        float& size = key == "poly_width" ? width : height;
        EditValSyncNum(size, 1, 100000);
        // The size not named keeps its value and the pivot becomes the middle: width 50 around x =
        // 100 puts the sides at 75.5 and 124.5.
        if (set)
            InitFromRect(mCenterX - (width - 1) / 2, mCenterY - (height - 1) / 2, width, height);
        return true;
    }
    if (key == "poly_normaldir")
    {
        // Edited as a copy, so that the change goes through SetNormalDir, limited to -1 to 1.
        int dir = mNormalDir;
        EditValSyncNum(dir);
        if (set)
            SetNormalDir(std::clamp(dir, -1, 1));
        return true;
    }
    if (key == "poly_rotation")
    {
        if (set)
            SetRotation(DegToRad(static_cast<float>(GetEditValNum())));
        else
            SetEditValNum(RadToDeg(mRotation));
        return true;
    }
    if (key == "poly_scale")
    {
        if (set)
            SetScale(static_cast<float>(GetEditValNum()));
        else
            SetEditValNum(mScale);
        return true;
    }
    return false;
}

} // namespace Vask
