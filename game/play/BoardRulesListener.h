#pragma once

#include "game/rules/RulesEvent.h"
#include "game/rules/RulesListener.h"

namespace Vask
{

class Board;
class Effect;
class LogicMgr;

// The board's answer to what its rules report and ask: its sound scheduler, frame, masters,
// camera and dialogs.
class BoardRulesListener : public RulesListener
{
  public:
    explicit BoardRulesListener(Board& board) : mBoard(board) {}

    // From now on the board reacts to each event of rules as it is raised.
    void Follow(LogicMgr& rules);
    // The board reacts to an event of its rules.
    void Hear(const RulesEvent& event);

    bool BucketGlow(bool pyramid) override;
    bool CameoWanted(bool fromRight, int delay, int seed) override;
    bool DuelRulesWanted(bool scroll) override;

    bool InDialog() const override;
    bool EndLevelDialogShown() const override;
    int DialogCount() const override;
    bool BallsSettled() const override;
    bool ScoresShown() const override;
    bool Accelerated() const override;
    bool Zoomed() const override;
    bool FeverStarShining() const override;
    BallTube Tube() const override;
    CoinShown Coin() const override;
    bool RibbonAppearing() const override;
    std::optional<PowerupType> MasterPower(int master) const override;

    RulesProgress Progress() const override;
    bool TipMarked(int tip) override;
    bool Cheated() const override;
    bool BooksLevelStats(bool cheated) const override;
    std::optional<int> AceScore(const std::string& level) const override;
    EndLevelMode EndResult() const override;
    bool ChallengeBeaten() const override;
    int UpdateCount() const override;
    bool LastTouch(int& x, int& y) const override;
    int ReplayPointCount() const override;
    DataWriter* NewestReplayPoint() override;

  private:
    struct Reactions;

    Board& mBoard;
    Effect* mNewestReward = nullptr; // the reward effect shown last; valid while it has not moved
};

} // namespace Vask
