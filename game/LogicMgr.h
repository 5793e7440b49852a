#pragma once

#include "framework/core/SmartPtr.h"
#include "game/GameStats.h"
#include "game/LogicState.h"
#include "game/PhysObj.h"
#include "game/PowerupType.h"

#include "framework/widgets/KeyCode.h"

#include <list>
#include <set>
#include <string>

namespace Vask
{

class Board;
class FloatingText;
class Graphics;

// The rules of the current game, owned by its board. So far it holds what the board reads
// (state, players' powers and shot counts, the fever and replay flags, the peg sets) and the
// operations the board calls each step; the turn flow, scoring and powers fill it in later.
// The operations the board calls are virtual so a test can watch the board drive them.
class LogicMgr
{
  public:
    // Pegs in the order they were made (their sort id), never by address.
    struct PegOrder
    {
        bool operator()(const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b) const
        {
            return a->mSortId < b->mSortId;
        }
    };
    using PegSet = std::set<SmartPtr<PhysObj>, PegOrder>;

    explicit LogicMgr(Board* board);
    virtual ~LogicMgr();
    LogicMgr(const LogicMgr&) = delete;
    LogicMgr& operator=(const LogicMgr&) = delete;

    // Resets for a new level (fullClear false) or a new game; keepPegs keeps the peg sets.
    virtual void Clear(bool fullClear, bool keepPegs);
    // Sets the state and zeroes the steps spent in it.
    void SetState(LogicState state);
    // One update step of the rules; the turn flow fills it in.
    virtual void Update() {}
    // Consumes the contacts the board's collision pass queued.
    virtual void CheckCollisions();
    // Starts the short fever slow motion on the board: speed 100, 100 steps, zoom in on the ball.
    virtual void DoFeverSlow();
    // Called while slow motion recovers past 90 % speed with the fever still possible.
    virtual void DoFeverMissed() {}
    // Stops the looping slow-motion sound.
    virtual void KillSlowMoSound() {}
    // Turns the launcher by delta.
    virtual void MouseWheel(float) {}
    // --- What level set-up, the board's input and its drawing call ---

    // The start state of the loaded level; set-up passes (no challenge played, true, false).
    virtual void InitLevel(bool, bool, bool) {}
    // The masters of the first and second player.
    virtual void SetCharacters(int first, int second)
    {
        mCharacter[0] = first;
        mCharacter[1] = second;
    }
    // Touches on the field and the fire button, in board pixels.
    virtual void MouseMove(int, int) {}
    virtual void MouseDrag(int, int) {}
    virtual void MouseDown(int, int, int, bool, bool) {}
    virtual void MouseUp(int, int, int, bool) {}
    // Keys; true when the rules take them.
    virtual bool KeyChar(wchar_t) { return false; }
    virtual bool KeyDown(KeyCode) { return false; }
    // A tap anywhere acts as the fire button.
    virtual bool WantTapsAnywhere() { return false; }
    virtual void DoDavor() {}
    virtual void ActivatePowerup(PowerupType, bool) {}
    virtual void SetWearHat(bool on) { mWearHat = on; }
    // A message at (x, y) in board units; null when none was made.
    virtual FloatingText* AddStandardText(const std::string&, float, float, int) { return nullptr; }
    virtual void DrawBack(Graphics*) {}
    virtual void DrawFore(Graphics*) {}
    virtual void Draw(Graphics*) {}

    // Orange pegs left, with the other pegs that must go when every peg counts.
    int GetGoalPegsLeft() const;
    // The first goal peg, else the first other peg, else null.
    PhysObj* GetRemainingGoalRir() const;

    LogicState mState = LOGIC_NONE;
    int mStateFrame = 0;            // steps in the current state
    bool mReplay = false;           // this board plays back one recorded shot
    bool mFever = false;            // the fever finale runs
    bool mFeverSlowMoArmed = false; // this shot may still get the fever slow motion
    bool mSlowMo = false;           // the fever slow-motion sound plays
    bool mClearAllPegs = false;     // every peg must go, not only the orange ones
    bool mZenShotFlag = false;      // the zen search runs; the rules drive the opponent
    bool mZenShot = false;          // the zen ball is active on this turn
    // 1 while the turn's ball travels to the launcher, 2 when it arrives, then counted to 30 and
    // back to 0; also the aim guide's reveal (0: fully shown).
    int mPreShotCounter = 0;
    Board* mBoard;           // not owned
    bool mTwoPlayer = false; // a duel: two players alternate
    int mCurPlayer = 0;
    PowerupType mPowerupType[2] = {POWERUP_GUIDE, POWERUP_GUIDE};
    GameStats mShotStats[2]; // this game's statistics per player; mNumShots counts shots
    int mScore[2] = {0, 0};
    int mNumBalls[2] = {10, 10}; // balls left per player
    int mCharacter[2] = {0, 0};  // each player's master
    std::string mPlayerName[2];
    bool mIsComputer[2] = {false, false}; // played by the computer; [1] is the computer opponent
    int mAISkill[2] = {0, 0};             // the computer's skill for that player: -1, 0, 1 or 10
    bool mScreensaver = false;            // the game plays itself behind the menus
    int mScreensaverSkill = 0;            // the skill the screensaver plays with
    bool mShowingReplay = false;          // a replay is shown (file or instant)
    bool mWearHat = false;                // the loaded ball wears the magic hat
    int mNumGoalPegs = 25;                // orange pegs the level is set up with
    int mStyleShotCounts[24] = {};        // style shots the challenge still requires
    PowerupType mPermanentPowerup[2] = {POWERUP_NONE, POWERUP_NONE}; // the active power
    int mPowerupTurns[NUM_POWERUP_TYPES][2] = {};                    // uses left per power
    bool mYinYang = false;                                           // yin-yang balls are in play
    std::list<SmartPtr<PhysObj>> mPegs;                              // every peg of the level
    PegSet mGoalPegs;                                                // orange pegs not yet hit
    PegSet mOtherPegs; // the other pegs that must go in clear-all play
};

} // namespace Vask
