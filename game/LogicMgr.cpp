/*
 * Resets the rules' state and answers which pegs are left. A partial Clear keeps the clear-all,
 * two-player and power choices, which only a full one resets.
 */
#include "game/LogicMgr.h"

#include "game/Board.h"
#include "game/CollisionMgr.h"

namespace Vask
{

LogicMgr::LogicMgr(Board* board) : mBoard(board)
{
    // Inside the constructor this runs LogicMgr's own Clear, even when a derived class overrides
    // it.
    Clear(true, false);
}

LogicMgr::~LogicMgr() = default;

void LogicMgr::Clear(bool fullClear, bool keepPegs)
{
    SetState(LOGIC_NONE);
    // Gravity is static, so this resets it for every PhysObj.
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    mReplay = false;
    mFever = false;
    mFever = false;
    mFeverSlowMoArmed = false;
    mSlowMo = false;
    mZenShotFlag = false;
    mZenShot = false;
    mPreShotCounter = 0;
    mCurPlayer = 0;
    if (!keepPegs)
    {
        mPegs.clear();
        mGoalPegs.clear();
        mOtherPegs.clear();
    }
    for (GameStats& stats : mShotStats)
        stats.Reset();
    if (fullClear)
    {
        mClearAllPegs = false;
        mTwoPlayer = false;
        mPowerupType[0] = mPowerupType[1] = POWERUP_GUIDE;
    }
}

void LogicMgr::SetState(LogicState state)
{
    mState = state;
    mStateFrame = 0;
}

void LogicMgr::CheckCollisions()
{
    mBoard->mCollisionMgr->mCollisions.clear();
}

void LogicMgr::DoFeverSlow()
{
    mBoard->SetSlowMo(true, 100);
    mBoard->mSlowMoTimer = 100;
    mBoard->mZoomIn = true;
    mBoard->mFeverZoom = true;
}

int LogicMgr::GetGoalPegsLeft() const
{
    // With 25 goal and 60 other pegs this gives 25, or 85 when mClearAllPegs is set.
    int left = static_cast<int>(mGoalPegs.size());
    if (mClearAllPegs)
        left += static_cast<int>(mOtherPegs.size());
    return left;
}

PhysObj* LogicMgr::GetRemainingGoalRir() const
{
    // The sets are ordered by sort id, so this is the earliest-made peg; the set still owns it.
    if (!mGoalPegs.empty())
        return mGoalPegs.begin()->get();
    if (!mOtherPegs.empty())
        return mOtherPegs.begin()->get();
    return nullptr;
}

} // namespace Vask
