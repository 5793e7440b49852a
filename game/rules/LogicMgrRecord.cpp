/*
 * Saves and restores the rules' state through a two-way DataSync, so one sequence of statements
 * fixes the order for both writing and reading. SyncState walks the whole state, uses the record's
 * version to decide which fields are present, gives many absent ones a default and throws
 * DataReaderException on values it rejects. The peg lists come last, because peg order has to be
 * restored between the lists and the sorted sets. SyncClickTimes handles a separate log of taps,
 * slot machine results and ball positions, which WriteClickTimes adds to the newest replay point.
 * In a replay SyncState has to run before that log is read, since it resets the slot machine
 * results the log supplies.
 */
#include "TarnLib/DataSync.h"
#include "framework/core/VaskCommon.h"
#include "game/Field/PlayField.h"
#include "game/Field/RecordRanges.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace Vask
{

namespace
{

// The format must hold exactly one %d, which receives the rejected value.
void Fail(const wchar_t* fmt, int value)
{
    throw DataReaderException(L"rules record: " + VaskCommon::StrFormat(fmt, value));
}

// A 32-bit enumeration stored as its four raw bytes.
// The raw value is checked against [first, last] before it becomes an Enum: an out-of-range value
// is not representable in the enumeration.
template <class Enum> void SyncEnum32(DataSync& sync, Enum& value, Enum first, Enum last, const wchar_t* what)
{
    // Goes through a plain integer so that the range check comes before the cast. The check
    // applies only to reading; a writer stores the current value as it is.
    int32_t raw = static_cast<int32_t>(value);
    sync.SyncBytes(&raw, 4);
    if (sync.GetReader() != nullptr &&
        (raw < static_cast<int32_t>(first) || raw > static_cast<int32_t>(last)))
        Fail(what, raw);
    value = static_cast<Enum>(raw);
}

// Keeps the place of a field that is no longer used: a writer puts a 0 there, and a reader skips
// it so that the fields after it stay in step.
void SyncIgnoredLong(DataSync& sync)
{
    int ignored = 0;
    sync.SyncLong(ignored);
}

// A power that passes here lies between POWERUP_NONE and the last type, so it can later be used to
// pick a row of mPowerupTurns.
void SyncPower(DataSync& sync, PowerupType& power)
{
    SyncEnum32(sync, power, POWERUP_NONE, static_cast<PowerupType>(NUM_POWERUP_TYPES - 1),
               L"power %d out of range");
}

// One entry of a peg list or set: every entry names a peg (the sets order pegs by their sort id).
struct SyncPegEntry
{
    // Rejects an empty pointer while reading, before it can enter a set whose ordering would need
    // the peg's sort id.
    void operator()(DataSync& sync, SmartPtr<PhysObj>& peg) const
    {
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, peg);
        if (sync.GetReader() != nullptr && peg.get() == nullptr)
            throw DataReaderException(L"rules record: an empty peg entry");
    }
};

} // namespace

void LogicMgrFields::ClickInfo::SyncState(DataSync& sync)
{
    sync.SyncLong(mFrame, RecordRange::kSteps);
    // The two flags share one bit group, which EndBit closes before the next entry begins.
    sync.SyncBoolBit(mRelease);
    sync.SyncBoolBit(mNegative);
    sync.EndBit();
}

void LogicMgrFields::RirHitInfo::SyncState(DataSync& sync)
{
    sync.SyncLong(mFrame, RecordRange::kSteps);
    sync.SyncLong(mRirType, RecordRange::kCount);
    sync.SyncFloat(mX, RecordRange::kPlace);
    sync.SyncFloat(mY, RecordRange::kPlace);
}

// Each version test marks where a field joined the record. The order of the statements is the
// format: moving one, or adding one without a version test, makes existing records read wrongly
// from that point on.
void LogicMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    if (reading)
    {
        // Records before version 85 hold no orb state, so the orb is cleared first and does not
        // carry over from the game that was running.
        mLightningOrb->Reset();
        PhysObj::mGravity = PhysObj::mDefaultGravity;
    }

    SyncEnum32(sync, mState, LOGIC_NONE, LOGIC_ZENSHOT, L"state %d out of range");
    sync.SyncLong(mStateFrame, RecordRange::kSteps);
    sync.SyncLong(mRemovePegsTimer, RecordRange::kSteps);

    for (bool* bit : {&mHitGoalRir, &mGotFreeBall, &mPowerupRirHit, &mTwoPlayer, &mFirePending, &mFever,
                      &mIsComputer[0], &mIsComputer[1]})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    // Two unused bits, written as false and dropped on reading, hold their places so that the six
    // flags after them keep their positions.
    bool reserved = false;
    sync.SyncBoolBit(reserved);
    reserved = false;
    sync.SyncBoolBit(reserved);
    for (bool* bit : {&mMouseHeld, &mShotExtenderPending, &mFeverSlowMoArmed, &mClearAllPegs, &mShowTapToFlip,
                      &mFlipperSpaceCleared})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    if (version >= 38)
    {
        // On writing, a number above 0 sets its flag and follows the bit group, while a 0 costs
        // only one bit. The three numbers must come in the same order as their flags.
        bool hasTally = mFeverTallyShown > 0, hasPause = mFeverTallyPause > 0,
             hasStart = mFeverStartFrame > 0;
        for (bool* bit : {&mAllPegsCleared, &hasTally, &hasPause, &hasStart, &mGotScoreBall, &mHadTotalMiss,
                          &mScoreTriplerActive, &mMagicHatActive})
            sync.SyncBoolBit(*bit);
        sync.EndBit();
        if (hasTally)
            sync.SyncLong(mFeverTallyShown, RecordRange::kPoints);
        if (hasPause)
            sync.SyncLong(mFeverTallyPause, RecordRange::kSteps);
        if (hasStart)
            sync.SyncLong(mFeverStartFrame, RecordRange::kSteps);
    }
    else if (reading)
        mFeverTallyShown = mFeverTallyPause = mFeverStartFrame = 0;

    sync.SyncLong(mPowerupPegsToMake, RecordRange::kCount);
    sync.SyncFloat(mGunAngle, RecordRange::kAngle);
    sync.SyncLong(mShotScore, RecordRange::kPoints);
    sync.SyncLong(mShotSubtotal, RecordRange::kPoints);
    sync.SyncLong(mScoreMult, RecordRange::kCount);
    sync.SyncLong(mShotTextId, RecordRange::kId);
    sync.SyncLong(mCurPlayer);
    sync.SyncLong(mShotPegsHit, RecordRange::kCount);
    // Checked here because the player number indexes the two-element arrays, and any other value
    // would reach outside them.
    if (reading && (mCurPlayer < 0 || mCurPlayer > 1))
        Fail(L"player on turn %d out of range", mCurPlayer);

    if (version < 14)
        SyncIgnoredLong(sync);
    // Version 20 is also where mTriplerTimer joined; earlier records get a fixed true over the bit
    // read above.
    if (version < 20 && reading)
        mFeverSlowMoArmed = true;

    sync.SyncLong(mNumGoalPegs, RecordRange::kCount);
    sync.SyncLong(mFreeBallTargetRadius, RecordRange::kPixels);
    if (version >= 3)
    {
        sync.SyncLong(mShotRand1);
        sync.SyncLong(mShotRand2);
        sync.SyncLong(mTurnTextId, RecordRange::kId);
        sync.SyncLong(mShotFrames, RecordRange::kSteps);
    }
    if (version >= 5)
        sync.SyncLong(mPreShotCounter, RecordRange::kSteps);
    if (version >= 8)
        for (int& master : mCharacter)
            sync.SyncLong(master, RecordRange::kCount);
    if (version >= 9)
    {
        sync.SyncLong(mShotScoreTextId, RecordRange::kId);
        if (version < 13)
            SyncIgnoredLong(sync);
    }
    if (version >= 10)
        for (int& skill : mAISkill)
            sync.SyncLong(skill, RecordRange::kCount);
    if (version >= 11)
    {
        for (int* value : {&mFlipperAIState, &mFlipperAIFrame, &mAITapFrame, &mLiftFrames})
            sync.SyncLong(*value, RecordRange::kSteps);
        sync.SyncLong(mSlotMachineResult1, RecordRange::kCount);
        // The second slot result came later than the first; -1 stands for none, as it does at the
        // end of this method.
        if (version >= 46)
            sync.SyncLong(mSlotMachineResult2, RecordRange::kCount);
        else if (reading)
            mSlotMachineResult2 = -1;
    }
    if (version >= 13)
    {
        sync.SyncLong(mTallyPending, RecordRange::kCount);
        sync.SyncLong(mTallyCount, RecordRange::kCount);
    }
    else if (reading)
        mTallyPending = mTallyCount = 0;
    if (version >= 17)
        SyncIgnoredLong(sync);
    if (version >= 20)
        sync.SyncLong(mTriplerTimer, RecordRange::kSteps);
    else if (reading)
        mTriplerTimer = 0;
    if (version >= 23)
        sync.SyncString(mCornerText);
    else if (reading)
        mCornerText.clear();
    if (version >= 30)
    {
        sync.SyncLong(mFreeBallTextId, RecordRange::kId);
        sync.SyncLong(mFlipperRirHits, RecordRange::kCount);
        DataSync_SyncSTLVectorImplSimple(sync, mRirHitInfos, DataSyncFunc_SyncClass<RirHitInfo>(), true);
    }
    else if (reading)
    {
        mFreeBallTextId = 0;
        mRirHitInfos.clear();
    }
    if (version >= 85)
    {
        mLightningOrb->SyncState(sync);
        sync.SyncBoolBit(mZenShotFlag);
        sync.SyncLong(mZenShotStep, RecordRange::kSteps);
    }
    if (version >= 31)
        sync.SyncLong(mShotGoalHits, RecordRange::kCount);
    else if (reading)
        mShotGoalHits = 0;
    if (version >= 36)
        sync.SyncLong(mMaxStage, RecordRange::kCount);
    else if (reading)
        mMaxStage = 10;
    for (int player = 0; player < 2; ++player)
    {
        if (version >= 40)
        {
            sync.SyncByte(mScoreTriplerTurns[player]);
            sync.SyncByte(mMagicHatTurns[player]);
        }
        else if (reading)
            mScoreTriplerTurns[player] = mMagicHatTurns[player] = 0;
    }
    if (version >= 42)
    {
        sync.SyncLong(mReplayGrade, RecordRange::kCount);
        // The second player's statistics are stored only for a two-player game. This relies on
        // mTwoPlayer having been read in the first bit group.
        mShotStats[0].SyncState(sync);
        if (mTwoPlayer)
            mShotStats[1].SyncState(sync);
    }
    if (version >= 43)
        sync.SyncShort(mLevelPegsHit);
    else if (reading)
        mLevelPegsHit = 0;
    if (version >= 46)
        sync.SyncByte(mShotPowerupPegsHit);
    else if (reading)
        mShotPowerupPegsHit = mPowerupRirHit ? 1 : 0;
    // Older records have only the yes-or-no flag read above, so the count is rebuilt from it as 1
    // or 0 and cannot show the 2 that DoPowerup looks for.
    if (version >= 47)
    {
        // An angle of exactly 0 counts as no target and is not written.
        bool hasTarget = mTargetGunAngle != 0;
        for (bool* bit : {&hasTarget, &mSlowMo, &mZenShot, &mShotHadContact, &mMissedAimPoint,
                          &mAimPointShown, &mTapToContinue, &mDavorShown})
            sync.SyncBoolBit(*bit);
        sync.EndBit();
        if (hasTarget)
            sync.SyncFloat(mTargetGunAngle, RecordRange::kAngle);
    }
    else if (reading)
        mSlowMo = mZenShot = mTapToContinue = mDavorShown = false;
    if (version >= 51)
    {
        sync.SyncLong(mFireX, RecordRange::kPixels);
        sync.SyncLong(mFireY, RecordRange::kPixels);
    }
    if (version >= 55)
    {
        SyncIgnoredLong(sync);
        sync.SyncLong(mFreeBallStreak, RecordRange::kCount);
    }
    else if (reading)
        mFreeBallStreak = 0;
    if (version >= 56)
        SyncIgnoredLong(sync);
    if (version >= 59)
        for (int& score : mStartScore)
            sync.SyncLong(score, RecordRange::kPoints);
    else if (reading)
        mStartScore[0] = mStartScore[1] = 0;
    if (version >= 60)
    {
        sync.SyncLong(mStyleScoreTextId, RecordRange::kId);
        sync.SyncLong(mShotStyleScore, RecordRange::kPoints);
    }
    else if (reading)
        mStyleScoreTextId = mShotStyleScore = 0;
    if (version >= 62)
        sync.SyncLong(mStyleShotFrame, RecordRange::kSteps);
    else if (reading)
        mStyleShotFrame = -1000;
    if (version >= 64)
    {
        sync.SyncBoolBit(mPowerupRirHitInLevel);
        sync.EndBit();
    }
    if (version >= 66)
        sync.SyncLong(mStyleShotSerial, RecordRange::kId);
    if (version >= 85)
    {
        // Exactly 24 counts are kept: extra stored ones are read and dropped, missing ones are 0.
        int count = NUM_STYLESHOTS;
        // A writer stores NUM_STYLESHOTS here. A reader gets the stored length, has it checked
        // before looping over it, and clears the counts so that a short record leaves zeros.
        sync.SyncLong(count);
        if (reading)
        {
            sync.CheckReadCount(count);
            std::fill(std::begin(mStyleShotCounts), std::end(mStyleShotCounts), 0);
        }
        for (int i = 0; i < count; ++i)
        {
            int dropped = 0;
            // Extra entries go into a throwaway variable instead of past the end of the array.
            // With 30 stored, the first 24 are kept and the last 6 are read only to move on.
            sync.SyncLong(i < NUM_STYLESHOTS ? mStyleShotCounts[i] : dropped, RecordRange::kCount);
        }
        DataSync_SyncSTLVectorImplSimple(sync, mLevelStyleShots, DataSyncFunc_SyncLongIn{RecordRange::kCount},
                                         true);
        // Cuts or pads with zeros, so the list can be indexed by style shot whatever length was
        // stored.
        mLevelStyleShots.resize(NUM_STYLESHOTS, 0);
        sync.SyncLong(mLevelStylePoints, RecordRange::kPoints);
    }

    // Field objects first met here are written with their class, so a reader makes the right kind.
    DataSync_SyncSmartPtrFactory(sync, mScoreRir);

    // The number of counters per player depends on the version. A version 30 record holds 14, so
    // the loop must stop there or it would take the next player's score for a counter.
    const int powers = version < 3 ? 7 : version < 85 ? 14 : NUM_POWERUP_TYPES;
    for (int player = 0; player < 2; ++player)
    {
        sync.SyncLong(mScore[player], RecordRange::kPoints);
        sync.SyncLong(mNumBalls[player]);
        // Checked by hand because the upper limit is kMaxStoredBalls and not that of the common
        // count range.
        if (reading && (mNumBalls[player] < RecordRange::kCount.mLow || mNumBalls[player] > kMaxStoredBalls))
            Fail(L"%d balls out of range", mNumBalls[player]);
        sync.SyncString(mPlayerName[player]);
        SyncPower(sync, mPowerupType[player]);
        SyncPower(sync, mPermanentPowerup[player]);
        for (int power = 0; power < powers; ++power)
            sync.SyncLong(mPowerupTurns[power][player], RecordRange::kCount);
    }

    sync.SyncFloat(mLastPopPos.x, RecordRange::kPlace);
    sync.SyncFloat(mLastPopPos.y, RecordRange::kPlace);
    sync.SyncFloat(mLastBallPos.x, RecordRange::kPlace);
    sync.SyncFloat(mLastBallPos.y, RecordRange::kPlace);

    try
    {
        DataSync_SyncSTLListImplSimple(sync, mPegs, SyncPegEntry());
        DataSync_SyncSTLListImplSimple(sync, mHitPegs, SyncPegEntry());
        // Has to stand between the lists and the sets: the sets are ordered by sort id, and
        // changing ids after insertion would leave them out of order and break lookups.
        if (reading)
            RestorePegOrder();
        DataSync_SyncSTLSetImplSimple(sync, mGoalPegs, SyncPegEntry());
        DataSync_SyncSTLSetImplSimple(sync, mOtherPegs, SyncPegEntry());
    }
    catch (const DataReaderException&)
    {
        // A list cut off part way ends in an empty entry for the peg it was reading: no peg list
        // of a broken record is kept.
        ClearPegLists();
        throw;
    }

    // A replay takes its spin results from the click log, so those of the snapshot are dropped.
    // SyncClickTimes must therefore be read after this.
    if (reading && mReplay)
        mSlotMachineResult1 = mSlotMachineResult2 = -1;
}

// Empties all four containers together, and mAimRir with them, so that the aim does not go on
// naming a peg of the dropped lists.
void LogicMgr::ClearPegLists()
{
    mPegs.clear();
    mHitPegs.clear();
    mGoalPegs.clear();
    mOtherPegs.clear();
    mAimRir = nullptr;
}

// Makes the sort ids rise in the order of mPegs by dealing the same ids out again, so no new id
// comes into use. Pegs A, B and C with ids 7, 3 and 5 end up with 3, 5 and 7.
void LogicMgr::RestorePegOrder()
{
    std::vector<PhysObj*> pegs;
    // A peg listed twice counts once, at its first place; otherwise its id would be dealt out
    // twice and two pegs could share one.
    for (PhysObj* peg : mPegs)
        if (peg != nullptr && std::find(pegs.begin(), pegs.end(), peg) == pegs.end())
            pegs.push_back(peg);
    std::vector<int> ids;
    ids.reserve(pegs.size());
    for (PhysObj* peg : pegs)
        ids.push_back(peg->mSortId);
    std::sort(ids.begin(), ids.end());
    for (size_t i = 0; i < pegs.size(); ++i)
        pegs[i]->mSortId = ids[i];
}

// Writes or reads the tap log, the slot machine results and the ball positions. The writing branch
// returns on its own; what follows it is for reading only.
void LogicMgr::SyncClickTimes(DataSync& sync)
{
    DataSync_SyncSTLListImplSimple(sync, mClickInfos, DataSyncFunc_SyncClass<ClickInfo>());

    if (DataWriter* writer = sync.GetWriter())
    {
        sync.SyncLong(mSlotMachineResult1);
        sync.SyncLong(mSlotMachineResult2);
        // Groups of one ball's consecutive frames, whatever order the log is in (a read log holds
        // the latest first): a count, the ball id, the first frame, then the positions.
        std::vector<BallPosInfo*> left;
        // Only positions not yet written are collected, so repeated calls store each one once. The
        // pointers lead into mBallPosInfos, which must not change until the groups are out.
        for (BallPosInfo& info : mBallPosInfos)
            if (!info.mWritten)
                left.push_back(&info);
        std::stable_sort(left.begin(), left.end(),
                         [](const BallPosInfo* a, const BallPosInfo* b) {
                             return a->mBallId != b->mBallId ? a->mBallId < b->mBallId
                                                             : a->mFrame < b->mFrame;
                         });
        for (size_t i = 0; i < left.size();)
        {
            // The length of a group is known only after its positions are out, so a 0 is written
            // first and overwritten at this place.
            const unsigned long countPos = writer->GetPos();
            int count = 0;
            int ballId = left[i]->mBallId;
            int frame = left[i]->mFrame;
            sync.SyncLong(count);
            sync.SyncLong(ballId);
            sync.SyncLong(frame);
            // A group goes on while the ball is the same and the frame is the next one. Frames 10,
            // 11, 12 and 15 of a ball give a group of 3 from 10 and a group of 1 from 15. The
            // first entry matches with count 0, so each group holds at least one position and the
            // outer loop moves on. The sum is 64 bits wide so that it cannot overflow.
            for (; i < left.size() && left[i]->mBallId == ballId &&
                   static_cast<int64_t>(left[i]->mFrame) == static_cast<int64_t>(frame) + count;
                 ++i, ++count)
            {
                left[i]->mWritten = true;
                sync.SyncFloat(left[i]->mX, RecordRange::kPlace);
                sync.SyncFloat(left[i]->mY, RecordRange::kPlace);
            }
            writer->SetLong(static_cast<unsigned long>(count), countPos);
        }
        // A count of 0 ends the log; it cannot be mistaken for a group, since no group is empty.
        int end = 0;
        sync.SyncLong(end);
        return;
    }

    DataReader* reader = sync.GetReader();
    if (reader == nullptr)
        return;
    // Whatever the log held is dropped even if the record turns out to have no positions.
    mBallPosInfos.clear();
    if (!reader->CanReadBytes(1))
        return; // older snapshots end after the tap log
    const int version = sync.GetVersion();
    sync.SyncLong(mSlotMachineResult1);
    if (version >= 46)
        sync.SyncLong(mSlotMachineResult2);
    if (version < 24)
        return;

    // Gathered in a set, which sorts the positions and drops those that compare equal.
    std::set<BallPosInfo> positions;
    for (int group = 0;; ++group)
    {
        int count = 0;
        sync.SyncLong(count);
        if (count == 0)
            break;
        sync.CheckReadCount(count);
        int ballId = 0, frame = 0;
        sync.SyncLong(ballId);
        sync.SyncLong(frame);
        // Earlier records get the number of the group as ball id. The stored id has been read all
        // the same, to stay in step.
        if (version < 29)
            ballId = group;
        // The last frame is worked out in 64 bits before frame + k is used as an int. From frame
        // 2147483640 a count of 8 just fits, ending at 2147483647, while 10 is refused.
        if (static_cast<int64_t>(frame) + count - 1 > INT_MAX)
            Fail(L"ball position frame %d out of range", frame);
        for (int k = 0; k < count; ++k)
        {
            BallPosInfo info(frame + k, ballId, 0, 0);
            sync.SyncFloat(info.mX, RecordRange::kPlace);
            sync.SyncFloat(info.mY, RecordRange::kPlace);
            // Beyond the limit, positions are still read but not kept, so that the next group
            // starts at the right place.
            if (positions.size() < kMaxBallPositions)
                positions.insert(info);
        }
    }
    // Copied backwards, which puts the latest first.
    mBallPosInfos.assign(positions.rbegin(), positions.rend());
}

void LogicMgr::WriteClickTimes()
{
    // Without a replay point nothing is marked as written, so the positions wait for a later call.
    DataWriter* point = mListener.NewestReplayPoint();
    if (point == nullptr)
        return;
    DataSync sync(*point);
    SyncClickTimes(sync);
}

} // namespace Vask
