#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Field/PhysObj.h"
#include "game/model/GameStats.h"
#include "game/model/LevelStats.h"
#include "game/model/PowerupType.h"
#include "game/model/RulesContext.h"
#include "game/model/StyleShot.h"
#include "game/rules/LogicState.h"
#include "game/rules/PegSet.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class AIMgr;
class DataSync;
class FloatingTextMgr;
class LightningOrb;
class LogicAIRules;
class LogicMgrLevelResults;
class PlayField;
class RulesListener;
class SoundInstance;

// The state of one game's rules. LogicMgr holds it as a private base: the rules read and write
// these as their own members, the screen reads them through LogicMgr's snapshot and accessors
// and the tests reach them through LogicMgrTestAccess.
struct LogicMgrFields
{
    LogicMgrFields(PlayField& field, const RulesContext& context, RulesListener& listener,
                   FloatingTextMgr& texts);
    ~LogicMgrFields();
    LogicMgrFields(const LogicMgrFields&) = delete;
    LogicMgrFields& operator=(const LogicMgrFields&) = delete;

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
    std::vector<int> mLevelStyleShots =
        std::vector<int>(NUM_STYLESHOTS, 0); // style shots made in this level, 24 entries
    bool mAllPegsCleared = false;            // the last peg of the level was hit in single play
    bool mTapToContinue = false;             // a reward is shown; a tap continues
    bool mDavorShown = false;                // the master cameo ran on this shot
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
};

} // namespace Vask
