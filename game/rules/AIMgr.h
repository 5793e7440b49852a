#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Field/PhysObj.h"

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace Vask
{

class AIBall;
class AIRules;
class CollisionMgr;
class DataSync;
class Gun;
class PlayField;
class RefCount;
struct RulesContext;

// The computer opponent, which chooses a shot by trying it: it copies the field into a private
// collision world, launches one simulated ball (AIBall) per candidate angle, advances them all
// together for a budget of frames, rates each from what it hit, turns the launcher to the best
// angle and, for the opponent, asks the rules to fire. Modes: 0 the opponent of duels and
// challenges, 1 the zen helper, 2 the stealth helper. Game thread only.
//
// Update and Clear are virtual so a test can watch the board drive them.
class AIMgr
{
  public:
    using ObjectList = std::list<SmartPtr<PhysObj>>;

    enum Mode
    {
        MODE_OPPONENT = 0,
        MODE_ZEN = 1,
        MODE_STEALTH = 2,
    };

    // Where the master looks, which the opponent's eyes start from.
    using LookSource = std::function<VaskVector2()>;

    // A search over field, reading context; both outlive it.
    AIMgr(PlayField& field, const RulesContext& context);
    virtual ~AIMgr();
    AIMgr(const AIMgr&) = delete;
    AIMgr& operator=(const AIMgr&) = delete;

    // The rules the search reads and drives, not owned; null for none (no search starts).
    void SetRules(AIRules* rules) { mRules = rules; }
    AIRules* GetRules() const { return mRules; }
    // Where the master looks; without a source the eyes start from the origin.
    void SetLookSource(LookSource source) { mLookSource = std::move(source); }

    // Forgets the search: the copied field, the balls and the three chosen balls.
    virtual void Clear();
    // Starts a search from the player's aim (helper modes) in a mode; a positive frames replaces
    // the look-ahead. The caller sets mSkillLevel, mFramesPerUpdate and mAimFrames first.
    void BeginThinking(bool, float angle, int mode, int frames);
    // One frame of the search, the decision, the turning and the fire request.
    virtual void Update();
    // One simulation frame of the private world.
    void UpdateOneFrame();
    // Hands a contact of the private world to the ball.
    void NotifyCollision(PhysObj* ball, PhysObj* obj);
    // Launch angle aimed at an object, folded into the allowed range.
    float GetAngleForRir(PhysObj* rir);
    // Folds an angle into the launcher's range: [-pi/2, right limit] or [left limit, 3pi/2).
    float KeepAngleInRange(float angle);
    // The target when no candidate is worth shooting; also stored in mTargetAngle.
    float CalcDefAngle();
    // The point the master looks at while the launcher turns; false outside the aiming phase.
    bool GetEyePos(VaskVector2& pos);
    // Advances the copied free-ball bucket's radius change by frames.
    void UpdateFreeBallRadius(int frames);

    // Sets the angle limits from the launcher's constraint.
    void SetAngleLimits();
    // The candidate angles of a search, in launch order.
    std::vector<float> BuildCandidates(float angle);
    // The ball the best candidate leaves, after the decision.
    AIBall* GetBestBall() const { return mBestBall.get(); }
    AIBall* GetCenterBall() const { return mCenterBall.get(); }
    bool IsThinking() const { return mThinking; }
    // Adds a ball to the search: the ball list, the object list and the private world.
    void AddBall(AIBall* ball);
    CollisionMgr* GetCollisionMgr() const { return mCollisionMgr.get(); }

    PlayField& mField;            // the world searched; not owned
    const RulesContext& mContext; // not owned
    std::unique_ptr<CollisionMgr> mCollisionMgr;
    ObjectList mObjects;         // the moving copies and every simulated ball
    ObjectList mStaticObjects;   // copies without a path: collide, never updated
    ObjectList mFreeBallObjects; // the moving bucket, its cover and the pyramid
    ObjectList mLogicObjects;    // copies that react to hits, copied again per ball
    ObjectList mCopiedHoles;     // the holes among the copies, whose exits Clear lets go of
    std::list<SmartPtr<AIBall>> mBalls;
    SmartPtr<AIBall> mBestBall;
    SmartPtr<AIBall> mCenterBall;
    SmartPtr<AIBall> mShownBall;
    bool mShowPaths = false; // the board draws the best ball's path (a diagnostic)
    bool mThinking = false;
    int mThinkFrames = 0;
    int mFramesPerUpdate = 1;
    int mFrame = 0;
    int mAimFrames = 30;
    float mTargetAngle = 0;
    bool mHasGuide = false;
    bool mHasFireball = false;
    bool mHasLightning = false;
    int mMode = MODE_OPPONENT;
    float mRightLimitDeg = 0, mLeftLimitDeg = 0;
    float mRightLimit = 0, mLeftLimit = 0;
    VaskVector2 mEyePos;
    VaskVector2 mEyeTarget;
    int mFreeBallFrame = 0;
    int mFreeBallRadius = 0;
    int mBombFrame = -1; // the best ball's time-bomb frame, -1 none

    // Skill of the current search: -1, 0, 1 or 10 (the helpers use 10).
    static int mSkillLevel;

  private:
    // Copies the field, sorts the copy and launches the balls.
    void SetupSearch(float angle, int frames);
    // Writes and reads back the board's objects.
    void CopyField();
    // Sorts the copy into the lists and the world; returns the shared movers of logic objects.
    void SortCopy(int lookAhead, std::vector<RefCount*>& shared);
    void LaunchBalls(const std::vector<float>& angles, int lookAhead, bool bombArmed,
                     std::vector<RefCount*>& shared);
    void Decide();
    // Turns the launcher one frame towards the target.
    void TurnGun();
    Gun& GetGun() const;
    // The master's last look position.
    VaskVector2 GetLookPos() const;

    AIRules* mRules = nullptr; // not owned
    LookSource mLookSource;
    std::unique_ptr<DataSync> mLogicSync; // the logic copies, written once per search
    bool mDecided = false;                // the decision of this search is made
};

} // namespace Vask
