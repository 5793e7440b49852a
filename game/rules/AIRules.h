#pragma once

#include "game/model/PowerupType.h"
#include "game/rules/PegSet.h"

namespace Vask
{

// What the computer opponent and its simulated balls read and write of the rules engine: the
// players, their powers, the peg sets, the aim and the fire request. The game answers through
// the board's rules engine (LogicAIRules); a test hands the opponent a fake.
class AIRules
{
  public:
    using PegList = Vask::PegList;
    using PegSet = Vask::PegSet;

    virtual ~AIRules() = default;

    // --- Players ---

    // The player on turn, 0 or 1.
    virtual int GetCurPlayer() = 0;
    // A duel: two players alternate.
    virtual bool IsDuel() = 0;
    // The player is played by the computer.
    virtual bool IsComputer(int player) = 0;
    virtual int GetScore(int player) = 0;
    // The power of the player's master.
    virtual PowerupType GetPowerup(int player) = 0;
    // Turns (charges) the player holds of a power.
    virtual int GetPowerupTurns(PowerupType power, int player) = 0;

    // --- Pegs and scoring ---

    // Every rir of the level, in level order.
    virtual const PegList& GetPegs() = 0;
    // Orange pegs not yet hit.
    virtual const PegSet& GetGoalPegs() = 0;
    // The other pegs still standing.
    virtual const PegSet& GetOtherPegs() = 0;
    // The rir score multiplier for that many orange pegs left.
    virtual int CalcScoreMult(int goalPegsLeft) = 0;
    // Every rir must go, not only the orange ones.
    virtual bool IsClearAllPegs() = 0;
    // The current turn has already hit an orange rir.
    virtual bool TurnHitGoalRir() = 0;
    // The first random number drawn when the current shot began.
    virtual int GetShotRand() = 0;
    // The radius the free-ball bucket's path moves toward; 0 when it has arrived.
    virtual int GetFreeBallTargetRadius() = 0;

    // --- Aim and fire ---

    // The zen search runs.
    virtual bool IsZenShotFlag() = 0;
    virtual void SetZenShotFlag(bool on) = 0;
    // The rules are in the zen-shot state.
    virtual bool IsZenShotState() = 0;
    // The aim, radians.
    virtual float GetGunAngle() = 0;
    virtual void SetGunAngle(float angle) = 0;
    // Asks the launcher to fire (after its delay).
    virtual void RequestFire() = 0;
    // The shot frame at which the computer taps during its shot, -1 never.
    virtual void SetAITapFrame(int frame) = 0;
};

} // namespace Vask
