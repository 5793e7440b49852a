#pragma once

#include "game/rules/QuietRulesListener.h"

#include <string>
#include <vector>

namespace Vask
{

// A screen for rules that run on a bare play field: writes down every event the rules report,
// one word with its numbers each ("sound 628 0", "score 0 10 0", "fever 0 1"), and answers their
// questions as the quiet listener does (no dialog, the frame settled, no profile, statistics or
// replay snapshots), but for the renderer's kind, the board's updates, which it counts, and the
// ball tube, whose count it keeps from the events it heard.
class HeardRules : public QuietRulesListener
{
  public:
    explicit HeardRules(bool accelerated) : mAccelerated(accelerated) {}

    // The events heard since the last call, in order; the record starts empty again.
    std::vector<std::string> TakeHeard();
    // Adds an event of the field's own (a sound, a crackle) to the record.
    void Note(const std::string& event) { mHeard.push_back(event); }
    // One more board update.
    void CountUpdate() { ++mUpdates; }

    void Sound(const SoundCue& cue) override;
    void VoiceEnded(SoundInstance*) override;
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

    bool Accelerated() const override { return mAccelerated; }
    BallTube Tube() const override { return {.mBalls = mTubeBalls}; }

    void FlipperTipAnswered() override;
    bool TipMarked(int tip) override;
    int UpdateCount() const override { return mUpdates; }

  private:
    // Writes down name followed by the numbers given, separated by spaces.
    template <class... Numbers> void Heard(const char* name, Numbers... numbers);

    bool mAccelerated;
    int mUpdates = 0;
    int mTubeBalls = 0;
    std::vector<std::string> mHeard;
};

} // namespace Vask
