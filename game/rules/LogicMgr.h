#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/VaskVector2.h"
#include "framework/widgets/KeyCode.h"
#include "game/Field/PhysObj.h"
#include "game/model/GameStats.h"
#include "game/model/LevelStats.h"
#include "game/model/PowerupType.h"
#include "game/model/RulesContext.h"
#include "game/model/StyleShot.h"
#include "game/rules/LogicState.h"
#include "game/rules/PegSet.h"
#include "game/rules/RulesEventQueue.h"
#include "game/rules/RulesListener.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vask
{

class AIBall;
class AIMgr;
class Ball;
class DataSync;
class FloatingText;
class FloatingTextMgr;
class Gun;
class Hole;
class LightningOrb;
class LogicAIRules;
class LevelResults;
class LogicMgrLevelResults;
class PlayField;
class RulesListener;
class Poly;
class SoundInstance;
class TrophyInfo;

// The aiming wheel's base step, degrees per unit of wheel movement.
float GetBaseMouseWheelMove();
// With more than one peg: 1000 swaps of the pegs at two positions drawn from Rand each.
void ShufflePegs(std::vector<PhysObj*>& pegs);

// Whether a field object stands in the flipper zones: by its flipper flag (1 always, 2 never),
// else by its centre and the two zone outlines.
bool CheckFlipperOverlap(PhysObj* obj, Poly* left, Poly* right);

// A power's announcement with its turns on a second line ("Next Turn", "Next N Turns" when
// next, else "N Turns") in the context's language; empty below one turn.
std::wstring MakeNextTurnString(const RulesContext& context, const std::wstring& name, int turns, bool next);

// The rules of one game, owned by its board: the turn state machine, the players' scores,
// balls and powers, the pegs still to clear, and the tap and ball-position logs of the current
// shot, which let a replay board play the shot back. Everything per player is an array of two
// indexed by mCurPlayer. Main thread only.
//
// The operations the board drives are virtual so that a test can watch the board call them.
class LogicMgr
{
  public:
    using PegSet = Vask::PegSet;
    using PegList = Vask::PegList;

    // One entry of the tap log: a press or release at a state frame.
    struct ClickInfo
    {
        ClickInfo() = default;
        ClickInfo(int frame, bool release, bool negative)
            : mFrame(frame), mRelease(release), mNegative(negative)
        {
        }
        void SyncState(DataSync& sync);

        int mFrame = 0;         // mStateFrame of the press or release
        bool mRelease = false;  // a release, else a press
        bool mNegative = false; // the press's direction argument was negative
    };

    // One rir hit of the current shot.
    struct RirHitInfo
    {
        void SyncState(DataSync& sync);

        int mFrame = 0;       // mStateFrame at the hit
        int mRirType = 0;     // RirType
        float mX = 0, mY = 0; // the ball at the hit
    };

    // One entry of the ball-position log.
    struct BallPosInfo
    {
        BallPosInfo() = default;
        BallPosInfo(int frame, int ballId, float x, float y) : mFrame(frame), mBallId(ballId), mX(x), mY(y) {}
        // By frame, then ball id.
        bool operator<(const BallPosInfo& other) const
        {
            return mFrame != other.mFrame ? mFrame < other.mFrame : mBallId < other.mBallId;
        }

        int mFrame = 0;
        int mBallId = 0; // 0 is the launched ball
        float mX = 0, mY = 0;
        bool mWritten = false; // already written to a stream
    };

    // A peg near the chain lightning's path with its squared distance; nearest first.
    struct HitRirInfo
    {
        bool operator<(const HitRirInfo& other) const { return mDistSq < other.mDistSq; }

        PhysObj* mRir = nullptr;
        float mDistSq = 0;
    };

    // The most positions the ball-position log keeps; later steps are not recorded.
    static constexpr size_t kMaxBallPositions = 60000;
    // The most balls a player may hold in a stored record.
    static constexpr int kMaxStoredBalls = 1000;
    // Shot frames of the stuck-ball timer: a long shot is force-checked at KILLBALL_TIME1; a peg
    // hit caps the timer at KILLBALL_TIME2, a flipper contact or a popped peg at KILLBALL_TIME3.
    static constexpr int KILLBALL_TIME1 = 1500;
    static constexpr int KILLBALL_TIME2 = 1000;
    static constexpr int KILLBALL_TIME3 = 500;
    // Shot scores that earn a ball.
    static constexpr int kExtraBallScores[3] = {25000, 75000, 125000};

    // listener hears what the player must see and hear; texts holds the floating texts the rules
    // show. Both outlive the rules.
    LogicMgr(PlayField& field, const RulesContext& context, RulesListener& listener, FloatingTextMgr& texts);
    virtual ~LogicMgr();
    LogicMgr(const LogicMgr&) = delete;
    LogicMgr& operator=(const LogicMgr&) = delete;

    // --- State, record and logs ---

    // Resets for a new level (fullClear false) or a new game; keepPegs keeps the peg containers
    // and the purple peg.
    virtual void Clear(bool fullClear, bool keepPegs);
    // Sets the state and zeroes the steps spent in it.
    void SetState(LogicState state);
    // The whole record of a saved game or replay snapshot. Reading throws DataReaderException
    // on a damaged record: a state, player, power or ball count out of range, or a cut stream.
    void SyncState(DataSync& sync);
    // The tap log, the two lucky-spin results and the ball-position log. Writing flags every
    // position written, so a second write of the same log writes none; reading refills the log
    // latest first.
    void SyncClickTimes(DataSync& sync);
    // Appends the logs to the board's newest replay snapshot, when there is one.
    void WriteClickTimes();
    // Adds a position to the ball-position log unless it is full.
    void AddBallPos(int ballId, float x, float y);
    // Releases the slow-motion sound; hands the sigh sound to the sound scheduler's fade-out.
    virtual void KillSlowMoSound();
    void KillSighSound();

    // --- Board-driven steps ---
    // Those with empty bodies stand in until their rules land.

    // One update step of the rules.
    virtual void Update();
    // Consumes the contacts the board's collision pass queued.
    virtual void CheckCollisions();
    // Starts the short fever slow motion on the board: speed 100, 100 steps, zoom in on the ball.
    virtual void DoFeverSlow();
    // Called while slow motion recovers past 90 % speed with the fever still possible.
    virtual void DoFeverMissed() {}
    // A new ball into the launcher, with the magic hat while these rules hold it active.
    void LoadBall();
    // The turn's ball has arrived in the launcher as the screen shows it: the guide starts.
    void BallArrived() { mPreShotCounter = 2; }
    // One step of the field under these rules (moreStepsFollow for every step of a frame but the
    // last): every object's update; on the frame's last step or in a shot also the launcher, the
    // collision pass, the balls' own moves, balls leaving the field and the fever look-ahead;
    // then the slow-motion fraction and the step's contacts. True when the look-ahead saw the
    // fever coming while slow motion already ran.
    bool StepField(bool moreStepsFollow);
    // Whether the ball is about to touch the peg that ends the level (a four-step look-ahead).
    bool FeverAhead(Ball* ball);
    // Whether an explosion centred on rir would catch every remaining goal peg.
    bool ExploderClearsAll(PhysObj* rir);
    // The field's slow motion was turned off: the slow-motion sound ends.
    void SlowMoStopped();
    // The field's slow motion recovers past 90 % speed: an armed fever was missed.
    void SlowMoRecovering();
    // Sets the loaded level up and starts its introduction: newGame resets balls and scores,
    // drawFirstPlayer lets a duel draw who starts, keepPegs keeps the peg colours already set
    // (a saved game was read).
    virtual void InitLevel(bool newGame, bool drawFirstPlayer, bool keepPegs);
    // Each player's master; the master of the player on turn is shown.
    virtual void SetCharacters(int first, int second);
    // A tap on the field at (x, y), screen pixels: aims the launcher there.
    virtual bool MouseMove(int x, int y);
    // A drag on the field: aims continuously.
    virtual bool MouseDrag(int x, int y);
    // The aiming wheel moved by delta: turns the launcher by small steps.
    virtual bool MouseWheel(float delta);
    // A press: button 1 primary, -1 secondary; replayed when the tap log of a replay drives it,
    // fromUpdate when the rules' own update sends it. False only for an ignored secondary press.
    virtual bool MouseDown(int x, int y, int button, bool replayed, bool fromUpdate);
    // A release; always true.
    virtual bool MouseUp(int x, int y, int button, bool fromUpdate);
    // The rules take no keys.
    bool KeyChar(wchar_t) { return false; }
    bool KeyDown(KeyCode) { return false; }
    // A tap anywhere acts as the fire button.
    virtual bool WantTapsAnywhere();
    // A rules text at (x, y), board units: yellow, centred, drifting up, 100 steps in layer 1;
    // font 6 when fontId is negative. The caller adjusts the rest.
    virtual FloatingText* AddStandardText(const std::string& text, float x, float y, int fontId);
    // The master cameo, at most once a shot, never while zoomed or in fever.
    virtual void DoDavor();
    // Applies or removes one power's mode for the player on turn.
    virtual void ActivatePowerup(PowerupType type, bool active);
    // The loaded ball wears the magic hat (or takes it off).
    virtual void SetWearHat(bool wear);
    // The answers to the board's end-of-level bookings; they live as long as these rules.
    LevelResults* GetLevelResults() const;
    // Orange pegs left, with the other pegs that must go when every peg counts.
    int GetGoalPegsLeft() const;
    // The first goal peg, else the first other peg, else null.
    PhysObj* GetRemainingGoalRir() const;
    // Objects this far (board units) past an edge of the field leave it.
    static constexpr float kFieldMargin = 10.0f;

    // --- The rest of the rules (declared here, defined as their rules land) ---

    // Turn and shot flow.
    void BeginTurn(bool nextPlayer);
    void BeginTurn2();
    void UpdatePreShot();
    void UpdateShot();
    void BeginShot(bool takeReplayPoint);
    bool UpdateShotBalls();
    void CheckBallStop();
    // Shot end, tally, total miss and level end.
    void FinishShot();
    bool IsShotScorePenalty();
    void UpdatePostShot();
    void UpdateTotalMiss();
    void UpdatePostPostShot();
    void UpdateLevelDone();
    bool GetTotalMissIsFreeBall();
    void DoLevelDone();
    bool BeatLevel();
    // Level set-up.
    void ReInitLevel();
    void BeginInitLevel();
    void UpdateInitLevel();
    void CheckDoCharacterDialog();
    void UpdateCharacterDialog();
    void FinishInitLevel();
    void FinishInitLevelText();
    void MakeGoalPegs();
    void MakeScoreRir();
    void MakePowerupRir();
    // Aiming input and the launcher.
    void CalcGunAngle(bool setLauncherNow);
    void SetGunAngle(float angle);
    void UpdateGun();
    // Turn announcements, tips and corner display.
    void AvoidSides(FloatingText* text);
    void DoBeginTurnText();
    void DoBeginTurnTip(int tip);
    void CalcCornerDisplay();
    // Contacts, holes and the free-ball bucket.
    void HoleHit(Hole* hole, Ball* ball);
    void FreeBallHit(Hole* hole, Ball* ball);
    // The first of the bucket's own style shots that a catch by ball earns (NUM_STYLESHOTS for
    // none): counted when the catch counts for the streak, skill for a skill catch, window the
    // lucky-bounce window in steps.
    StyleShot GetBucketStyleShot(Ball* ball, bool counted, bool skill, int window);
    void ActivateFreeBallCover(bool on);
    void ActivateFreeBall(bool on);
    void UpdateFreeBallRadius();
    void RemoveHitPegs();
    // Peg hits and scoring.
    void RirHit(Ball* ball, PhysObj* rir, bool byPower);
    void IncScore(int amount, bool settle);
    void IncShotScore(int amount);
    void IncNumBalls(int count, int delay, bool fromBottom);
    int CalcScoreMult(int goalPegsLeft);
    int CalcMusicIntensity(int orangePegsLeft);
    bool ClearedLevel(bool strict);
    // The orange pegs a turn must hit for the orange-attack style shot, by the oranges the level
    // had when the shot began; -1 when 4 or fewer (none).
    static int GetOrangeAttackThreshold(int oranges);
    // Style shots.
    void DoStyleShot(float x, float y, StyleShot shot, PhysObj* obj);
    // At (the ball's x, its y - 10); without a ball at mLastBallPos likewise.
    void DoStyleShot(Ball* ball, StyleShot shot);
    void CheckRirHitSkillShot(Ball* ball, PhysObj* rir);
    void AddStyleScoreText(int x, int y);
    int GetUniqueStyleShots();
    // End-of-level bonus, rewards and statistics.
    enum EEndRewardType
    {
        END_REWARD_BADGE = 0,            // the master badge: a completed challenge
        END_REWARD_ACED = 1,             // the aced ribbon
        END_REWARD_CLEARED = 2,          // the blue ribbon: every peg cleared
        END_REWARD_ACED_AND_CLEARED = 3, // the aced ribbon, which hands out the blue one after it
    };
    // Cashes in one ball of the frame's tube during the fever tally (checkOnly: only whether one
    // can be); false when none is left, in a challenge of several levels with its own balls, or
    // when the shot score text is gone.
    bool UpdateBallBonus(bool checkOnly);
    // Books a finished adventure or quick-play level into the play statistics (those of cheated
    // games apart) and the analytics bridge, and saves them.
    void RecordStats();
    void RecordStats(bool cheated);
    // Puts a reward on the field with its "Tap to Continue" prompt and fanfare; fromRibbon when a
    // ribbon hands out its next reward.
    void AddEndReward(EEndRewardType kind, bool fromRibbon);
    int GetAdventureLevelReplayBonus();
    // Powers.
    void ActivatePowerups();
    void DoPowerup(Ball* ball, PhysObj* rir, PowerupType type, bool fromSpin);
    void DoMultiball(Ball* ball, PhysObj* rir);
    void DoExploder(Ball* ball, PhysObj* rir);
    void DoFeverTron(Ball* ball, PhysObj* rir);
    void DoTimeBomb();
    void UpdateShotExtender();
    void DoChainLightning(Ball* ball, PhysObj* rir);
    void getLightningHintPegs(PhysObj& rir, std::vector<PhysObj*>& pegs, std::vector<float>& weights) const;
    void DoSlotMachine(Ball* ball, PhysObj* rir);
    void SetSlotMachineResult(int result);
    int GetSlotMachineResult();
    void DoSlotMachineResult(int result, Ball* ball);
    void FinishSlotMachine(Ball* ball, PhysObj* rir);
    PowerupType GetSlotMachinePowerup();
    void FlipperClick(bool up);
    void ClearFlipperSpace();
    void CheckDoFlippers();
    void UpdateWrapAroundBall();
    void DoWrapAround(Ball* ball);
    // The trial drops' contact hook: counts each unhit peg a trial touches once.
    static void NotifySpookyCollision(PhysObj* ball, PhysObj* other, void* data);
    void UpdateZenShot();
    // The zen shot's verdict on the chosen shot (best) against the player's own aim (ref), as
    // the English text shown; either may be null.
    static std::string ZenResultText(const AIBall* ref, const AIBall* best, bool clearAllPegs);
    bool DoHelperShot(bool stealth);
    bool CheckDoStealthHelperShot();
    // Fever and slow motion.
    void DoFever();
    void AddExtremeFeverEffect(int delay);
    void AddFeverSparks(Ball* ball, bool zen);
    bool UpdateFeverScoreText();
    void AddFeverScoreText();
    void SpeedTransition();

    // --- Members ---

    LogicState mState = LOGIC_NONE;
    int mStateFrame = 0;              // game steps in the current state
    int mRemovePegsTimer = 0;         // steps until the next RemoveHitPegs; 0 = idle
    int mTallyPending = 0;            // hit pegs still to count that left mHitPegs
    int mTallyCount = 0;              // pegs counted so far in the post-shot tally
    bool mHitGoalRir = false;         // an orange peg was hit on this shot
    bool mGotFreeBall = false;        // a ball entered the bucket on this shot
    bool mGotScoreBall = false;       // this shot's score earned a ball
    bool mHadTotalMiss = false;       // a shot has ended as a total miss
    bool mPowerupRirHit = false;      // a green peg was hit on this shot
    bool mMouseHeld = false;          // the fire or flipper press is held
    bool mGunAngleDirty = false;      // the launcher must follow a changed aim
    bool mShowTapToFlip = false;      // the flipper hint is shown
    bool mDuelRulesShown = false;     // the duel-rules panel was shown in this level
    int mPowerupPegsToMake = 0;       // green pegs still to place anew
    int mCharDialogDelay = 0;         // steps before the master dialog
    int mShotRand1 = 0;               // first random number of the shot
    int mShotRand2 = 0;               // second; decides the total-miss coin flip
    int mTurnTextId = 0;              // the turn or tip text, 0 = none
    int mShotFrames = 0;              // steps since turn ready; the stuck-ball timer
    int mShotScoreTextId = 0;         // the text with the shot's score
    int mStyleScoreTextId = 0;        // the text with the shot's style points
    int mFreeBallTextId = 0;          // the free-ball text
    int mFlipperRirHits = 0;          // pegs hit straight after a flipper bounce on this turn
    int mShotGoalHits = 0;            // orange pegs hit on this turn
    int mShotPowerupPegsHit = 0;      // green pegs hit on this shot
    bool mWearHat = false;            // the loaded ball wears the magic hat
    bool mZenShot = false;            // the zen ball is active on this turn
    int mScoreTriplerTurns[2] = {};   // turns of score tripler left
    int mMagicHatTurns[2] = {};       // turns of magic hat left
    bool mScoreTriplerActive = false; // the tripler applies to this turn
    bool mMagicHatActive = false;     // the magic hat applies to this turn
    int mZenShotStep = -1;            // mStateFrame when the zen search finished, -1 = none
    bool mZenShotFlag = false;        // the zen search runs; the opponent clears it
    std::unique_ptr<LightningOrb> mLightningOrb;
    // The rules' answers to the board's end-of-level bookings.
    std::unique_ptr<LogicMgrLevelResults> mLevelResults;
    int mStyleShotFrame = -1000;               // a shot frame the style-shot rules keep, -1000 = none
    float mWheelMove = 0;                      // aiming-wheel step
    int mAISkill[2] = {};                      // the opponent's skill for each player: -1, 0, 1 or 10
    std::wstring mCornerText;                  // the word shown in the field corner
    int mMouseX = 400, mMouseY = 300;          // last aim point, board units
    float mOtherGunAngle = 0;                  // duel: the launcher angle of the player not on turn
    int mFireX = 0, mFireY = 0;                // the touch when the fire request was taken
    bool mShotHadContact = false;              // the ball touched something on this shot
    bool mAimPointShown = false;               // fired while the aim point was drawn
    bool mMissedAimPoint = false;              // the first hit lay over 60 units from the touch point
    SoundInstance* mSlowMoSound = nullptr;     // looping slow-motion sound; null = none
    SoundInstance* mSighSound = nullptr;       // fever sigh; null = none
    std::vector<RirHitInfo> mRirHitInfos;      // one per peg hit on this shot
    std::list<ClickInfo> mClickInfos;          // the shot's tap log
    std::vector<BallPosInfo> mBallPosInfos;    // the shot's ball-position log
    float mGunAngle = 0;                       // launcher angle the player chose, radians
    float mTargetGunAngle = 0;                 // angle the zen and helper shots chose
    int mWheelTimer = 0;                       // counts down to 0
    bool mFirePending = false;                 // a requested shot leaves when mFireDelay runs out
    bool mFireRequested = false;               // a press asked for a shot
    bool mStealthHelperShot = false;           // the stealth helper took the requested shot
    int mFireDelay = 0;                        // steps until the requested shot leaves
    bool mReplay = false;                      // this board plays back one recorded shot
    bool mFever = false;                       // the fever finale runs
    bool mKillBalls = false;                   // force the stuck-ball check
    bool mShotExtenderPending = false;         // the shot extender was earned on this shot
    bool mFeverSlowMoArmed = false;            // this shot may still get the fever slow motion
    bool mSlowMo = false;                      // the fever slow motion is on
    bool mClearAllPegs = false;                // every peg must go, not only the orange ones
    int mStyleShotCounts[NUM_STYLESHOTS] = {}; // style shots the challenge still requires
    std::vector<int> mLevelStyleShots;         // style shots made in this level, 24 entries
    bool mAllPegsCleared = false;              // the last peg of the level was hit in single play
    bool mTapToContinue = false;               // a reward is shown; a tap continues
    bool mDavorShown = false;                  // the master cameo ran on this shot
    bool mFlipperSpaceCleared = false;
    bool mInitLevelSkipped = false;        // the introduction was cut short
    bool mPowerupRirHitInLevel = false;    // a green peg was hit since the last Clear
    PlayField& mField;                     // the board's world the rules act on
    const RulesContext& mContext;          // the board's: what the rules read of the game around them
    std::unique_ptr<LogicAIRules> mAIView; // the computer opponent's view of these rules
    std::unique_ptr<AIMgr> mAIMgr;         // the computer opponent and the zen and stealth helpers
    RulesListener& mListener;              // not owned
    FloatingTextMgr& mTexts;               // not owned: the texts the rules add, move and erase
    int mShotScore = 0;                    // score of the current shot
    int mShotSubtotal = 0;                 // the hit pegs' values times the multiplier
    int mShotStyleScore = 0;               // style points of the current shot
    int mLevelStylePoints = 0;             // style points earned in the level
    int mScoreMult = 0;                    // current peg score multiplier
    int mMusicIntensity = 0;
    int mShotTextId = 0;           // the running subtotal text
    int mLevelPegsHit = 0;         // pegs of the level already hit or gone
    bool mTwoPlayer = false;       // a duel: two players alternate
    int mCurPlayer = 0;            // 0 or 1, the player on turn
    int mShotPegsHit = 0;          // pegs hit on this shot
    int mNumGoalPegs = 0;          // orange pegs the level is set up with
    int mFreeBallTargetRadius = 0; // radius the bucket's parts move toward, 0 = none
    // 1 while the turn's ball travels to the launcher, 2 when it arrives, then counted to 30 and
    // back to 0; a shot can only be requested at 0.
    int mPreShotCounter = 0;
    int mFlipperAIState = 0, mFlipperAIFrame = 0; // the computer's flipper control
    int mAITapFrame = 0;                          // shot frame of the computer's press, -1 = never
    int mLiftFrames = 0;                          // steps of upward push left while held
    int mSlotMachineResult1 = -1;                 // lucky-spin result of the first green hit, -1 = none
    int mSlotMachineResult2 = -1;                 // and of the second
    int mTriplerTimer = 0;                        // score-tripler sequence counter
    int mMaxStage = 0;                            // the profile's furthest adventure stage
    int mReplayGrade = 0;                         // grade of an adventure level being replayed
    int mFeverTallyShown = 0;                     // the value the fever tally shows
    int mFeverTallyPause = 0;                     // steps the fever tally waits
    int mFeverStartFrame = 0;                     // mStateFrame when the fever began
    SmartPtr<PhysObj> mScoreRir;                  // the purple peg
    int mScore[2] = {};
    int mNumBalls[2] = {};  // balls left
    int mCharacter[2] = {}; // each player's master
    std::string mPlayerName[2];
    PowerupType mPowerupType[2] = {POWERUP_GUIDE, POWERUP_GUIDE};    // each player's master power
    PowerupType mPermanentPowerup[2] = {POWERUP_NONE, POWERUP_NONE}; // a power held for good
    int mPowerupTurns[NUM_POWERUP_TYPES][2] = {};                    // turns left of each power, per player
    bool mIsComputer[2] = {};                                        // played by the computer opponent
    GameStats mShotStats[2];      // this game's statistics; mNumShots counts shots
    int mFreeBallStreak = 0;      // turns in a row whose ball reached the bucket
    int mStyleShotSerial = 0;     // counter of the style-shot rules
    int mStartScore[2] = {};      // scores at the start of the level
    VaskVector2 mLastPopPos;      // where the last hit peg was removed
    VaskVector2 mLastBallPos;     // last on-screen position of the first ball
    PegList mPegs;                // every peg of the level, in board order
    PegList mHitPegs;             // pegs hit and waiting to be removed
    PegSet mGoalPegs;             // orange pegs not yet hit
    PegSet mOtherPegs;            // the other pegs; they count in clear-all play
    LevelStats mLevelStats;       // statistics of the level
    SmartPtr<PhysObj> mAimRir;    // the peg an electrified ball's aim line hits first
    bool mPendingTurnTip = false; // show the turn tip once no floating text is active
    // The board's set-up and replays keep these beside the rules state.
    bool mScreensaver = false;   // the game plays itself behind the menus
    int mScreensaverSkill = 0;   // the skill the screensaver plays with
    bool mShowingReplay = false; // a replay is shown (file or instant)
    bool mYinYang = false;       // yin-yang balls are in play

    // Who started the last duel level whose first player was drawn, and how many drawn starts
    // in a row that player had; kept for the whole process.
    static int mLastCurPlayer;
    static int mLastCurPlayerCount;

    // The launcher's guide sensitivity: 1000 when not measured, else 0.0001 to 1, from how far
    // the aim guide's bounce direction turned at the last wheel step. The rules keep it for the
    // launcher, which measures no such value itself.
    float mGuideSensitivity = 1000.0f;
    bool mWheelTurned = false;   // measure the sensitivity once the launcher reaches the aim
    float mWheelBounceAngle = 0; // the guide's bounce direction before the wheel step

    // The events these rules raise for their screen.
    RulesEventQueue& Events() { return mEvents; }

  private:
    // Raises event for the screen.
    void Raise(RulesEvent event) { mEvents.Push(std::move(event)); }

    RulesEventQueue mEvents;

    Gun* GetGun() const;
    // The challenge being played; null outside a challenge.
    const TrophyInfo* CurTrophy() const;
    // The profile's furthest adventure level as 5 x stage + level; 0 without a profile.
    int GetMaxLevel() const;
    // A profile plays and the level played is its furthest.
    bool OnMaxLevel() const;
    bool IsHumanOnTurn() const;
    // The routine of the current state.
    void UpdateStateRoutine();
    // A replay board acts on the taps of its log that are due.
    void PlayBackTaps();
    // A replay board puts the ball where the log has it at this frame.
    void PlaceReplayBall(Ball* ball);
    // The fireball, fever, zen or slide trail of a ball in flight.
    void AddBallTrail(Ball* ball);
    void AddSlideStreak(Ball* ball);
    // The pegs that blink to guide a new player.
    void DoGuideBlink();
    // A changed aim point: the wheel's step and the guide measure start over.
    void AimAtMouse();
    void MeasureGuideSensitivity();
    // The hint that only one ball flies at a time.
    void ShowOneBallHint();
    // A tap skips the end-of-level reward show.
    void DoEndLevelTap();
    // The panel with the duel's rules before a new player's first duel.
    void DoDuelRulesDialog();

    // Gives the pegs of mPegs their own sort ids in list order, so the peg sets read back in
    // the order they were written whatever order the stream created the objects in.
    void RestorePegOrder();
    // Empties the peg lists and sets and forgets the aimed-at peg.
    void ClearPegLists();
};

} // namespace Vask
