#include "tools/rulesim/HeardRules.h"

#include "game/Field/PhysObj.h"

#include <cstdio>
#include <utility>

namespace Vask
{

namespace
{

std::string Word(int value)
{
    return std::to_string(value);
}

std::string Word(bool value)
{
    return value ? "1" : "0";
}

std::string Word(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::string Word(const std::string& value)
{
    return value;
}

} // namespace

template <class... Numbers> void HeardRules::Heard(const char* name, Numbers... numbers)
{
    std::string event = name;
    ((event += " " + Word(numbers)), ...);
    mHeard.push_back(std::move(event));
}

std::vector<std::string> HeardRules::TakeHeard()
{
    return std::exchange(mHeard, {});
}

void HeardRules::Sound(const SoundCue& cue)
{
    Heard("sound", cue.mId, cue.mDelay);
}

void HeardRules::VoiceEnded(SoundInstance*)
{
    Heard("voice-ended");
}

void HeardRules::MusicDucked(int updates)
{
    Heard("music-ducked", updates);
}

void HeardRules::MusicIntensityRose(int intensity)
{
    Heard("music", intensity);
}

void HeardRules::ScoreChanged(int player, int amount, bool settle)
{
    Heard("score", player, amount, settle);
}

void HeardRules::ScoresSettled()
{
    Heard("scores-settled");
}

void HeardRules::ExtraBallMark(int shotScore)
{
    Heard("extra-ball-mark", shotScore);
}

void HeardRules::BallsEarned(int count, int delay, bool fromBottom)
{
    mTubeBalls += fromBottom ? 1 : count;
    Heard("balls-earned", count, delay, fromBottom);
}

void HeardRules::BallsShown(int balls, bool fillFromTop)
{
    mTubeBalls = balls;
    Heard("balls-shown", balls, fillFromTop);
}

void HeardRules::TubeBallCashed(int ballsLeft)
{
    mTubeBalls = ballsLeft;
    Heard("tube-ball-cashed", ballsLeft);
}

void HeardRules::MultiplierRose()
{
    Heard("multiplier");
}

void HeardRules::ScoreUpdateDelayed(int updates)
{
    Heard("score-delayed", updates);
}

void HeardRules::MasterOnTurn(int master, bool newPlayer)
{
    Heard("master", master, newPlayer);
}

void HeardRules::YinYangEye(bool open, bool animated)
{
    Heard("eye", open, animated);
}

void HeardRules::PowerWon(int blinks)
{
    Heard("power-won", blinks);
}

void HeardRules::BallLoading()
{
    Heard("ball-loading");
}

void HeardRules::ShotStarted()
{
    Heard("shot-started");
}

void HeardRules::ShotCounted()
{
    Heard("shot-counted");
}

void HeardRules::ReplayPointWanted()
{
    Heard("replay-point");
}

void HeardRules::TallyStarted()
{
    Heard("tally");
}

void HeardRules::ShotEnded()
{
    Heard("shot-ended");
}

void HeardRules::EmittersTriggered(const std::string& id)
{
    Heard("emitters", id);
}

void HeardRules::EmittersRestarted()
{
    Heard("emitters-restarted");
}

void HeardRules::FeverZoom()
{
    Heard("fever-zoom");
}

void HeardRules::FeverStarted(int player, bool counted)
{
    Heard("fever", player, counted);
}

void HeardRules::FeverMusic()
{
    Heard("fever-music");
}

void HeardRules::Shake(int updates)
{
    Heard("shake", updates);
}

void HeardRules::ZoomEnded()
{
    Heard("zoom-ended");
}

void HeardRules::BallLaunched(float x, float y, float angle)
{
    Heard("launched", x, y, angle);
}

void HeardRules::FireballEmber(float x, float y)
{
    Heard("ember", x, y);
}

void HeardRules::ZenSparkRing(float x, float y)
{
    Heard("zen-ring", x, y);
}

void HeardRules::BumperHit(PhysObj*)
{
    Heard("bumper");
}

void HeardRules::BallIntoHole(Ball*, PhysObj*)
{
    Heard("hole");
}

void HeardRules::FeverHoleReached(float x, float y, int rank)
{
    Heard("fever-hole", x, y, rank);
}

bool HeardRules::BucketGlow(bool pyramid)
{
    Heard("bucket-glow", pyramid);
    return false;
}

void HeardRules::ExtremeFeverShown(float x, bool allClear, int delay)
{
    Heard("extreme-fever", x, allClear, delay);
}

void HeardRules::FeverRainbow()
{
    Heard("rainbow");
}

void HeardRules::FeverRainbowEnded()
{
    Heard("rainbow-ended");
}

void HeardRules::FeverTallyPanel()
{
    Heard("tally-panel");
}

void HeardRules::LightningBolt(Ball*, PhysObj*, PhysObj* to, int delay, bool fire)
{
    Heard("bolt", to != nullptr, delay, fire);
}

void HeardRules::PyramidShown(float x, float y, bool first)
{
    Heard("pyramid", x, y, first);
}

void HeardRules::PyramidEnded()
{
    Heard("pyramid-ended");
}

void HeardRules::SpookyBallShown(float x, float y, bool fresh)
{
    Heard("spooky", x, y, fresh);
}

void HeardRules::SpookyWrap(float x, float y, float x0, float y0)
{
    Heard("spooky-wrap", x, y, x0, y0);
}

void HeardRules::SpaceBlast(float x, float y, int delay)
{
    Heard("space-blast", x, y, delay);
}

void HeardRules::BombExploded(float x, float y, int radius)
{
    Heard("bomb", x, y, radius);
}

void HeardRules::FlowerSparkles(float x, float y)
{
    Heard("flower", x, y);
}

bool HeardRules::CameoWanted(bool fromRight, int delay, int seed)
{
    Heard("cameo", fromRight, delay, seed);
    return true;
}

void HeardRules::CoinTossed(bool freeBall)
{
    Heard("coin", freeBall);
}

void HeardRules::Particle(const ParticleCue& cue)
{
    Heard("particle", static_cast<int>(cue.mKind), cue.mLayer);
}

void HeardRules::FeverPointsBlast(float x, float y)
{
    Heard("points-blast", x, y);
}

void HeardRules::LastPegBlast(float x, float y)
{
    Heard("last-peg-blast", x, y);
}

void HeardRules::EndRewardShown(const EndRewardCue& cue)
{
    Heard("end-reward", cue.mBadge, cue.mRewards, cue.mDelay);
}

void HeardRules::EndRewardsDismissed(bool secondPack)
{
    Heard("end-rewards-dismissed", secondPack);
}

void HeardRules::MasterPickerWanted(bool stage, bool slideIn)
{
    Heard("picker", stage, slideIn);
}

bool HeardRules::DuelRulesWanted(bool scroll)
{
    Heard("duel-rules", scroll);
    return false;
}

void HeardRules::LuckySpinWanted(Ball*, PhysObj*)
{
    Heard("lucky-spin");
}

void HeardRules::LevelDone()
{
    Heard("level-done");
}

void HeardRules::EndLevelDialogWanted()
{
    Heard("end-level-dialog");
}

void HeardRules::InstantReplayEnded()
{
    Heard("instant-replay-ended");
}

void HeardRules::ScreensaverLevelDone()
{
    Heard("screensaver-level-done");
}

void HeardRules::ReplayFilesWanted()
{
    Heard("replay-files");
}

void HeardRules::FlipperTipAnswered()
{
    Heard("flipper-tip");
}

bool HeardRules::TipMarked(int tip)
{
    Heard("tip", tip);
    return false;
}

} // namespace Vask
