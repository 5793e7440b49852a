/*
 * Answers the opponent's questions by reading the rules engine's fields, and passes its orders
 * back by writing them. Nothing is stored here, so an answer is the engine's value at the moment
 * of the call.
 */
#include "game/rules/LogicAIRules.h"

namespace Vask
{

namespace
{

// A player index from the rules, kept to the two players.
int Player(int player)
{
    // Any value but 1 counts as player 0, so -1 or 2 cannot index outside the two entries.
    return player == 1 ? 1 : 0;
}

} // namespace

int LogicAIRules::GetCurPlayer()
{
    return Player(Logic().mCurPlayer);
}

bool LogicAIRules::IsDuel()
{
    return Logic().mTwoPlayer;
}

bool LogicAIRules::IsComputer(int player)
{
    return Logic().mIsComputer[Player(player)];
}

int LogicAIRules::GetScore(int player)
{
    return Logic().mScore[Player(player)];
}

PowerupType LogicAIRules::GetPowerup(int player)
{
    return Logic().mPowerupType[Player(player)];
}

int LogicAIRules::GetPowerupTurns(PowerupType power, int player)
{
    // The power is the first index of mPowerupTurns and, unlike the player, is not clamped:
    // outside the table the answer is 0 turns.
    if (power < 0 || power >= NUM_POWERUP_TYPES)
        return 0;
    return Logic().mPowerupTurns[power][Player(player)];
}

const AIRules::PegList& LogicAIRules::GetPegs()
{
    // This is the engine's own list, not a copy, so the caller sees later changes to it.
    return Logic().mPegs;
}

const AIRules::PegSet& LogicAIRules::GetGoalPegs()
{
    return Logic().mGoalPegs;
}

const AIRules::PegSet& LogicAIRules::GetOtherPegs()
{
    return Logic().mOtherPegs;
}

int LogicAIRules::CalcScoreMult(int goalPegsLeft)
{
    return Logic().CalcScoreMult(goalPegsLeft);
}

bool LogicAIRules::IsClearAllPegs()
{
    return Logic().mClearAllPegs;
}

bool LogicAIRules::TurnHitGoalRir()
{
    return Logic().mShotGoalHits > 0;
}

int LogicAIRules::GetShotRand()
{
    return Logic().mShotRand1;
}

int LogicAIRules::GetFreeBallTargetRadius()
{
    return Logic().mFreeBallTargetRadius;
}

bool LogicAIRules::IsZenShotFlag()
{
    return Logic().mZenShotFlag;
}

void LogicAIRules::SetZenShotFlag(bool on)
{
    Logic().mZenShotFlag = on;
}

bool LogicAIRules::IsZenShotState()
{
    return Logic().mState == LOGIC_ZENSHOT;
}

float LogicAIRules::GetGunAngle()
{
    return Logic().mGunAngle;
}

void LogicAIRules::SetGunAngle(float angle)
{
    Logic().mGunAngle = angle;
}

void LogicAIRules::RequestFire()
{
    Logic().mFirePending = true;
}

void LogicAIRules::SetAITapFrame(int frame)
{
    Logic().mAITapFrame = frame;
}

} // namespace Vask
