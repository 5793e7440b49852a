#pragma once

#include "framework/graphics/VaskVector2.h"
#include "game/model/PowerupType.h"
#include "game/rules/LogicState.h"

namespace Vask
{

// What the screen reads of the rules: a value taken from them at the moment it is asked for
// (LogicMgr::Snapshot), so the board, its frame, dialogs and views never hold the rules' own
// fields. Per-player values are arrays of two indexed by the player.
struct RulesSnapshot
{
    LogicState mState = LOGIC_NONE;
    int mStateFrame = 0;      // game steps in the current state
    int mCurPlayer = 0;       // the player on turn
    bool mTwoPlayer = false;  // a duel
    int mScore[2] = {};       // the one score of each player
    int mStartScore[2] = {};  // the scores at the start of the level
    int mNumBalls[2] = {};    // balls left
    bool mIsComputer[2] = {}; // played by the computer opponent
    int mCharacter[2] = {};   // each player's master
    PowerupType mPowerupType[2] = {POWERUP_GUIDE, POWERUP_GUIDE};
    PowerupType mPermanentPowerup[2] = {POWERUP_NONE, POWERUP_NONE};
    int mPowerupTurns[NUM_POWERUP_TYPES][2] = {}; // turns left of each power, per player
    bool mFever = false;                          // the fever finale runs
    bool mReplay = false;                         // the board plays back one recorded shot
    bool mShowingReplay = false;                  // a replay is shown (file or instant)
    bool mScreensaver = false;                    // the game plays itself behind the menus
    bool mZenShot = false;                        // the zen ball is active on this turn
    bool mZenShotFlag = false;                    // the zen search runs
    bool mYinYang = false;                        // yin-yang balls are in play
    bool mWearHat = false;                        // the loaded ball wears the magic hat
    bool mShowTapToFlip = false;                  // the flipper hint is shown
    bool mAllPegsCleared = false;                 // the level's last peg was hit in single play
    bool mFireRequested = false;                  // a press asked for a shot
    bool mFirePending = false;                    // a requested shot is about to leave
    int mPreShotCounter = 0;                      // the ball's way into the launcher; 0 when ready
    int mShotScore = 0;                           // score of the current shot
    int mLevelStylePoints = 0;                    // style points earned in the level
    int mLevelPegsHit = 0;                        // pegs of the level already hit or gone
    int mReplayGrade = 0;                         // grade of an adventure level being replayed
    int mShotTextId = 0;                          // the running subtotal text, 0 none
    int mShotScoreTextId = 0;                     // the text with the shot's score
    int mStyleScoreTextId = 0;                    // the text with the shot's style points
    int mGoalPegsLeft = 0;                        // orange pegs not yet hit
    int mOtherPegsLeft = 0;                       // the other pegs not yet hit
    int mPegCount = 0;                            // every peg of the level
    VaskVector2 mLastBallPos;                     // last on-screen position of the first ball
};

} // namespace Vask
