/*
 * Creates field objects by class number and carries their common state to and from a DataSync
 * stream. One routine serves both directions: presence bits come first, then just the fields whose
 * bit is set, so the order of the statements is the record format. Reading starts from the
 * defaults, which is what absent fields keep. The picture is loaded last, once its name is known.
 */
#include "game/Field/PhysObj.h"

#include "TarnLib/DataSync.h"
#include "game/Field/Ball.h"
#include "game/Field/Brick.h"
#include "game/Field/Emitter.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"
#include "game/Field/RecordRanges.h"

namespace Vask
{

// An unknown number gives a plain PhysObj instead of null, and 4 and 5 both give a Ball with a
// different constructor argument. The caller takes over the new object.
PhysObj* PhysObj::ClassFactory(int classId)
{
    switch (classId)
    {
    case 1:
        return new PhysObj();
    case 2:
        return new Line();
    case 3:
        return new Poly();
    case 4:
        return new Ball(false);
    case 5:
        return new Ball(true);
    case 6:
        return new Brick();
    case 7:
        return new Gun();
    case 8:
        return new Hole();
    case 9:
        return new Emitter();
    default:
        return new PhysObj();
    }
}

void PhysObj::TakePathPos(float& x, float& y, const wchar_t* record) const
{
    // A record that needs a path position but brought no mover is rejected with its own name at
    // the front of the message; x and y are then left untouched.
    if (!mMover.get())
        throw DataReaderException(std::wstring(record) +
                                  L": it follows a movement path the record does not hold");
    x = mMover->mCurX;
    y = mMover->mCurY;
}

void PhysObj::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    if (reading)
        InitDefaults();

    // When writing, these values decide what goes into the record. When reading, they are
    // placeholders that the bits below overwrite.
    bool hasRolly = mRolly != 0;
    bool hasBouncy = mBouncy != 0;
    bool hasRir = mRirInfo.get() != nullptr;
    bool hasMover = mMover.get() != nullptr;
    bool hasMoveUpdateCnt = mMoveUpdateCnt != 0;
    bool hasSolidColor = mSolidColor != 0;
    // White is the value left out here, not 0, so a black outline is written in full.
    bool hasOutlineColor = mOutlineColor != 0xFFFFFF;
    bool hasImageName = !mImageName.empty();
    bool hasImageDX = mImageDX != 0;
    bool hasImageDY = mImageDY != 0;
    bool hasImageRot = mImageRot != 0;
    bool hasDeactivateTimer = mDeactivateTimer != 0;
    bool hasId = !mId.empty();
    bool hasMoveTimer = mMoveTimer != 0;
    bool hasSound = mSound != 0;
    bool hasLogic = !mLogic.empty();
    bool hasMaxBounceVel = mMaxBounceVel != 0;
    bool hasSubId = mSubId != 0;
    bool hasFlipperFlags = mFlipperFlags != 0;

    // Each of the first three groups holds eight bits and is closed by EndBit. Presence bits and
    // real flags such as mCollidable are mixed, and moving one would make existing records read
    // wrongly.
    for (bool* bit :
         {&hasRolly, &hasBouncy, &hasRir, &hasMover, &hasMoveUpdateCnt, &mCollidable, &mVisible, &mMoving})
        sync.SyncBoolBit(*bit);
    sync.EndBit();
    for (bool* bit : {&hasSolidColor, &hasOutlineColor, &hasImageName, &hasImageDX, &hasImageDY, &hasImageRot,
                      &mBackground, &mBaseObj})
        sync.SyncBoolBit(*bit);
    sync.EndBit();
    for (bool* bit : {&hasDeactivateTimer, &hasId, &hasMoveTimer, &hasSound, &mBallStopReset, &hasLogic,
                      &mForeground, &hasMaxBounceVel})
        sync.SyncBoolBit(*bit);
    sync.EndBit();
    if (version >= 15)
    {
        // mSpareFlag takes up the sixth place, so the draw-shadow bit stays seventh. At version 82
        // a reader with mSyncType 1 expects that bit, and one with another type does not.
        for (bool* bit : {&mDrawSort, &mForeground2, &hasSubId, &hasFlipperFlags, &mDrawFloat, &mSpareFlag})
            sync.SyncBoolBit(*bit);
        // Level files carry the draw-shadow bit from version 80, every stream from 85.
        if ((reading && mSyncType == 1 && version >= 80) || version >= 85)
            sync.SyncBoolBit(mDrawShadow);
        sync.EndBit();
    }
    else
    {
        // Streams too old to carry these flags carry none of their fields either.
        hasSubId = hasFlipperFlags = false;
    }

    // From here on a field without its bit is neither written nor read, and the order must match
    // on both sides.
    if (hasRolly)
        sync.SyncFloat(mRolly, RecordRange::kFactor);
    if (hasBouncy)
        sync.SyncFloat(mBouncy, RecordRange::kFactor);
    if (hasMoveUpdateCnt)
        sync.SyncLong(mMoveUpdateCnt);
    else if (reading)
        mMoveUpdateCnt = 0;
    if (hasSolidColor)
        sync.SyncLong(mSolidColor);
    if (hasOutlineColor)
        sync.SyncLong(mOutlineColor);
    if (hasImageName)
        sync.SyncString(mImageName);
    if (hasImageDX)
        sync.SyncFloat(mImageDX, RecordRange::kPlace);
    if (hasImageDY)
        sync.SyncFloat(mImageDY, RecordRange::kPlace);
    if (hasImageRot)
        sync.SyncFloat(mImageRot, RecordRange::kAngle);
    if (hasDeactivateTimer)
        sync.SyncLong(mDeactivateTimer, RecordRange::kSteps);
    if (hasId)
        sync.SyncString(mId);
    if (hasMoveTimer)
        sync.SyncLong(mMoveTimer, RecordRange::kSteps);
    if (hasSound)
        sync.SyncByte(mSound);
    if (hasLogic)
        sync.SyncString(mLogic);
    if (hasMaxBounceVel)
        sync.SyncFloat(mMaxBounceVel, RecordRange::kStep);
    if (hasSubId)
        sync.SyncLong(mSubId, RecordRange::kId);
    if (hasFlipperFlags)
        sync.SyncByte(mFlipperFlags);

    if (hasRir)
    {
        // A reader needs a fresh object to fill; a writer has one already, because hasRir was
        // taken from the pointer.
        if (reading)
            mRirInfo = new RirInfo();
        mRirInfo->SyncState(sync);
    }
    if (hasMover)
        DataSync_SyncSmartPtr<Mover>(sync, mMover);

    // LoadImage works from mImageName, so it can run only after the fields are read. With
    // mFastLoad set the picture is not loaded here.
    if (reading && !mFastLoad)
        LoadImage();
}

} // namespace Vask
