/*
 * Moves the orb through its states once per step and keeps its x on a swing about the bucket.
 * Update asks the installed LightningOrbBoard whether lightning or the fever is on, ages the rings
 * and sparks, then lets the current state change height, x or state. The states share mStateTimer,
 * which counts on at the end of a step, and rings live on after the state that added them.
 * SyncState uses one order of calls for both reading and writing.
 */
#include "game/rules/LightningOrb.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/TarnCommon.h"
#include "game/Field/EffectRandom.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RecordRanges.h"
#include "game/rules/LightningOrbBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

constexpr int kRingLife = 90;
constexpr int kPulsePeriod = 50;
constexpr int kRingInterval = 25;
constexpr int kLingerSteps = 60;
constexpr float kSparkScale = 0.8f;
// A struck orb crackles every few steps, a little way around its middle.
constexpr int kCrackleInterval = 4;
constexpr int kCrackleSpread = 24;
constexpr int kCrackleColor = 0x9AD0FF;

// The state numbers have gaps, so a test for 0 to 8 would let 3, 5 and 6 through.
bool IsOrbState(int state)
{
    switch (state)
    {
    case LightningOrb::kIdle:
    case LightningOrb::kRising:
    case LightningOrb::kHovering:
    case LightningOrb::kStruck:
    case LightningOrb::kLingering:
    case LightningOrb::kSinking:
        return true;
    default:
        return false;
    }
}

} // namespace

LightningOrb::LightningOrb(LogicMgr* logicMgr)
    : mState(0), mDrawX(0), mBaseY(0), mX(0), mY(0), mVelY(0), mTopY(0), mRestY(0), mRingLife(0),
      mLogicMgr(logicMgr), mStateTimer(0), mPulseCount(0), mRingCount(0), mPulsePeriod(0), mRingInterval(0)
{
    Reset();
}

void LightningOrb::Reset()
{
    mState = kIdle;
    mDrawX = 0;
    mBaseY = 0;
    mVelY = 0;
    mX = 0;
    mStateTimer = 0;
    mRingCount = 0;
    mRestY = kRestY;
    mTopY = kTopY;
    mY = mRestY;
}

int LightningOrb::GetPosX(int, int extra, Hole* bucket)
{
    if (!bucket)
    {
        LightningOrbBoard* board = LightningOrbBoard::Get();
        bucket = board ? board->GetBucket() : nullptr;
    }
    if (!bucket)
        return 0;
    // The bucket's phase along its path; a bucket that stands still (no path, or a period of 0)
    // keeps the orb straight above it.
    float k = 0;
    const Mover* mover = bucket->mMover.get();
    if (mover && mover->mTime > 0)
    {
        // f runs from 0 towards 1 over one period and k follows a triangle wave: 0 at f = 0, -1 at
        // 0.25, 0 at 0.5 and 1 at 0.75. With mTime 200, a count of 250 and extra 0, f is 0.25 and
        // k is -1, so the result is the bucket's x less 32.
        const float f = float(bucket->mMoveUpdateCnt % mover->mTime) / float(mover->mTime);
        const float a = 0.25f - f, b = 0.75f - f;
        if (std::fabs(a) <= 0.25f)
            k = -(1 - std::fabs(a) / 0.25f);
        else if (std::fabs(b) <= 0.25f)
            k = 1 - std::fabs(b) / 0.25f;
    }
    return EffectRandom::Truncate(bucket->GetXPos() + k * float(extra + 32));
}

void LightningOrb::syncPosWithBucket()
{
    mX = GetPosX(0, 0, nullptr);
}

void LightningOrb::Update()
{
    LightningOrbBoard* board = LightningOrbBoard::Get();
    if (!board || board->IsSlowMo() || !board->GetBucket())
        return;
    // The constructor leaves both at 0 and SyncState does not carry them, so they are set before
    // mRingInterval is used as a divisor.
    mPulsePeriod = kPulsePeriod;
    mRingInterval = kRingInterval;
    mRingLife = kRingLife;

    // Rings age before a new one is added, so a new ring keeps its full 90 until the next update.
    // With one every 25 steps, an unbroken charge holds at most four.
    for (int& ring : mRings)
        --ring;
    mRings.erase(std::remove_if(mRings.begin(), mRings.end(), [](int ring) { return ring < 1; }),
                 mRings.end());
    const bool charged = mState == kRising || mState == kHovering;
    if (charged)
    {
        if (mRingCount % mRingInterval == 0)
            mRings.push_back(mRingLife);
        ++mRingCount;
    }
    mSparks.SetScale(kSparkScale);
    mSparks.Update(charged || (mState == kStruck && mStateTimer < kStruckCrackleSteps));

    const bool lightning = board->IsLightningBallActive();
    switch (mState)
    {
    case kIdle:
        if (lightning)
        {
            mRingCount = 0;
            mState = kRising;
        }
        break;
    case kRising:
        if (!lightning)
        {
            mVelY = 0;
            mState = kLingering;
            mStateTimer = 0;
        }
        else
        {
            mVelY = -1;
            // std::max gives back mTopY itself at the end, so the exact float comparison below
            // holds. From 586 to 512 the climb takes 74 steps.
            mY = std::max(mY + mVelY, mTopY);
            if (mY == mTopY)
            {
                mStateTimer = 0;
                mPulseCount = 0;
                mVelY = 0;
                mState = kHovering;
            }
        }
        syncPosWithBucket();
        mDrawX = mX;
        mBaseY = mY;
        break;
    case kHovering:
        if (!lightning)
        {
            mVelY = 0;
            mState = kLingering;
            mStateTimer = 0;
        }
        else
        {
            // Rising left mBaseY at the hover height, so the pulse is added to a fixed middle and
            // does not build up between steps.
            mY = mBaseY + PulseVal(mPulseCount, mPulsePeriod) * 5;
            syncPosWithBucket();
            ++mPulseCount;
        }
        mDrawX = mX;
        break;
    case kStruck:
        if (mStateTimer < kStruckCrackleSteps && mStateTimer % kCrackleInterval == 0)
            if (board->ShowsEffects())
            {
                // random() % 49 - 24 gives -24 to 24. Nothing is drawn while effects are off, so
                // the number of random() calls depends on the board.
                const float dx = float(random() % (2 * kCrackleSpread + 1) - kCrackleSpread);
                const float dy = float(random() % (2 * kCrackleSpread + 1) - kCrackleSpread);
                board->Crackle(float(mX) + dx, mY + dy, kCrackleColor);
            }
        // In the fever the orb waits until step 100 and resets, and the return keeps its timer at
        // 0. Outside the fever it sinks from step 50, or at once if the fever ends later than
        // that.
        if (board->IsFeverActive())
        {
            if (mStateTimer >= kStruckFeverSteps)
            {
                Reset();
                return;
            }
        }
        else if (mStateTimer >= kStruckCrackleSteps)
        {
            mState = kSinking;
            mStateTimer = 0;
            mVelY = 0;
        }
        syncPosWithBucket();
        mDrawX = mX;
        break;
    case kLingering:
        // The step that enters this state already raises the timer to 1, so sinking starts on the
        // 61st lingering update. Lightning is not looked at here; a new ball lifts the orb only
        // once it is sinking.
        if (mStateTimer > kLingerSteps)
        {
            mStateTimer = 0;
            mState = kSinking;
        }
        syncPosWithBucket();
        break;
    case kSinking:
        if (lightning)
        {
            mVelY = 0;
            mState = kRising;
            mStateTimer = 0;
        }
        else
        {
            mVelY = 1;
            mY = std::min(mY + mVelY, mRestY);
            if (mY == mRestY)
            {
                mStateTimer = 0;
                mVelY = 0;
                mPulseCount = 0;
                mBaseY = mY;
                mState = kIdle;
            }
        }
        syncPosWithBucket();
        break;
    default:
        break;
    }
    ++mStateTimer;
}

void LightningOrb::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        Reset();
    int32_t state = mState;
    sync.SyncBytes(&state, 4);
    mState = state;
    sync.SyncLong(mDrawX, RecordRange::kPixels);
    sync.SyncFloat(mBaseY, RecordRange::kPlace);
    sync.SyncLong(mX, RecordRange::kPixels);
    sync.SyncFloat(mY, RecordRange::kPlace);
    sync.SyncFloat(mVelY, RecordRange::kStep);
    sync.SyncFloat(mTopY, RecordRange::kPlace);
    sync.SyncFloat(mRestY, RecordRange::kPlace);
    for (int* value : {&mStateTimer, &mPulseCount, &mRingCount})
        sync.SyncLong(*value, RecordRange::kSteps);
    DataSync_SyncSTLVectorImplSimple(sync, mRings, DataSyncFunc_SyncLongIn{RecordRange::kSteps}, true);
    // Tested after the last field, so the whole record is read whatever the state holds. An
    // unlisted state would match no case in Update, which could then not move the orb on.
    if (reading && !IsOrbState(mState))
        Reset();
}

} // namespace Vask
