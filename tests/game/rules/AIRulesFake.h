/*
 * Stands in for the game's rules when the opponent's logic is tested. Questions are answered from
 * public fields that a test fills in beforehand, and the opponent's requests land in fields of the
 * same kind for the test to read afterwards. Nothing moves on by itself: a request to fire raises
 * a counter and leaves player, scores and pegs alone.
 */
#pragma once

#include "game/rules/AIRules.h"

namespace VaskTest
{

// Rules whose answers a test sets, writing down what the opponent asks of them.
struct FakeRules : Vask::AIRules
{
    int GetCurPlayer() override { return mCurPlayer; }
    bool IsDuel() override { return mDuel; }
    bool IsComputer(int player) override { return mComputer[player]; }
    int GetScore(int player) override { return mScore[player]; }
    Vask::PowerupType GetPowerup(int player) override { return mPowerup[player]; }
    int GetPowerupTurns(Vask::PowerupType power, int player) override { return mTurns[power][player]; }
    const PegList& GetPegs() override { return mPegs; }
    const PegSet& GetGoalPegs() override { return mGoalPegs; }
    const PegSet& GetOtherPegs() override { return mOtherPegs; }
    // The rules' multiplier table by orange pegs left.
    int CalcScoreMult(int left) override
    {
        // The order of the checks makes the ranges: 6 left gives 5, 10 gives 3, 11 gives 2 and 16
        // gives 1. With mClearAllPegs set, 0 left falls through to the next check and gives 10
        // instead of 100.
        if (left < 1 && !mClearAllPegs)
            return 100;
        if (left < 4)
            return 10;
        if (left < 7)
            return 5;
        if (left <= 10)
            return 3;
        if (left <= 15)
            return 2;
        return 1;
    }
    bool IsClearAllPegs() override { return mClearAllPegs; }
    bool TurnHitGoalRir() override { return mTurnHitGoalRir; }
    int GetShotRand() override { return mShotRand; }
    int GetFreeBallTargetRadius() override { return mFreeBallTargetRadius; }
    bool IsZenShotFlag() override { return mZenShotFlag; }
    void SetZenShotFlag(bool on) override { mZenShotFlag = on; }
    bool IsZenShotState() override { return mZenShotState; }
    float GetGunAngle() override { return mGunAngle; }
    void SetGunAngle(float angle) override { mGunAngle = angle; }
    void RequestFire() override { ++mFireRequests; }
    void SetAITapFrame(int frame) override { mAITapFrame = frame; }

    // Adds a peg to the level's list and to the goal or other set by its kind.
    void AddPeg(Vask::PhysObj* peg)
    {
        // The peg's mRirInfo is read next, so it must be set before the call. A peg whose type
        // changes later stays in the set it was put in.
        mPegs.emplace_back(peg);
        if (peg->mRirInfo->mType == Vask::RirType_Orange)
            mGoalPegs.emplace(peg);
        else
            mOtherPegs.emplace(peg);
    }

    int mCurPlayer = 1;
    bool mDuel = false;
    // Indexed by player without a range check, so a player must be 0 or 1.
    bool mComputer[2] = {false, true};
    int mScore[2] = {0, 0};
    Vask::PowerupType mPowerup[2] = {Vask::POWERUP_GUIDE, Vask::POWERUP_GUIDE};
    int mTurns[Vask::NUM_POWERUP_TYPES][2] = {};
    PegList mPegs;
    PegSet mGoalPegs;
    PegSet mOtherPegs;
    bool mClearAllPegs = false;
    bool mTurnHitGoalRir = false;
    int mShotRand = 0;
    int mFreeBallTargetRadius = 0;
    bool mZenShotFlag = false;
    bool mZenShotState = false;
    float mGunAngle = 0;
    int mFireRequests = 0;
    // Stays -1 until SetAITapFrame is called, which keeps a set frame of 0 distinct from none.
    int mAITapFrame = -1;
};

} // namespace VaskTest
