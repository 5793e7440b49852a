#pragma once

#include <string>
#include <tuple>
#include <variant>

namespace Vask
{

class Ball;
class LevelStats;
class PhysObj;
class SoundInstance;

// Each event the rules raise for the screen that shows them is a small value: kWord names it in
// a record of events and Numbers() gives the values such a record shows. Pointers name objects
// of the field as they are when the event is raised.

// One sound the rules ask for: soundId at a pitch offset, after delay updates, unless it played
// within repeatGap updates.
struct SoundCue
{
    static constexpr const char* kWord = "sound";
    int mId = 0;
    float mPitch = 0;
    int mDelay = 0;
    int mRepeatGap = 1;
    auto Numbers() const { return std::tuple(mId, mDelay); }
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
    static constexpr const char* kWord = "particle";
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
    auto Numbers() const { return std::tuple(static_cast<int>(mKind), mLayer); }
};

// A reward at the level's end: the master badge, or a ribbon standing for more rewards
// (0 the blue ribbon, 1 the aced ribbon, 2 the aced ribbon that hands out the blue one). A ribbon
// standing for further rewards asks the rules for each (LogicMgr::AddEndReward) when its time
// comes.
struct EndRewardCue
{
    static constexpr const char* kWord = "end-reward";
    bool mBadge = false;
    float mX = 0, mY = 0; // board units
    int mRewards = 0;     // a ribbon's
    int mDelay = 0;       // steps before it shows
    auto Numbers() const { return std::tuple(mBadge, mRewards, mDelay); }
};

namespace RulesEvents
{

using Sound = SoundCue;
using Particle = ParticleCue;
using EndRewardShown = EndRewardCue;

// A looping voice the rules held ends: faded out and released.
struct VoiceEnded
{
    static constexpr const char* kWord = "voice-ended";
    SoundInstance* mVoice = nullptr;
    auto Numbers() const { return std::tuple(); }
};

// The music ducks for this many updates.
struct MusicDucked
{
    static constexpr const char* kWord = "music-ducked";
    int mUpdates = 0;
    auto Numbers() const { return std::tuple(mUpdates); }
};

// Fewer orange pegs left: the music may grow to intensity.
struct MusicIntensityRose
{
    static constexpr const char* kWord = "music";
    int mIntensity = 0;
    auto Numbers() const { return std::tuple(mIntensity); }
};

// amount was added to player's score; settle shows every score at its value at once.
struct ScoreChanged
{
    static constexpr const char* kWord = "score";
    int mPlayer = 0;
    int mAmount = 0;
    bool mSettle = false;
    auto Numbers() const { return std::tuple(mPlayer, mAmount, mSettle); }
};

// The scores and balls shown jump to their values.
struct ScoresSettled
{
    static constexpr const char* kWord = "scores-settled";
    auto Numbers() const { return std::tuple(); }
};

// The shot's score passed an extra-ball mark.
struct ExtraBallMark
{
    static constexpr const char* kWord = "extra-ball-mark";
    int mShotScore = 0;
    auto Numbers() const { return std::tuple(mShotScore); }
};

// count balls were earned; fromBottom: one ball rolls in from the bucket after delay updates.
struct BallsEarned
{
    static constexpr const char* kWord = "balls-earned";
    int mCount = 0;
    int mDelay = 0;
    bool mFromBottom = false;
    auto Numbers() const { return std::tuple(mCount, mDelay, mFromBottom); }
};

// The player on turn has balls left; fillFromTop lets them drop into an empty tube.
struct BallsShown
{
    static constexpr const char* kWord = "balls-shown";
    int mBalls = 0;
    bool mFillFromTop = false;
    auto Numbers() const { return std::tuple(mBalls, mFillFromTop); }
};

// The fever tally cashed the tube's top ball; ballsLeft stay in the tube.
struct TubeBallCashed
{
    static constexpr const char* kWord = "tube-ball-cashed";
    int mBallsLeft = 0;
    auto Numbers() const { return std::tuple(mBallsLeft); }
};

// The peg score multiplier rose.
struct MultiplierRose
{
    static constexpr const char* kWord = "multiplier";
    auto Numbers() const { return std::tuple(); }
};

// The level's score of the shot waits this many updates before it joins the frame's score.
struct ScoreUpdateDelayed
{
    static constexpr const char* kWord = "score-delayed";
    int mUpdates = 0;
    auto Numbers() const { return std::tuple(mUpdates); }
};

// master is the master shown; newPlayer when the turn passed to the other player of a duel.
struct MasterOnTurn
{
    static constexpr const char* kWord = "master";
    int mMaster = 0;
    bool mNewPlayer = false;
    auto Numbers() const { return std::tuple(mMaster, mNewPlayer); }
};

// The master's yin-yang eye opens or closes; animated or at once.
struct YinYangEye
{
    static constexpr const char* kWord = "eye";
    bool mOpen = false;
    bool mAnimated = false;
    auto Numbers() const { return std::tuple(mOpen, mAnimated); }
};

// A power was won: the master's portrait blinks this many times.
struct PowerWon
{
    static constexpr const char* kWord = "power-won";
    int mBlinks = 0;
    auto Numbers() const { return std::tuple(mBlinks); }
};

// The turn's ball was put into the launcher; the screen calls LogicMgr::BallArrived once it
// has shown the ball arriving.
struct BallLoading
{
    static constexpr const char* kWord = "ball-loading";
    auto Numbers() const { return std::tuple(); }
};

// A ball left the launcher, before the rules count the shot.
struct ShotStarted
{
    static constexpr const char* kWord = "shot-started";
    auto Numbers() const { return std::tuple(); }
};

// The shot was counted.
struct ShotCounted
{
    static constexpr const char* kWord = "shot-counted";
    auto Numbers() const { return std::tuple(); }
};

// A snapshot of the game before the shot, for the instant replay.
struct ReplayPointWanted
{
    static constexpr const char* kWord = "replay-point";
    auto Numbers() const { return std::tuple(); }
};

// The shot's balls are gone; the tally of its score begins.
struct TallyStarted
{
    static constexpr const char* kWord = "tally";
    auto Numbers() const { return std::tuple(); }
};

// The shot's score is booked.
struct ShotEnded
{
    static constexpr const char* kWord = "shot-ended";
    auto Numbers() const { return std::tuple(); }
};

// A peg with emitters named id was hit.
struct EmittersTriggered
{
    static constexpr const char* kWord = "emitters";
    std::string mId;
    auto Numbers() const { return std::tuple(mId); }
};

// The level's emitters start again.
struct EmittersRestarted
{
    static constexpr const char* kWord = "emitters-restarted";
    auto Numbers() const { return std::tuple(); }
};

// The slow motion's camera zooms in on the ball.
struct FeverZoom
{
    static constexpr const char* kWord = "fever-zoom";
    auto Numbers() const { return std::tuple(); }
};

// The fever began for player; counted when it counts for the duel's statistics.
struct FeverStarted
{
    static constexpr const char* kWord = "fever";
    int mPlayer = 0;
    bool mCounted = false;
    auto Numbers() const { return std::tuple(mPlayer, mCounted); }
};

// The fever's music plays.
struct FeverMusic
{
    static constexpr const char* kWord = "fever-music";
    auto Numbers() const { return std::tuple(); }
};

// The field shakes for at least this many updates.
struct Shake
{
    static constexpr const char* kWord = "shake";
    int mUpdates = 0;
    auto Numbers() const { return std::tuple(mUpdates); }
};

// The camera goes back to the whole field.
struct ZoomEnded
{
    static constexpr const char* kWord = "zoom-ended";
    auto Numbers() const { return std::tuple(); }
};

// A ball left the launcher at (x, y) along angle.
struct BallLaunched
{
    static constexpr const char* kWord = "launched";
    float mX = 0;
    float mY = 0;
    float mAngle = 0;
    auto Numbers() const { return std::tuple(mX, mY, mAngle); }
};

// An ember drops from the loaded fireball at (x, y).
struct FireballEmber
{
    static constexpr const char* kWord = "ember";
    float mX = 0;
    float mY = 0;
    auto Numbers() const { return std::tuple(mX, mY); }
};

// The zen ball's sparks ring at (x, y).
struct ZenSparkRing
{
    static constexpr const char* kWord = "zen-ring";
    float mX = 0;
    float mY = 0;
    auto Numbers() const { return std::tuple(mX, mY); }
};

// A ball touched a level bumper.
struct BumperHit
{
    static constexpr const char* kWord = "bumper";
    PhysObj* mBumper = nullptr;
    auto Numbers() const { return std::tuple(); }
};

// A ball went into a hole with an exit.
struct BallIntoHole
{
    static constexpr const char* kWord = "hole";
    Ball* mBall = nullptr;
    PhysObj* mHole = nullptr;
    auto Numbers() const { return std::tuple(); }
};

// A ball reached a fever hole at (x, y) of rank 0 to 2.
struct FeverHoleReached
{
    static constexpr const char* kWord = "fever-hole";
    float mX = 0;
    float mY = 0;
    int mRank = 0;
    auto Numbers() const { return std::tuple(mX, mY, mRank); }
};

// The extreme-fever letters at x after delay updates; allClear when every peg is gone.
struct ExtremeFeverShown
{
    static constexpr const char* kWord = "extreme-fever";
    float mX = 0;
    bool mAllClear = false;
    int mDelay = 0;
    auto Numbers() const { return std::tuple(mX, mAllClear, mDelay); }
};

// The fever's rainbow rises; it ends with the shot.
struct FeverRainbow
{
    static constexpr const char* kWord = "rainbow";
    auto Numbers() const { return std::tuple(); }
};

// The fever's rainbow ends.
struct FeverRainbowEnded
{
    static constexpr const char* kWord = "rainbow-ended";
    auto Numbers() const { return std::tuple(); }
};

// The fever tally's panel appears.
struct FeverTallyPanel
{
    static constexpr const char* kWord = "tally-panel";
    auto Numbers() const { return std::tuple(); }
};

// A lightning bolt from one peg to the next (none: the end of the chain) after delay updates.
struct LightningBolt
{
    static constexpr const char* kWord = "bolt";
    Ball* mBall = nullptr;
    PhysObj* mFrom = nullptr;
    PhysObj* mTo = nullptr;
    int mDelay = 0;
    bool mFire = false;
    auto Numbers() const { return std::tuple(mTo != nullptr, mDelay, mFire); }
};

// The pyramid shows at (x, y); first: newly won.
struct PyramidShown
{
    static constexpr const char* kWord = "pyramid";
    float mX = 0;
    float mY = 0;
    bool mFirst = false;
    auto Numbers() const { return std::tuple(mX, mY, mFirst); }
};

// The pyramid goes.
struct PyramidEnded
{
    static constexpr const char* kWord = "pyramid-ended";
    auto Numbers() const { return std::tuple(); }
};

// The spooky ball's mark at (x, y); fresh when the ball has not wrapped yet.
struct SpookyBallShown
{
    static constexpr const char* kWord = "spooky";
    float mX = 0;
    float mY = 0;
    bool mFresh = false;
    auto Numbers() const { return std::tuple(mX, mY, mFresh); }
};

// The spooky ball wraps from (x, y) to the top at (x0, y0).
struct SpookyWrap
{
    static constexpr const char* kWord = "spooky-wrap";
    float mX = 0;
    float mY = 0;
    float mX0 = 0;
    float mY0 = 0;
    auto Numbers() const { return std::tuple(mX, mY, mX0, mY0); }
};

// A space blast at (x, y) after delay updates.
struct SpaceBlast
{
    static constexpr const char* kWord = "space-blast";
    float mX = 0;
    float mY = 0;
    int mDelay = 0;
    auto Numbers() const { return std::tuple(mX, mY, mDelay); }
};

// A time bomb's blast of radius at (x, y).
struct BombExploded
{
    static constexpr const char* kWord = "bomb";
    float mX = 0;
    float mY = 0;
    int mRadius = 0;
    auto Numbers() const { return std::tuple(mX, mY, mRadius); }
};

// A peg the flower power hit sparkles at (x, y).
struct FlowerSparkles
{
    static constexpr const char* kWord = "flower";
    float mX = 0;
    float mY = 0;
    auto Numbers() const { return std::tuple(mX, mY); }
};

// The coin of a total miss is tossed; freeBall is the face it lands on.
struct CoinTossed
{
    static constexpr const char* kWord = "coin";
    bool mFreeBall = false;
    auto Numbers() const { return std::tuple(mFreeBall); }
};

// The blast behind a peg's points in the fever, at (x, y).
struct FeverPointsBlast
{
    static constexpr const char* kWord = "points-blast";
    float mX = 0;
    float mY = 0;
    auto Numbers() const { return std::tuple(mX, mY); }
};

// The blast of the level's last goal peg at (x, y).
struct LastPegBlast
{
    static constexpr const char* kWord = "last-peg-blast";
    float mX = 0;
    float mY = 0;
    auto Numbers() const { return std::tuple(mX, mY); }
};

// A tap dismisses the end-of-level rewards; secondPack: the second pack's rewards.
struct EndRewardsDismissed
{
    static constexpr const char* kWord = "end-rewards-dismissed";
    bool mSecondPack = false;
    auto Numbers() const { return std::tuple(mSecondPack); }
};

// The master or stage picker before the level; slideIn when it slides in.
struct MasterPickerWanted
{
    static constexpr const char* kWord = "picker";
    bool mStage = false;
    bool mSlideIn = false;
    auto Numbers() const { return std::tuple(mStage, mSlideIn); }
};

// The lucky spin for the green peg rir hit by ball.
struct LuckySpinWanted
{
    static constexpr const char* kWord = "lucky-spin";
    Ball* mBall = nullptr;
    PhysObj* mRir = nullptr;
    auto Numbers() const { return std::tuple(); }
};

// The level ended; the end-of-level dialog opens.
struct LevelDone
{
    static constexpr const char* kWord = "level-done";
    auto Numbers() const { return std::tuple(); }
};

// The end-of-level dialog opens after the tally.
struct EndLevelDialogWanted
{
    static constexpr const char* kWord = "end-level-dialog";
    auto Numbers() const { return std::tuple(); }
};

// The instant replay played to its end.
struct InstantReplayEnded
{
    static constexpr const char* kWord = "instant-replay-ended";
    auto Numbers() const { return std::tuple(); }
};

// The screensaver's level ended: a new one begins.
struct ScreensaverLevelDone
{
    static constexpr const char* kWord = "screensaver-level-done";
    auto Numbers() const { return std::tuple(); }
};

// A recorded game's replay ended: the replay files are offered.
struct ReplayFilesWanted
{
    static constexpr const char* kWord = "replay-files";
    auto Numbers() const { return std::tuple(); }
};

// The profile answered a "Tap to Flip" hint.
struct FlipperTipAnswered
{
    static constexpr const char* kWord = "flipper-tip";
    auto Numbers() const { return std::tuple(); }
};

// The finished level is booked, won or lost with the first player's power; record is the
// rules' record of the level, already updated (cheated: kept apart for cheated games).
struct LevelStatsBooked
{
    static constexpr const char* kWord = "level-stats-booked";
    const LevelStats* mRecord = nullptr;
    bool mCheated = false;
    bool mWon = false;
    int mPower = 0;
    auto Numbers() const { return std::tuple(mCheated, mWon, mPower); }
};

} // namespace RulesEvents

// What the rules report to their screen, in the order things happen within a step.
using RulesEvent = std::variant<
    RulesEvents::Sound, RulesEvents::VoiceEnded, RulesEvents::MusicDucked, RulesEvents::MusicIntensityRose,
    RulesEvents::ScoreChanged, RulesEvents::ScoresSettled, RulesEvents::ExtraBallMark,
    RulesEvents::BallsEarned, RulesEvents::BallsShown, RulesEvents::TubeBallCashed,
    RulesEvents::MultiplierRose, RulesEvents::ScoreUpdateDelayed, RulesEvents::MasterOnTurn,
    RulesEvents::YinYangEye, RulesEvents::PowerWon, RulesEvents::BallLoading, RulesEvents::ShotStarted,
    RulesEvents::ShotCounted, RulesEvents::ReplayPointWanted, RulesEvents::TallyStarted,
    RulesEvents::ShotEnded, RulesEvents::EmittersTriggered, RulesEvents::EmittersRestarted,
    RulesEvents::FeverZoom, RulesEvents::FeverStarted, RulesEvents::FeverMusic, RulesEvents::Shake,
    RulesEvents::ZoomEnded, RulesEvents::BallLaunched, RulesEvents::FireballEmber, RulesEvents::ZenSparkRing,
    RulesEvents::BumperHit, RulesEvents::BallIntoHole, RulesEvents::FeverHoleReached,
    RulesEvents::ExtremeFeverShown, RulesEvents::FeverRainbow, RulesEvents::FeverRainbowEnded,
    RulesEvents::FeverTallyPanel, RulesEvents::LightningBolt, RulesEvents::PyramidShown,
    RulesEvents::PyramidEnded, RulesEvents::SpookyBallShown, RulesEvents::SpookyWrap, RulesEvents::SpaceBlast,
    RulesEvents::BombExploded, RulesEvents::FlowerSparkles, RulesEvents::CoinTossed, RulesEvents::Particle,
    RulesEvents::FeverPointsBlast, RulesEvents::LastPegBlast, RulesEvents::EndRewardShown,
    RulesEvents::EndRewardsDismissed, RulesEvents::MasterPickerWanted, RulesEvents::LuckySpinWanted,
    RulesEvents::LevelDone, RulesEvents::EndLevelDialogWanted, RulesEvents::InstantReplayEnded,
    RulesEvents::ScreensaverLevelDone, RulesEvents::ReplayFilesWanted, RulesEvents::FlipperTipAnswered,
    RulesEvents::LevelStatsBooked>;

} // namespace Vask
