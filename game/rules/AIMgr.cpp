/*
 * Searches for a shot by firing many simulated balls into a private copy of the field, spread over
 * several game updates. BeginThinking copies the field, moves it ahead to the expected moment of
 * firing and launches a ball per candidate angle. Update then runs search frames until the budget
 * is used, decides once, moves the eye and the gun to the target and asks the rules to fire.
 * mFrame drives these phases: it counts search frames up to mThinkFrames and game steps after
 * that.
 */
#include "game/rules/AIMgr.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/TarnCommon.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/LevelFile.h"
#include "game/Field/PlayField.h"
#include "game/model/AngleConstraint.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIRules.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

int AIMgr::mSkillLevel = 0;

namespace
{

// Puts PhysObj::mSyncType and mFastLoad back however the search set-up ends, so later records
// (saved games, replay snapshots) are not written in the copy's form.
class CopyScope
{
  public:
    CopyScope() : mSyncType(PhysObj::mSyncType), mFastLoad(PhysObj::mFastLoad)
    {
        PhysObj::mSyncType = 3;
        PhysObj::mFastLoad = true;
    }
    ~CopyScope()
    {
        PhysObj::mSyncType = mSyncType;
        PhysObj::mFastLoad = mFastLoad;
    }
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;

  private:
    int mSyncType;
    bool mFastLoad;
};

// Moves x towards y by step, not past it.
void MoveXToY(float& x, float y, float step)
{
    if (x < y)
        x = std::min(x + step, y);
    else if (x > y)
        x = std::max(x - step, y);
}

// The ids of the parts whose mover radius UpdateFreeBallRadius changes.
bool IsFreeBallPart(const std::string& id)
{
    return id == "freeballcover" || id == "freeball" || id == "bumperhole";
}

} // namespace

AIMgr::AIMgr(PlayField& field, const RulesContext& context)
    : mField(field), mContext(context), mCollisionMgr(std::make_unique<CollisionMgr>())
{
    SetAngleLimits();
    Clear();
}

AIMgr::~AIMgr()
{
    // Letting the members go would not be enough: holes whose exits refer to each other must be
    // unlinked first.
    AIMgr::Clear();
}

// Returns to the idle state and can be called at any time, also before the first search. The order
// matters: world first, then hole exits, then the lists that own the objects.
void AIMgr::Clear()
{
    // The world holds plain pointers: empty it before the lists let the objects go.
    mCollisionMgr->Clear();
    mCollisionMgr->mCollisions.clear();
    mCollisionMgr->mCandidates.clear();
    // Holes' exits may loop among the copies and would keep each other alive.
    std::vector<SmartPtr<PhysObj>> holes(mCopiedHoles.begin(), mCopiedHoles.end());
    // The balls' logic copies may include holes too, and must be gathered while mBalls still holds
    // the balls.
    for (const SmartPtr<AIBall>& ball : mBalls)
        holes.insert(holes.end(), ball->mLogicObjects.begin(), ball->mLogicObjects.end());
    Hole::UnlinkExits(std::move(holes));
    mCopiedHoles.clear();
    mBestBall = nullptr;
    mCenterBall = nullptr;
    mShownBall = nullptr;
    mBalls.clear();
    mObjects.clear();
    mStaticObjects.clear();
    mFreeBallObjects.clear();
    mLogicObjects.clear();
    mLogicSync.reset();
    mThinking = false;
    mDecided = false;
    mFrame = 0;
}

// The limits lie evenly around 90 degrees: a constraint of 80 gives 10 and 170.
void AIMgr::SetAngleLimits()
{
    constexpr float kDegToRad = 3.14159265f / 180.0f;
    mRightLimitDeg = 90.0f - GetAngleConstraint();
    mLeftLimitDeg = 90.0f + GetAngleConstraint();
    mRightLimit = mRightLimitDeg * kDegToRad;
    mLeftLimit = mLeftLimitDeg * kDegToRad;
}

VaskVector2 AIMgr::GetLookPos() const
{
    return mLookSource ? mLookSource() : VaskVector2();
}

// Needs a gun in the field; BeginThinking refuses to start a search without one.
Gun& AIMgr::GetGun() const
{
    return *mField.mGun.get();
}

void AIMgr::BeginThinking(bool, float angle, int mode, int frames)
{
    if (!mRules || !mField.mGun.get())
        return;
    // Must outlive SetupSearch, since both the field copy and the per-ball copies are streamed in
    // there.
    CopyScope scope;
    mEyePos = GetLookPos();
    mEyePos.y = 400;
    mMode = mode;
    SetupSearch(angle, frames);
}

void AIMgr::SetupSearch(float angle, int frames)
{
    AIRules& rules = *mRules;
    const int player = rules.GetCurPlayer();
    mFreeBallFrame = mField.mLevelUpdateCount + 1;
    mFreeBallRadius = rules.GetFreeBallTargetRadius();

    // Has to come before the settings below, because it also resets mThinking and the frame
    // counter.
    Clear();
    mThinking = true;
    mBombFrame = -1;
    const bool zen = rules.IsZenShotFlag();
    mThinkFrames = !zen && mMode == MODE_STEALTH ? 250 : 500;

    AIBall::mShowPath = true;
    AIBall::mPowerup = rules.GetPowerup(player);
    AIBall::mHadPowerup = rules.GetPowerupTurns(AIBall::mPowerup, player) > 0;
    mHasGuide = rules.GetPowerupTurns(POWERUP_GUIDE, player) > 0;
    mHasFireball = rules.GetPowerupTurns(POWERUP_FIREBALL, player) > 0;
    mHasLightning = rules.GetPowerupTurns(POWERUP_CHAINLIGHTNING, player) > 0;
    const bool bombArmed = rules.GetPowerupTurns(POWERUP_TIMEBOMB, player) > 0;

    SetAngleLimits();
    CopyField();

    bool greenBomb = false;
    if (AIBall::mPowerup == POWERUP_TIMEBOMB)
        for (const SmartPtr<PhysObj>& rir : rules.GetOtherPegs())
            if (rir->mRirInfo.get() && rir->mRirInfo->mType == RirType_Green)
                greenBomb = true;
    // A ball with an armed bomb does not stop at kRunFrames, so the search gets more frames to
    // follow it.
    if (bombArmed || greenBomb)
        mThinkFrames = 1000;

    // Number of game updates until the shot, by which moving parts are advanced. With 500 frames
    // at 10 per update and 60 aim frames this is 50 - 1 + 60 = 109, and the step below makes it
    // 110: 50 updates of search and 60 of aiming.
    int lookAhead = zen ? mAimFrames - 1 : mThinkFrames / std::max(1, mFramesPerUpdate) - 1 + mAimFrames;
    if (frames > 0)
        lookAhead = frames;
    if (mAimFrames > 0)
        ++lookAhead;
    lookAhead = std::max(lookAhead, 0);

    // Parent movers that SortCopy registers with the logic stream; LaunchBalls needs the same list
    // to read it back.
    std::vector<RefCount*> shared;
    SortCopy(lookAhead, shared);
    // After SortCopy, which fills the list of parts whose radius changes.
    if (mFreeBallRadius != 0)
        UpdateFreeBallRadius(lookAhead);

    // Gives the target a defined value before any decision: the gun stays where it is.
    mTargetAngle = GetGun().mAngle;
    LaunchBalls(BuildCandidates(angle), lookAhead, bombArmed, shared);

    if (mHasLightning && mMode == MODE_OPPONENT)
    {
        // Lightning gets extra frames: half the bucket mover's time, or 2000 if the bucket is
        // absent or does not move.
        Hole* bucket = mField.GetBucket();
        mThinkFrames += bucket && bucket->mMover.get() ? bucket->mMover->mTime / 2 : 2000;
    }
}

// Writes the field to memory and reads it back, which yields new objects whose links point at each
// other instead of at the field in play. The writer owns the bytes, so it has to live until the
// reader is done.
void AIMgr::CopyField()
{
    DataSync writer;
    DataWriter* out = writer.StartWriteMemory(64 * 1024);
    writer.SetVersion(LevelFile::kVersion);
    DataSync_SyncSTLListImplSimple(writer, mField.mObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    writer.SyncPointers();

    DataSync reader;
    reader.StartReadMemory(out->GetDataPtr(), out->GetDataLen(), false);
    reader.SetVersion(LevelFile::kVersion);
    DataSync_SyncSTLListImplSimple(reader, mObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    reader.SyncPointers();
    // Noted now because SortCopy takes objects out of mObjects, and Clear must still find the
    // holes to unlink them.
    for (const SmartPtr<PhysObj>& copy : mObjects)
        if (dynamic_cast<Hole*>(copy.get()))
            mCopiedHoles.push_back(copy);
}

// Splits the copy by how it must be simulated. Balls and spare objects are dropped, objects with
// logic are set aside to be copied per ball, objects without a mover join the world but get no
// updates, and the rest stay in mObjects and are updated each frame.
void AIMgr::SortCopy(int lookAhead, std::vector<RefCount*>& shared)
{
    for (auto it = mObjects.begin(); it != mObjects.end();)
    {
        PhysObj* obj = it->get();
        if (obj->mShapeType == PhysObj::SHAPE_BALL || obj->mSpareFlag)
        {
            it = mObjects.erase(it);
            continue;
        }
        // Hits on the copies make no bubbles.
        obj->mSpareFlag = true;
        if (!obj->mLogic.empty())
        {
            // Walks up the chain of parents and lists each one once, since several objects may
            // hang on the same mover.
            if (obj->mMover.get())
                for (Mover* parent = obj->mMover->mParentMover.get(); parent;
                     parent = parent->mParentMover.get())
                    if (std::find(shared.begin(), shared.end(), parent) == shared.end())
                        shared.push_back(parent);
            // Neither added to the world nor advanced here: each ball gets its own copy, and
            // LaunchBalls advances that one.
            mLogicObjects.push_back(*it);
            it = mObjects.erase(it);
            continue;
        }
        mCollisionMgr->AddObj(obj);
        if (!obj->mMover.get())
        {
            mStaticObjects.push_back(*it);
            it = mObjects.erase(it);
            continue;
        }
        if (IsFreeBallPart(obj->mId))
            mFreeBallObjects.push_back(*it);
        // Puts the part where it will be at the time of the shot, not where it is now.
        if (obj->mMoving && lookAhead > 0)
            obj->SetMoveUpdateCnt(obj->mMoveUpdateCnt + lookAhead);
        ++it;
    }

    // mLogicSync then stays empty, which tells LaunchBalls that there is nothing to copy.
    if (mLogicObjects.empty())
        return;
    mLogicSync = std::make_unique<DataSync>();
    mLogicSync->StartWriteMemory(4096);
    mLogicSync->SetVersion(LevelFile::kVersion);
    for (RefCount* object : shared)
        mLogicSync->AddRefCount(object);
    DataSync_SyncSTLListImplSimple(*mLogicSync, mLogicObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
}

// Creates one ball per angle at the gun's muzzle with the powers already in effect, and gives each
// its own logic copies.
void AIMgr::LaunchBalls(const std::vector<float>& angles, int lookAhead, bool bombArmed,
                        std::vector<RefCount*>& shared)
{
    Gun* gun = &GetGun();
    const float gx = gun->mCenterX;
    const float gy = gun->mCenterY;
    const float radius = std::trunc(gun->mBall.get() ? gun->mBall->mRadius : Ball::mDefRadius);
    const float speed = gun->mFireSpeed;
    const int orangeLeft = static_cast<int>(mRules->GetGoalPegs().size());
    // Index of the middle angle: 3 for seven candidates.
    const size_t centre = angles.size() / 2;

    for (size_t i = 0; i < angles.size(); ++i)
    {
        const float a = angles[i];
        auto* ball = new AIBall();
        // Holds a reference from the start, so the ball can also be kept as mCenterBall after
        // AddBall has taken its own.
        SmartPtr<AIBall> hold(ball);
        ball->mAngle = a;
        ball->mOrangeLeft = orangeLeft;
        if (mHasLightning)
            ball->SetElectrified(true, 0);
        if (mHasFireball)
            ball->SetFireball(true);
        if (bombArmed)
            ball->mBombFrame = 0;
        // The muzzle position for angle zero; RotateXY then turns it about the gun's centre to the
        // candidate angle.
        float x = gx + gun->mBaseOffset + gun->mMuzzleGap + radius + static_cast<float>(GUN_BALL_PADDING);
        float y = gy + 1;
        RotateXY(x, y, gx, gy, a);
        ball->SetAbsPos(x, y);
        // The sine is negated because y grows downwards: at 270 degrees the velocity is (0,
        // +speed).
        ball->SetVelocity(speed * std::cos(a), -(speed * std::sin(a)));
        AddBall(ball);
        if (mMode != MODE_OPPONENT && i == centre)
            mCenterBall = hold;

        if (!mLogicSync)
            continue;
        ball->SyncObjects(*mLogicSync, shared);
        for (const SmartPtr<PhysObj>& copy : ball->mLogicObjects)
            if (copy->mMoving && lookAhead > 0)
                copy->SetMoveUpdateCnt(copy->mMoveUpdateCnt + lookAhead);
    }
}

// A ball must be in all three places: mBalls for its result, mObjects to be updated and the world
// to collide. Multiball also comes here during a search, after the frame's loops over these lists
// have ended.
void AIMgr::AddBall(AIBall* ball)
{
    mBalls.emplace_back(ball);
    mObjects.emplace_back(ball);
    mCollisionMgr->AddObj(ball);
}

void AIMgr::UpdateFreeBallRadius(int frames)
{
    // The radius moves one unit on odd frames. A single frame gives 1 step at frame 7 and 0 at
    // frame 8; five frames from 7 give 2 + 1 = 3, for frames 7, 9 and 11.
    const int steps = frames / 2 + (mFreeBallFrame % 2 != 0 ? 1 : 0);
    mFreeBallFrame += frames;
    // Leaves before the test at the end, or an even frame would be mistaken for a finished change.
    if (steps <= 0)
        return;
    bool changed = false;
    for (const SmartPtr<PhysObj>& obj : mFreeBallObjects)
    {
        Mover* mover = obj->mMover.get();
        if (!mover || mover->mRadius == mFreeBallRadius)
            continue;
        changed = true;
        if (mover->mRadius < mFreeBallRadius)
            mover->mRadius = std::min(mover->mRadius + steps, mFreeBallRadius);
        else
            mover->mRadius = std::max(mover->mRadius - steps, mFreeBallRadius);
    }
    // With every part at its target, zero switches off further calls for this search.
    if (!changed)
        mFreeBallRadius = 0;
}

// One step of the simulation: objects move, the world sweeps for collisions, ended balls leave,
// and then the contacts are scored. A ball finished by a contact here therefore leaves the world
// in the next frame.
void AIMgr::UpdateOneFrame()
{
    ++mFrame;
    // Raised before use, so frame numbers start at 1 and 0 stays free for an armed bomb without a
    // rating.
    AIBall::mThinkCount = mFrame;
    AIBall::mAIMgr = this;
    if (mFreeBallRadius != 0)
        UpdateFreeBallRadius(1);

    for (const SmartPtr<PhysObj>& obj : mObjects)
        obj->Update();
    mCollisionMgr->Update(true);

    for (const SmartPtr<AIBall>& ball : mBalls)
    {
        if (ball->mDoneState == AIBall::DONE_RUNNING)
        {
            // The sweep did not move this ball, so its motion for the frame is completed here.
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
        }
        else if (ball->mDoneState == AIBall::DONE_FINISHED)
        {
            // Leaves the world but not mBalls, so its rating remains available. DONE_REMOVED makes
            // sure the removal happens once.
            mCollisionMgr->RemoveObj(ball.get());
            ball->mDoneState = AIBall::DONE_REMOVED;
        }
    }

    // A contact may spawn a ball, which never adds to this list.
    std::vector<CollisionInfo> contacts;
    contacts.swap(mCollisionMgr->mCollisions);
    for (const CollisionInfo& contact : contacts)
        NotifyCollision(contact.mBall.get(), contact.mObj.get());
}

void AIMgr::NotifyCollision(PhysObj* ball, PhysObj* obj)
{
    if (auto* simulated = dynamic_cast<AIBall*>(ball))
        simulated->NotifyCollision(obj);
}

bool AIMgr::GetEyePos(VaskVector2& pos)
{
    // Until the search budget is exceeded the caller keeps its own position; pos is left
    // untouched.
    if (!mThinking || mFrame <= mThinkFrames)
        return false;
    pos = mEyePos;
    return true;
}

void AIMgr::Update()
{
    if (!mThinking || !mRules)
        return;
    if (mFrame < mThinkFrames)
    {
        // Capped so that mFrame lands exactly on mThinkFrames, where the aiming phase begins to
        // count.
        const int frames = std::min(mThinkFrames - mFrame, std::max(1, mFramesPerUpdate));
        for (int i = 0; i < frames; ++i)
            UpdateOneFrame();
    }
    else if (!mField.mSlowMoSkip)
        ++mFrame;
    // Search frames still run during a slow-motion skip, but the decision, the eye and the gun
    // wait.
    if (mField.mSlowMoSkip)
        return;

    // A budget reached on a slow-motion skip is decided on the next step.
    if (mFrame >= mThinkFrames && !mDecided)
    {
        mDecided = true;
        Decide();
    }
    if (mFrame > mThinkFrames)
    {
        MoveXToY(mEyePos.x, mEyeTarget.x, 10);
        MoveXToY(mEyePos.y, mEyeTarget.y, 10);
        // The eye leads by 20 steps before the gun starts to turn.
        if (mFrame >= mThinkFrames + 20)
            TurnGun();
    }
    if (mFrame >= mThinkFrames + mAimFrames)
    {
        // Sets the exact target even if the gradual turn has not arrived yet.
        GetGun().SetAngle(mTargetAngle, true);
        mRules->SetGunAngle(mTargetAngle);
        mThinking = false;
        mRules->SetZenShotFlag(false);
        if (!mRules->IsZenShotState())
            mRules->RequestFire();
    }
}

// Turns the gun one step towards the target, quickly at first and slower as it gets close.
void AIMgr::TurnGun()
{
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kTwoPi = 6.2831855f;
    Gun* gun = &GetGun();
    float g = gun->mAngle;
    float t = mTargetAngle;
    if (g == t)
        return;
    // Angles below 90 degrees are raised by a full turn, so the gun goes the short way past zero:
    // from 350 to 10 degrees becomes 350 to 370, a turn of 20 degrees.
    if (t < kHalfPi)
        t += kTwoPi;
    if (g < kHalfPi)
        g += kTwoPi;
    // A tenth of the gap, between 0.02 and 0.4 radians: a gap of 1 gives 0.1. Without the lower
    // bound the gun would creep closer and never arrive.
    const float step = std::clamp(std::fabs(t - g) * 0.1f, 0.02f, 0.4f);
    if (g < t)
    {
        g += step;
        // On reaching or passing the target, takes the target itself, brought back from the raised
        // range.
        if (g >= t)
            g = GetCanonicalAngleRad(t);
    }
    else
    {
        g -= step;
        if (g <= t)
            g = GetCanonicalAngleRad(t);
    }
    gun->SetAngle(g, true);
    mRules->SetGunAngle(g);
}

} // namespace Vask
