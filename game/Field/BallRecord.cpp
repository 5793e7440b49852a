/*
 * Saves and restores a ball through one routine that runs in both directions, so the order of the
 * sync calls is the stream format. Flag bits are computed from the current values, passed through
 * the stream, and then decide which optional fields follow; when reading, the bits from the stream
 * replace the computed ones. The stream's version number switches later additions on or off, so
 * older streams still load. After a read, the state that follows from the loaded fields is set up
 * again and the matching sounds are started.
 */
#include "game/Field/Ball.h"

#include "TarnLib/DataSync.h"
#include "game/Field/RecordRanges.h"

namespace Vask
{

void Ball::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    if (reading)
    {
        // An optional field is left out of the stream while it holds its default, so a read must
        // put the defaults in place first. A ball with no exit delay, for example, has a clear
        // hasHoleDelay bit and keeps the 0 set here.
        mRollAge = mReservedCount = kNever;
        mWrapAround = false;
        mHoleOutDelay = mRollStreakTimer = mRollStreakCount = 0;
        mLastSlowBrickUpdate = -1000;
        mHoleOut = nullptr;
        mCollided = mReplayPlaced = false;
    }

    bool noPath = mMover.get() == nullptr;
    bool hasRollAge = mRollAge < kNever;
    bool hasReserved = mReservedCount < kNever;
    bool hasHoleDelay = mHoleOutDelay != 0;
    bool hasHoleExit = mHoleOut.get() != nullptr;
    bool hasStreakTimer = mRollStreakTimer != 0;
    bool hasLastSlow = mLastSlowBrickUpdate != -1000;
    bool hasStreakCount = mRollStreakCount != 0;
    bool hasFreeBall = mFreeBallFirstUpdate != 0;
    // Written streams carry the reserved counter from version 85; level files from 82.
    const bool reservedGate = version > 84 || (reading && mSyncType == 1 && version > 81);

    for (bool* bit :
         {&mFixed, &noPath, &hasRollAge, &mWrapAround, &mRealBall, &hasHoleDelay, &hasHoleExit, &mFireball})
        sync.SyncBoolBit(*bit);
    sync.EndBit();
    // A stream of version 83 has this extra bit group when it is read with mSyncType 1, but not
    // otherwise; taking the wrong branch would shift all that follows.
    if (reservedGate)
    {
        sync.SyncBoolBit(hasReserved);
        sync.EndBit();
    }
    else
        hasReserved = false;

    // The position of a ball on a path is not stored: the reader takes it from the path instead.
    if (noPath)
    {
        sync.SyncFloat(mX, RecordRange::kPlace);
        sync.SyncFloat(mY, RecordRange::kPlace);
    }
    else if (reading)
        TakePathPos(mX, mY, L"Ball record");
    sync.SyncFloat(mRadius, RecordRange::kPlace);

    // Other shapes end here. Their flag bits above are still in the stream, but no optional values
    // follow them, so a read leaves those fields at their defaults.
    if (mShapeType == SHAPE_BALL)
    {
        sync.SyncFloat(mPrevX, RecordRange::kPlace);
        sync.SyncFloat(mPrevY, RecordRange::kPlace);
        sync.SyncFloat(mVelX, RecordRange::kStep);
        sync.SyncFloat(mVelY, RecordRange::kStep);
        sync.SyncFloat(mDrawX, RecordRange::kPlace);
        sync.SyncFloat(mDrawY, RecordRange::kPlace);
        sync.SyncLong(mStuckCount, RecordRange::kSteps);
        sync.SyncFloat(mStuckSamples[0].x, RecordRange::kPlace);
        sync.SyncFloat(mStuckSamples[0].y, RecordRange::kPlace);
        if (version > 11)
            for (int i = 1; i < 5; ++i)
            {
                sync.SyncFloat(mStuckSamples[i].x, RecordRange::kPlace);
                sync.SyncFloat(mStuckSamples[i].y, RecordRange::kPlace);
            }
        // Streams too old to carry a flag carry none of its fields either.
        if (version <= 12)
            hasStreakTimer = hasLastSlow = hasStreakCount = false;
        if (version <= 29)
            hasFreeBall = false;
        if (version > 12)
        {
            for (bool* bit : {&mStuckWiggle, &mHasBounced, &hasStreakTimer, &hasLastSlow, &hasStreakCount,
                              &mCollided, &mHitFlipper, &mFireballHitCover})
                sync.SyncBoolBit(*bit);
            sync.EndBit();
        }
        if (version > 23)
            sync.SyncLong(mBallId, RecordRange::kId);
        if (version > 29)
        {
            for (bool* bit : {&mWrapped, &mHasHat, &mIsHat, &hasFreeBall, &mInBumperHole})
                sync.SyncBoolBit(*bit);
            // The sixth bit joins the group before EndBit closes it, so version 85 adds no
            // separate group.
            if (version > 84)
                sync.SyncBoolBit(mElectrified);
            sync.EndBit();
        }
        if (hasRollAge)
            sync.SyncLong(mRollAge, RecordRange::kSteps);
        if (hasReserved)
            sync.SyncLong(mReservedCount, RecordRange::kSteps);
        if (hasHoleDelay)
            sync.SyncLong(mHoleOutDelay, RecordRange::kSteps);
        if (hasHoleExit)
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, mHoleOut);
        if (hasStreakTimer)
            sync.SyncLong(mRollStreakTimer, RecordRange::kSteps);
        if (hasLastSlow)
            sync.SyncLong(mLastSlowBrickUpdate, RecordRange::kSteps);
        if (hasStreakCount)
            sync.SyncLong(mRollStreakCount, RecordRange::kSteps);
        if (hasFreeBall)
        {
            sync.SyncLong(mFreeBallFirstUpdate, RecordRange::kSteps);
            sync.SyncLong(mFreeBallCount, RecordRange::kSteps);
            if (version > 62)
                sync.SyncLong(mFreeBallTopY, RecordRange::kPixels);
        }
        if (version > 29 && mHasHat)
            DataSync_SyncSmartPtr<Ball>(sync, mHatBall);
        if (version > 74)
        {
            sync.SyncLong(mWallFirstUpdate, RecordRange::kSteps);
            sync.SyncLong(mWallCount, RecordRange::kSteps);
        }
    }

    if (!reading)
        return;
    // Reached after a read only: writing must leave the ball as it was and start no sounds.
    SyncBounds();
    mHatX = mX;
    mHatY = mY;
    if (mFireball)
        StartFireballSound();
    if (mElectrified)
        StartLightningSound();
}

} // namespace Vask
