#pragma once

#include "game/rules/RulesListener.h"

namespace Vask
{

// Answers as a screen that shows nothing: for rules that run with no screen (a simulation, a
// record read back). No dialog is open, the frame has settled, the camera shows the whole field; no profile
// plays, no statistics book the level and no replay snapshot is kept.
class QuietRulesListener : public RulesListener
{
  public:
    bool BucketGlow(bool) override { return false; }
    bool CameoWanted(bool, int, int) override { return true; }
    bool DuelRulesWanted(bool) override { return false; }

    bool InDialog() const override { return false; }
    bool EndLevelDialogShown() const override { return false; }
    int DialogCount() const override { return 0; }
    bool BallsSettled() const override { return true; }
    bool ScoresShown() const override { return true; }
    bool Accelerated() const override { return true; }
    bool Zoomed() const override { return false; }
    bool FeverStarShining() const override { return false; }
    BallTube Tube() const override { return {}; }
    CoinShown Coin() const override { return CoinShown::None; }
    bool RibbonAppearing() const override { return false; }
    std::optional<PowerupType> MasterPower(int) const override { return std::nullopt; }

    RulesProgress Progress() const override { return {}; }
    bool TipMarked(int) override { return false; }
    bool Cheated() const override { return false; }
    bool BooksLevelStats(bool) const override { return false; }
    std::optional<int> AceScore(const std::string&) const override { return std::nullopt; }
    EndLevelMode EndResult() const override { return ENDLEVEL_LOST; }
    bool ChallengeBeaten() const override { return false; }
    int UpdateCount() const override { return 0; }
    bool LastTouch(int&, int&) const override { return false; }
    int ReplayPointCount() const override { return 0; }
    DataWriter* NewestReplayPoint() override { return nullptr; }
};

} // namespace Vask
