/*
 * Stores and restores a polygon with one routine for both directions, so the order of the calls is
 * the record's layout. Flag bits come first and decide which values follow. An ordinary record
 * holds only the corners and rebuilds the edges on reading, while a clone (mSyncType 3) carries
 * the edges too.
 */
#include "game/Field/Poly.h"

#include "TarnLib/DataSync.h"
#include "game/Field/RecordRanges.h"

namespace Vask
{

namespace
{

struct SyncPoint
{
    void operator()(DataSync& sync, VaskVector2& point) const
    {
        sync.SyncFloat(point.x, RecordRange::kPlace);
        sync.SyncFloat(point.y, RecordRange::kPlace);
    }
};

} // namespace

void Poly::SyncCommon(DataSync& sync, bool withOutline)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    const bool clone = mSyncType == 3;
    // Values whose flag is clear are not in the record, so they must already hold their defaults.
    if (reading)
        InitDefaults();
    // A clone stores the edges themselves, so any pending move or turn has to reach them first.
    if (!reading && clone && withOutline)
        EnsureLines();

    // When writing, these describe the object; when reading, the loop below overwrites them with
    // the stored bits. hasPath is never stored, which allows the check further down.
    const bool hasPath = mMover.get() != nullptr;
    bool dirNotOne = mNormalDir != 1;
    bool hasRotation = mRotation != 0 && hasPath;
    bool turning = mRotationVel != 0;
    bool noPath = !hasPath;
    bool hasScale = mScale != 1 && mSyncType == 1;
    for (bool* bit :
         {&mIsRect, &dirNotOne, &hasRotation, &turning, &noPath, &hasScale, &mImageTile, &mImageMirror})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    bool hasGrowTimer = mGrowTimer != 0;
    bool hasGrowType = mGrowType != 0;
    bool hasFlash = mFlashTimer != 0;
    if (sync.GetVersion() >= 35)
    {
        for (bool* bit : {&hasGrowTimer, &hasGrowType, &hasFlash, &mFlashOnGrow})
            sync.SyncBoolBit(*bit);
        sync.EndBit();
    }
    else
        hasGrowTimer = hasGrowType = hasFlash = false;

    // The two must be opposites. This has to come before the place is read, because noPath decides
    // whether coordinates follow or mMover is used.
    if (reading && noPath == hasPath)
        throw DataReaderException(
            noPath ? L"Polygon record: its movement path is stored but not flagged"
                   : L"Polygon record: it follows a movement path the record does not hold");

    if (hasRotation)
        sync.SyncFloat(mRotation, RecordRange::kAngle);
    if (turning)
        sync.SyncFloat(mRotationVel, RecordRange::kAngle);
    if (hasScale)
        sync.SyncFloat(mScale, RecordRange::kFactor);
    if (dirNotOne)
        sync.SyncSByte(mNormalDir);
    if (noPath)
    {
        sync.SyncFloat(mCenterX, RecordRange::kPlace);
        sync.SyncFloat(mCenterY, RecordRange::kPlace);
    }
    else if (reading)
    {
        // On a path, the path itself supplies angle and place, replacing the angle read above.
        mRotation = mMover->mAngle;
        mCenterX = mMover->mCurX;
        mCenterY = mMover->mCurY;
    }
    if (reading)
        mDrawAngle = mRotation;

    if (withOutline)
    {
        DataSync_SyncSTLVectorImplSimple(sync, mPoints, SyncPoint(), true);
        if (clone)
        {
            sync.SyncFloat(mLeft, RecordRange::kPlace);
            sync.SyncFloat(mRight, RecordRange::kPlace);
            sync.SyncFloat(mTop, RecordRange::kPlace);
            sync.SyncFloat(mBottom, RecordRange::kPlace);
            DataSync_SyncSTLVectorImplSimple(sync, mRotPoints, SyncPoint(), true);
            DataSync_SyncSTLVectorImplSimple(sync, mLines, DataSyncFunc_SyncSmartPtr<Line>(), true);
        }
    }

    if (hasGrowTimer)
        sync.SyncByte(mGrowTimer);
    if (hasGrowType)
        sync.SyncLong(mGrowType);
    if (hasFlash)
        sync.SyncShort(mFlashTimer);

    if (!reading || !withOutline)
        return;
    if (!clone)
    {
        InitFromPoints();
        return;
    }
    // A copied outline is used as stored: check that it is whole before anything indexes it.
    const size_t edges = mPoints.size() > 1 ? mPoints.size() - 1 : 0;
    // Five corners, the last repeating the first, need four edges and four turned corners; a
    // single corner or none needs zero.
    if (mLines.size() != edges || mRotPoints.size() != edges)
        throw DataReaderException(L"Polygon record: the stored edges do not match its corners");
    for (const SmartPtr<Line>& line : mLines)
        if (line.get() == nullptr)
            throw DataReaderException(L"Polygon record: an edge is missing");
}

} // namespace Vask
