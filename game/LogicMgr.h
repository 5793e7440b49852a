#pragma once

#include "framework/core/SmartPtr.h"
#include "game/GameStats.h"
#include "game/LogicState.h"
#include "game/PhysObj.h"
#include "game/PowerupType.h"

#include <list>
#include <set>

namespace Vask
{

class Board;

// The rules of the current game, owned by its board. So far it holds what the board reads
// (state, players' powers and shot counts, the fever and replay flags, the peg sets) and the
// operations the board calls each step; the turn flow, scoring and powers fill it in later.
// The operations the board calls are virtual so a test can watch the board drive them.
class LogicMgr
{
  public:
    // Pegs in the order they were made (their sort id), never by address.
    struct PegOrder
    {
        bool operator()(const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b) const
        {
            return a->mSortId < b->mSortId;
        }
    };
    using PegSet = std::set<SmartPtr<PhysObj>, PegOrder>;

    explicit LogicMgr(Board* board);
    virtual ~LogicMgr();
    LogicMgr(const LogicMgr&) = delete;
    LogicMgr& operator=(const LogicMgr&) = delete;

    // Resets for a new level (fullClear false) or a new game; keepPegs keeps the peg sets.
    virtual void Clear(bool fullClear, bool keepPegs);
    // Sets the state and zeroes the steps spent in it.
    void SetState(LogicState state);
    // One update step of the rules; the turn flow fills it in.
    virtual void Update() {}
    // Consumes the contacts the board's collision pass queued.
    virtual void CheckCollisions();
    // Starts the short fever slow motion on the board: speed 100, 100 steps, zoom in on the ball.
    virtual void DoFeverSlow();
    // Called while slow motion recovers past 90 % speed with the fever still possible.
    virtual void DoFeverMissed() {}
    // Stops the looping slow-motion sound.
    virtual void KillSlowMoSound() {}
    // Turns the launcher by delta.
    virtual void MouseWheel(float) {}
    // Orange pegs left, with the other pegs that must go when every peg counts.
    int GetGoalPegsLeft() const;
    // The first goal peg, else the first other peg, else null.
    PhysObj* GetRemainingGoalRir() const;

    LogicState mState = LOGIC_NONE;
    int mStateFrame = 0;            // steps in the current state
    bool mReplay = false;           // this board plays back one recorded shot
    bool mFever = false;            // the fever finale runs
    bool mFeverSlowMoArmed = false; // this shot may still get the fever slow motion
    bool mSlowMo = false;           // the fever slow-motion sound plays
    bool mClearAllPegs = false;     // every peg must go, not only the orange ones
    bool mZenShotFlag = false;      // the zen search runs; the rules drive the opponent
    bool mZenShot = false;          // the zen ball is active on this turn
    // 1 while the turn's ball travels to the launcher, 2 when it arrives, then counted to 30 and
    // back to 0; also the aim guide's reveal (0: fully shown).
    int mPreShotCounter = 0;
    Board* mBoard;           // not owned
    bool mTwoPlayer = false; // a duel: two players alternate
    int mCurPlayer = 0;
    PowerupType mPowerupType[2] = {POWERUP_GUIDE, POWERUP_GUIDE};
    GameStats mShotStats[2];            // this game's statistics per player; mNumShots counts shots
    std::list<SmartPtr<PhysObj>> mPegs; // every peg of the level
    PegSet mGoalPegs;                   // orange pegs not yet hit
    PegSet mOtherPegs;                  // the other pegs that must go in clear-all play
};

} // namespace Vask
