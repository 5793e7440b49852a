#pragma once

#include "game/rules/RulesListener.h"

namespace Vask
{

class Board;
class Effect;

// The board's answer to what its rules report: its sound scheduler, frame, masters, camera and
// dialogs.
class BoardRulesListener : public RulesListener
{
  public:
    explicit BoardRulesListener(Board& board) : mBoard(board) {}

    void Sound(const SoundCue& cue) override;
    void VoiceEnded(SoundInstance* voice) override;
    void MusicDucked(int updates) override;
    void MusicIntensityRose(int intensity) override;

    void ScoreChanged(int player, int amount, bool settle) override;
    void ScoresSettled() override;
    void ExtraBallMark(int shotScore) override;
    void BallsEarned(int count, int delay, bool fromBottom) override;
    void BallsShown(int balls, bool fillFromTop) override;
    void TubeBallCashed(int ballsLeft) override;
    void MultiplierRose() override;
    void ScoreUpdateDelayed(int updates) override;

    void MasterOnTurn(int master, bool newPlayer) override;
    void YinYangEye(bool open, bool animated) override;
    void PowerWon(int blinks) override;
    void BallLoading() override;
    void ShotStarted() override;
    void ShotCounted() override;
    void ReplayPointWanted() override;
    void TallyStarted() override;
    void ShotEnded() override;
    void EmittersTriggered(const std::string& id) override;
    void EmittersRestarted() override;

    void FeverZoom() override;
    void FeverStarted(int player, bool counted) override;
    void FeverMusic() override;
    void Shake(int updates) override;
    void ZoomEnded() override;

    void BallLaunched(float x, float y, float angle) override;
    void FireballEmber(float x, float y) override;
    void ZenSparkRing(float x, float y) override;
    void BumperHit(PhysObj* bumper) override;
    void BallIntoHole(Ball* ball, PhysObj* hole) override;
    void FeverHoleReached(float x, float y, int rank) override;
    bool BucketGlow(bool pyramid) override;
    void ExtremeFeverShown(float x, bool allClear, int delay) override;
    void FeverRainbow() override;
    void FeverRainbowEnded() override;
    void FeverTallyPanel() override;
    void LightningBolt(Ball* ball, PhysObj* from, PhysObj* to, int delay, bool fire) override;
    void PyramidShown(float x, float y, bool first) override;
    void PyramidEnded() override;
    void SpookyBallShown(float x, float y, bool fresh) override;
    void SpookyWrap(float x, float y, float x0, float y0) override;
    void SpaceBlast(float x, float y, int delay) override;
    void BombExploded(float x, float y, int radius) override;
    void FlowerSparkles(float x, float y) override;
    bool CameoWanted(bool fromRight, int delay, int seed) override;
    void CoinTossed(bool freeBall) override;
    void Particle(const ParticleCue& cue) override;
    void FeverPointsBlast(float x, float y) override;
    void LastPegBlast(float x, float y) override;
    void EndRewardShown(const EndRewardCue& cue) override;
    void EndRewardsDismissed(bool secondPack) override;

    void MasterPickerWanted(bool stage, bool slideIn) override;
    bool DuelRulesWanted(bool scroll) override;
    void LuckySpinWanted(Ball* ball, PhysObj* rir) override;
    void LevelDone() override;
    void EndLevelDialogWanted() override;
    void InstantReplayEnded() override;
    void ScreensaverLevelDone() override;
    void ReplayFilesWanted() override;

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
    void FlipperTipAnswered() override;
    bool TipMarked(int tip) override;
    bool Cheated() const override;
    bool BooksLevelStats(bool cheated) const override;
    void LevelStatsBooked(const LevelStats& record, bool cheated, bool won, int power) override;
    std::optional<int> AceScore(const std::string& level) const override;
    EndLevelMode EndResult() const override;
    bool ChallengeBeaten() const override;
    int UpdateCount() const override;
    bool LastTouch(int& x, int& y) const override;
    int ReplayPointCount() const override;
    DataWriter* NewestReplayPoint() override;

  private:
    Board& mBoard;
    Effect* mNewestReward = nullptr; // the reward effect shown last; valid while it has not moved
};

} // namespace Vask
