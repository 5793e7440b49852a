#pragma once

#include "game/model/EndLevelMode.h"
#include "game/model/PowerupType.h"
#include "game/model/RulesProgress.h"

#include <optional>
#include <string>

namespace Vask
{

class Ball;
class DataWriter;
class LevelStats;
class PhysObj;
class SoundInstance;

// One sound the rules ask for: soundId at a pitch offset, after delay updates, unless it played
// within repeatGap updates.
struct SoundCue
{
    int mId = 0;
    float mPitch = 0;
    int mDelay = 0;
    int mRepeatGap = 1;
};

// A particle the rules put on the field. Fields a kind does not use keep a new particle's values.
struct ParticleCue
{
    enum class Kind
    {
        FireballFlame, // a flame left behind by the fireball
        SlideStreak,   // a streak behind a ball sliding along a surface
        FeverTrail,    // a piece of the fever or zen ball's trail
        FeverSpark,    // a spark thrown off that trail
        ClearSparkle,  // a sparkle of the last peg's blast
    };
    Kind mKind = Kind::FireballFlame;
    float mX = 0, mY = 0; // board units
    int mLayer = 0;       // drawing layer, -1 to 3
    int mFrame = 0;       // age in steps; negative: a delay
    int mDuration = 100;  // life in steps, 0 endless
    float mVelX = 0, mVelY = 0;
    float mGravity = 0;
    float mAngle = 0, mAngleSpeed = 0;         // radians, radians per step
    int mColor = 0;                            // 0xRRGGBB
    int mParam1 = 0, mParam2 = 0, mParam3 = 0; // per kind
};

// A reward at the level's end: the master badge, or a ribbon standing for more rewards
// (0 the blue ribbon, 1 the aced ribbon, 2 the aced ribbon that hands out the blue one).
struct EndRewardCue
{
    bool mBadge = false;
    float mX = 0, mY = 0; // board units
    int mRewards = 0;     // a ribbon's
    int mDelay = 0;       // steps before it shows
};

// The coin of a total miss as the screen shows it.
enum class CoinShown
{
    None,      // no coin is shown
    Spinning,  // still in the air
    FreeBall,  // landed on the free ball's face
    NoFreeBall // landed on the other face
};

// The frame's ball tube as the fever tally cashes it: the balls in it, the screen place of its
// top ball and that ball's half width, in pixels.
struct BallTube
{
    int mBalls = 0;
    int mBallX = 0;
    int mTopBallY = 0;
    float mBallHalfWidth = 0;
};

// What the rules report to the screen that shows them: what the player must see and hear, and
// the few things of the screen the rules wait on. The rules call it in the order things happen
// within a step; the screen answers with sounds, its frame, the masters, the camera and dialogs.
class RulesListener
{
  public:
    virtual ~RulesListener() = default;

    // --- Sound and music ---
    virtual void Sound(const SoundCue& cue) = 0;
    // A looping voice the rules held ends: faded out and released.
    virtual void VoiceEnded(SoundInstance* voice) = 0;
    // The music ducks for this many updates.
    virtual void MusicDucked(int updates) = 0;
    // Fewer orange pegs left: the music may grow to intensity.
    virtual void MusicIntensityRose(int intensity) = 0;

    // --- Scores and balls ---
    // amount was added to player's score; settle shows every score at its value at once.
    virtual void ScoreChanged(int player, int amount, bool settle) = 0;
    // The scores and balls shown jump to their values.
    virtual void ScoresSettled() = 0;
    // The shot's score passed an extra-ball mark.
    virtual void ExtraBallMark(int shotScore) = 0;
    // count balls were earned; fromBottom: one ball rolls in from the bucket after delay updates.
    virtual void BallsEarned(int count, int delay, bool fromBottom) = 0;
    // The player on turn has balls left; fillFromTop lets them drop into an empty tube.
    virtual void BallsShown(int balls, bool fillFromTop) = 0;
    // The fever tally cashed the tube's top ball; ballsLeft stay in the tube.
    virtual void TubeBallCashed(int ballsLeft) = 0;
    // The peg score multiplier rose.
    virtual void MultiplierRose() = 0;
    // The level's score of the shot waits this many updates before it joins the frame's score.
    virtual void ScoreUpdateDelayed(int updates) = 0;

    // --- Turns and shots ---
    // master is the master shown; newPlayer when the turn passed to the other player of a duel.
    virtual void MasterOnTurn(int master, bool newPlayer) = 0;
    // The master's yin-yang eye opens or closes; animated or at once.
    virtual void YinYangEye(bool open, bool animated) = 0;
    // A power was won: the master's portrait blinks this many times.
    virtual void PowerWon(int blinks) = 0;
    // The turn's ball was put into the launcher; the screen calls LogicMgr::BallArrived once it
    // has shown the ball arriving.
    virtual void BallLoading() = 0;
    // A ball left the launcher (before the rules count the shot), and once counted.
    virtual void ShotStarted() = 0;
    virtual void ShotCounted() = 0;
    // A snapshot of the game before the shot, for the instant replay.
    virtual void ReplayPointWanted() = 0;
    // The shot's balls are gone; the tally of its score begins.
    virtual void TallyStarted() = 0;
    // The shot's score is booked.
    virtual void ShotEnded() = 0;
    // A peg with emitters named id was hit; the level's emitters start again.
    virtual void EmittersTriggered(const std::string& id) = 0;
    virtual void EmittersRestarted() = 0;

    // --- Fever and camera ---
    // The slow motion's camera zooms in on the ball.
    virtual void FeverZoom() = 0;
    // The fever began for player; counted when it counts for the duel's statistics.
    virtual void FeverStarted(int player, bool counted) = 0;
    // The fever's music plays.
    virtual void FeverMusic() = 0;
    // The field shakes for at least this many updates.
    virtual void Shake(int updates) = 0;
    // The camera goes back to the whole field.
    virtual void ZoomEnded() = 0;

    // --- Effects on the field ---
    // A ball left the launcher at (x, y) along angle.
    virtual void BallLaunched(float x, float y, float angle) = 0;
    // An ember drops from the loaded fireball at (x, y).
    virtual void FireballEmber(float x, float y) = 0;
    // The zen ball's sparks ring at (x, y).
    virtual void ZenSparkRing(float x, float y) = 0;
    // A ball touched a level bumper.
    virtual void BumperHit(PhysObj* bumper) = 0;
    // A ball went into a hole with an exit.
    virtual void BallIntoHole(Ball* ball, PhysObj* hole) = 0;
    // A ball reached a fever hole at (x, y) of rank 0 to 2.
    virtual void FeverHoleReached(float x, float y, int rank) = 0;
    // The bucket glows for a catch (pyramid: through the pyramid); true when a glow was showing.
    virtual bool BucketGlow(bool pyramid) = 0;
    // The extreme-fever letters at x after delay updates; allClear when every peg is gone.
    virtual void ExtremeFeverShown(float x, bool allClear, int delay) = 0;
    // The fever's rainbow rises; it ends with the shot.
    virtual void FeverRainbow() = 0;
    virtual void FeverRainbowEnded() = 0;
    // The fever tally's panel appears.
    virtual void FeverTallyPanel() = 0;
    // A lightning bolt from one peg to the next (none: the end of the chain) after delay updates.
    virtual void LightningBolt(Ball* ball, PhysObj* from, PhysObj* to, int delay, bool fire) = 0;
    // The pyramid shows at (x, y) (first: newly won), or goes.
    virtual void PyramidShown(float x, float y, bool first) = 0;
    virtual void PyramidEnded() = 0;
    // The spooky ball's mark at (x, y); fresh when the ball has not wrapped yet.
    virtual void SpookyBallShown(float x, float y, bool fresh) = 0;
    // The spooky ball wraps from (x, y) to the top at (x0, y0).
    virtual void SpookyWrap(float x, float y, float x0, float y0) = 0;
    // A space blast at (x, y) after delay updates; a time bomb's blast of radius.
    virtual void SpaceBlast(float x, float y, int delay) = 0;
    virtual void BombExploded(float x, float y, int radius) = 0;
    // A peg the flower power hit sparkles at (x, y).
    virtual void FlowerSparkles(float x, float y) = 0;
    // The master's cameo, entering from the right or the left, after delay updates; false when
    // one is showing.
    virtual bool CameoWanted(bool fromRight, int delay, int seed) = 0;
    // The coin of a total miss is tossed; freeBall is the face it lands on.
    virtual void CoinTossed(bool freeBall) = 0;
    // A particle on the field.
    virtual void Particle(const ParticleCue& cue) = 0;
    // The blast behind a peg's points in the fever, at (x, y).
    virtual void FeverPointsBlast(float x, float y) = 0;
    // The blast of the level's last goal peg at (x, y).
    virtual void LastPegBlast(float x, float y) = 0;
    // A reward shows at the level's end. A ribbon standing for further rewards asks the rules for
    // each (LogicMgr::AddEndReward) when its time comes.
    virtual void EndRewardShown(const EndRewardCue& cue) = 0;
    // A tap dismisses the end-of-level rewards; secondPack: the second pack's rewards.
    virtual void EndRewardsDismissed(bool secondPack) = 0;

    // --- Dialogs and level end ---
    // The master or stage picker before the level; slideIn when it slides in.
    virtual void MasterPickerWanted(bool stage, bool slideIn) = 0;
    // The duel's rules panel before a new player's first duel, scrolling in when scroll; false
    // when no panel could be made.
    virtual bool DuelRulesWanted(bool scroll) = 0;
    // The lucky spin for the green peg rir hit by ball.
    virtual void LuckySpinWanted(Ball* ball, PhysObj* rir) = 0;
    // The level ended; the end-of-level dialog opens.
    virtual void LevelDone() = 0;
    // The end-of-level dialog opens after the tally.
    virtual void EndLevelDialogWanted() = 0;
    // The instant replay played to its end.
    virtual void InstantReplayEnded() = 0;
    // The screensaver's level ended: a new one begins.
    virtual void ScreensaverLevelDone() = 0;
    // A recorded game's replay ended: the replay files are offered.
    virtual void ReplayFilesWanted() = 0;

    // --- What the rules wait on ---
    // A dialog is open over the board.
    virtual bool InDialog() const = 0;
    // The end-of-level dialog is shown.
    virtual bool EndLevelDialogShown() const = 0;
    // Dialogs the application shows.
    virtual int DialogCount() const = 0;
    // The frame's balls have reached their places.
    virtual bool BallsSettled() const = 0;
    // The frame shows every score at its value.
    virtual bool ScoresShown() const = 0;
    // The renderer draws with a graphics accelerator.
    virtual bool Accelerated() const = 0;
    // The camera is zoomed in.
    virtual bool Zoomed() const = 0;
    // The fever's star shows, more than 30 steps before its end.
    virtual bool FeverStarShining() const = 0;
    // The frame's ball tube; no balls when the screen shows none.
    virtual BallTube Tube() const = 0;
    // The coin of the total miss.
    virtual CoinShown Coin() const = 0;
    // A ribbon of the level's end is still appearing (younger than 100 steps).
    virtual bool RibbonAppearing() const = 0;
    // The power of master; none for a master the screen does not know.
    virtual std::optional<PowerupType> MasterPower(int master) const = 0;

    // --- The profile, the statistics and the board's records ---
    // Where the profile stands and the level played, now.
    virtual RulesProgress Progress() const = 0;
    // The profile answered a "Tap to Flip" hint.
    virtual void FlipperTipAnswered() = 0;
    // Marks tip as shown to the profile; false when it was shown before.
    virtual bool TipMarked(int tip) = 0;
    // The game was played with cheats: its statistics are kept apart.
    virtual bool Cheated() const = 0;
    // Statistics take a finished level (cheated: those kept apart for cheated games).
    virtual bool BooksLevelStats(bool cheated) const = 0;
    // The finished level is booked, won or lost with the first player's power; record is the
    // rules' record of the level, already updated.
    virtual void LevelStatsBooked(const LevelStats& record, bool cheated, bool won, int power) = 0;
    // The score that aces the level file named; none for a level the stages do not hold.
    virtual std::optional<int> AceScore(const std::string& level) const = 0;
    // The outcome the end-of-level dialog shows.
    virtual EndLevelMode EndResult() const = 0;
    // The challenge played is beaten so far.
    virtual bool ChallengeBeaten() const = 0;
    // The board's update steps so far.
    virtual int UpdateCount() const = 0;
    // The last touch, pixels from the board's corner; false when the screen has none.
    virtual bool LastTouch(int& x, int& y) const = 0;
    // The instant replay's snapshots; the newest, null when there is none, takes the shot's logs.
    virtual int ReplayPointCount() const = 0;
    virtual DataWriter* NewestReplayPoint() = 0;
};

} // namespace Vask
