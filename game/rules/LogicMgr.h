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
#include "game/rules/LogicMgrFields.h"
#include "game/rules/LogicState.h"
#include "game/rules/PegSet.h"
#include "game/rules/RulesEventQueue.h"
#include "game/rules/RulesListener.h"
#include "game/rules/RulesSnapshot.h"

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
class LogicMgr : private LogicMgrFields
{
  public:
    using PegSet = Vask::PegSet;
    using PegList = Vask::PegList;

    using LogicMgrFields::BallPosInfo;
    using LogicMgrFields::ClickInfo;
    using LogicMgrFields::RirHitInfo;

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

    // --- What the screen reads and the commands it gives ---

    // The rules' state as the screen shows it, taken now.
    RulesSnapshot Snapshot() const;
    PlayField& Field() const { return mField; }   // the board's world the rules act on
    const PegList& Pegs() const { return mPegs; } // every peg of the level, in board order
    const PegSet& GoalPegs() const { return mGoalPegs; }
    const std::string& PlayerNameOf(int player) const { return mPlayerName[player]; }
    const std::wstring& CornerText() const { return mCornerText; }
    // This game's statistics of both players.
    const GameStats* ShotStats() const { return mShotStats; }
    const LevelStats& LevelStatistics() const { return mLevelStats; }
    // The peg an electrified ball's aim line hits first; null none.
    PhysObj* AimedPeg() const { return mAimRir.get(); }
    const LightningOrb* Orb() const { return mLightningOrb.get(); }
    // The computer opponent and the zen and stealth helpers; null once dropped.
    AIMgr* Opponent() const { return mAIMgr.get(); }
    // Drops the computer opponent before the field it watches goes.
    void DropOpponent();

    // Who plays: a duel or one player, each player's name, whether the computer plays them and
    // at what skill, and each player's master power.
    void SetTwoPlayer(bool twoPlayer) { mTwoPlayer = twoPlayer; }
    void SetComputer(int player, bool computer) { mIsComputer[player] = computer; }
    void SetComputerSkill(int player, int skill) { mAISkill[player] = skill; }
    void SetPlayerName(int player, const std::string& name) { mPlayerName[player] = name; }
    void SetMasterPower(int player, PowerupType type) { mPowerupType[player] = type; }
    // The game plays itself behind the menus, at skill.
    void SetScreensaver(bool on) { mScreensaver = on; }
    void SetScreensaverSkill(int skill) { mScreensaverSkill = skill; }
    // A replay is shown (true) or the present played (false).
    void SetShowingReplay(bool showing) { mShowingReplay = mReplay = showing; }
    // Forgets the shot's tap log, so a snapshot read without one plays no taps.
    void ForgetTaps() { mClickInfos.clear(); }
    // Holds the flippers for good with uses left, or lets them go, for player.
    void SetPermanentFlippers(int player, bool on, int uses);
    // A challenge's level starts: its orange pegs (on its first game), balls, scores, whether
    // every peg must go and the style shots it requires.
    void StartChallengeLevel(const TrophyInfo& challenge, bool firstGame);

    // The events these rules raise for their screen.
    RulesEventQueue& Events() { return mEvents; }

  private:
    friend class LogicAIRules;         // the opponent's view of these rules
    friend class LogicMgrLevelResults; // the answers to the end-of-level bookings
    friend struct LogicMgrTestAccess;  // the tests' one way to the fields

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
