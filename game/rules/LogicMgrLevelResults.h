/*
 * Declares the adapter through which code that knows only the LevelResults interface can question
 * a LogicMgr.
 */
#pragma once

#include "game/model/LevelResults.h"

namespace Vask
{

class LogicMgr;

// The rules engine's answers to the board's end-of-level bookings.
class LogicMgrLevelResults : public LevelResults
{
  public:
    explicit LogicMgrLevelResults(LogicMgr& rules) : mRules(rules) {}

    bool BeatLevel() override;
    bool ClearedLevel(bool strict) override;
    bool AllPegsCleared() override;
    int GetScore(int player) override;
    std::string GetPlayerName(int player) override;
    bool IsComputer(int player) override;
    bool HasTypedPower(int player) override;
    int GetStyleShotsLeft(StyleShot shot) override;
    int GetUniqueStyleShots() override;
    int GetStyleScore() override;
    int GetAdventureLevelReplayBonus() override;

  private:
    // Not owned: the rules' state holds this kind of object in mLevelResults, so the rules must
    // outlive it.
    LogicMgr& mRules;
};

} // namespace Vask
