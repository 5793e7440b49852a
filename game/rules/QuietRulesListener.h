#pragma once

#include "game/rules/RulesListener.h"

namespace Vask
{

// Hears nothing: for rules that run with no screen (a simulation, a record read back). No
// dialog is open, the frame has settled, the camera shows the whole field; no profile plays,
// no statistics book the level and no replay snapshot is kept.
class QuietRulesListener : public RulesListener
{
  public:
    void Sound(const SoundCue&) override {}
    void VoiceEnded(SoundInstance*) override {}
    void MusicDucked(int) override {}
    void MusicIntensityRose(int) override {}

    void ScoreChanged(int, int, bool) override {}
    void ScoresSettled() override {}
    void ExtraBallMark(int) override {}
    void BallsEarned(int, int, bool) override {}
    void BallsShown(int, bool) override {}
    void TubeBallCashed(int) override {}
    void MultiplierRose() override {}
    void ScoreUpdateDelayed(int) override {}

    void MasterOnTurn(int, bool) override {}
    void YinYangEye(bool, bool) override {}
    void PowerWon(int) override {}
    void BallLoading() override {}
    void ShotStarted() override {}
    void ShotCounted() override {}
    void ReplayPointWanted() override {}
    void TallyStarted() override {}
    void ShotEnded() override {}
    void EmittersTriggered(const std::string&) override {}
    void EmittersRestarted() override {}

    void FeverZoom() override {}
    void FeverStarted(int, bool) override {}
    void FeverMusic() override {}
    void Shake(int) override {}
    void ZoomEnded() override {}

    void BallLaunched(float, float, float) override {}
    void FireballEmber(float, float) override {}
    void ZenSparkRing(float, float) override {}
    void BumperHit(PhysObj*) override {}
    void BallIntoHole(Ball*, PhysObj*) override {}
    void FeverHoleReached(float, float, int) override {}
    bool BucketGlow(bool) override { return false; }
    void ExtremeFeverShown(float, bool, int) override {}
    void FeverRainbow() override {}
    void FeverRainbowEnded() override {}
    void FeverTallyPanel() override {}
    void LightningBolt(Ball*, PhysObj*, PhysObj*, int, bool) override {}
    void PyramidShown(float, float, bool) override {}
    void PyramidEnded() override {}
    void SpookyBallShown(float, float, bool) override {}
    void SpookyWrap(float, float, float, float) override {}
    void SpaceBlast(float, float, int) override {}
    void BombExploded(float, float, int) override {}
    void FlowerSparkles(float, float) override {}
    bool CameoWanted(bool, int, int) override { return true; }
    void CoinTossed(bool) override {}
    void Particle(const ParticleCue&) override {}
    void FeverPointsBlast(float, float) override {}
    void LastPegBlast(float, float) override {}
    void EndRewardShown(const EndRewardCue&) override {}
    void EndRewardsDismissed(bool) override {}

    void MasterPickerWanted(bool, bool) override {}
    bool DuelRulesWanted(bool) override { return false; }
    void LuckySpinWanted(Ball*, PhysObj*) override {}
    void LevelDone() override {}
    void EndLevelDialogWanted() override {}
    void InstantReplayEnded() override {}
    void ScreensaverLevelDone() override {}
    void ReplayFilesWanted() override {}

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
    void FlipperTipAnswered() override {}
    bool TipMarked(int) override { return false; }
    bool Cheated() const override { return false; }
    bool BooksLevelStats(bool) const override { return false; }
    void LevelStatsBooked(const LevelStats&, bool, bool, int) override {}
    std::optional<int> AceScore(const std::string&) const override { return std::nullopt; }
    EndLevelMode EndResult() const override { return ENDLEVEL_LOST; }
    bool ChallengeBeaten() const override { return false; }
    int UpdateCount() const override { return 0; }
    bool LastTouch(int&, int&) const override { return false; }
    int ReplayPointCount() const override { return 0; }
    DataWriter* NewestReplayPoint() override { return nullptr; }
};

} // namespace Vask
