/*
 * Adapts a LogicMgr to the AIRules interface, so that opponent code can question and steer the
 * engine without using its type. The setters write through the same reference that the getters
 * read.
 */
#pragma once

#include "game/rules/AIRules.h"
#include "game/rules/LogicMgr.h"

namespace Vask
{

// The opponent's view of a rules engine.
class LogicAIRules : public AIRules
{
  public:
    // logic must outlive this object, which keeps only a reference. LogicMgr makes one for itself
    // in its constructor and holds it as mAIView.
    explicit LogicAIRules(LogicMgr& logic) : mLogic(logic) {}

    int GetCurPlayer() override;
    bool IsDuel() override;
    bool IsComputer(int player) override;
    int GetScore(int player) override;
    PowerupType GetPowerup(int player) override;
    int GetPowerupTurns(PowerupType power, int player) override;
    const PegList& GetPegs() override;
    const PegSet& GetGoalPegs() override;
    const PegSet& GetOtherPegs() override;
    int CalcScoreMult(int goalPegsLeft) override;
    bool IsClearAllPegs() override;
    bool TurnHitGoalRir() override;
    int GetShotRand() override;
    int GetFreeBallTargetRadius() override;
    bool IsZenShotFlag() override;
    void SetZenShotFlag(bool on) override;
    bool IsZenShotState() override;
    float GetGunAngle() override;
    void SetGunAngle(float angle) override;
    void RequestFire() override;
    void SetAITapFrame(int frame) override;

  private:
    LogicMgr& Logic() { return mLogic; }

    LogicMgr& mLogic; // not owned
};

} // namespace Vask
