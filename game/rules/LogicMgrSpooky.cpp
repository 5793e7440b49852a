// The spooky ball: a ball that falls out at the bottom comes back in at the top, once for each
// SpookyBall turn. Before it reappears, short trial drops from the top run through the one-ball
// simulation and the ball takes the velocity of the trial that touched the most unhit pegs.

#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vask
{

namespace
{

// Only the launch velocity taken from the falling ball is capped at this; the sideways offset of a
// trial is added afterwards.
constexpr float kMaxWrapSpeed = 3.0f;
constexpr float kWrapY = 10.0f;
constexpr int kTrials = 9;
constexpr int kFirstTrialSteps = 400;
constexpr int kTrialSteps = 350;
constexpr float kTrialExit = 20;

// The pegs the current trial has touched, each counted once.
std::vector<RirInfo*> mSpookyIgnoreList;
int mSpookyCollisions = 0;

} // namespace

// Serves as the contact hook while DoWrapAround runs its trials. The hook is installed with null
// data, so the tally lives in the file's own variables, which must be cleared before each trial.
void LogicMgr::NotifySpookyCollision(PhysObj* ball, PhysObj* other, void* /*data*/)
{
    if (ball == nullptr || other == nullptr)
        return;
    const int kind = other->GetClass();
    if (kind != 5 && kind != 6)
        return;
    RirInfo* info = other->mRirInfo.get();
    // Pegs already hit in the real shot earn nothing, and a peg the trial bounces off twice counts
    // once.
    if (info == nullptr || info->mHit ||
        std::find(mSpookyIgnoreList.begin(), mSpookyIgnoreList.end(), info) != mSpookyIgnoreList.end())
        return;
    mSpookyIgnoreList.push_back(info);
    ++mSpookyCollisions;
}

void LogicMgr::UpdateWrapAroundBall()
{
    const float bottom = static_cast<float>(mContext.mFieldRect.mHeight);
    // Iterates over a copy that holds its own references, because DoWrapAround raises events and
    // may start other rules while the loop is running.
    const std::vector<SmartPtr<Ball>> balls(mField.mBalls.begin(), mField.mBalls.end());
    for (const SmartPtr<Ball>& ball : balls)
        if (ball->mWrapAround && ball->mY - ball->mRadius > bottom)
            DoWrapAround(ball.get());
}

void LogicMgr::DoWrapAround(Ball* ball)
{
    const int p = mCurPlayer;
    // A reference, so the decrement below spends the player's stored turn. The sound is chosen
    // first, while the count and mWrapped still describe the state before this wrap.
    int& turns = mPowerupTurns[POWERUP_SPOOKYBALL][p];
    int sound = SOUND_SPOOKYBALL2;
    if (ball->mWrapped)
        sound = SOUND_SPOOKYBALL4;
    else if (turns == 2)
        sound = SOUND_SPOOKYBALL3;
    Raise(SoundCue{.mId = sound, .mRepeatGap = 1});

    ball->mWrapped = true;
    // With 2 turns the first wrap leaves 1 and the ball may wrap again; the second leaves 0, which
    // ends wrapping and activates the free ball cover. The reset to 0 keeps the count from staying
    // negative.
    if (--turns <= 0)
    {
        turns = 0;
        ball->mWrapAround = false;
        const TrophyInfo* trophy = CurTrophy();
        ActivateFreeBallCover(trophy != nullptr && trophy->mFreeballCovered);
    }

    const float x0 = ball->mX, y0 = ball->mY;
    const float speed = std::sqrt(ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY);
    // Scaling both parts keeps the direction: (3, 4) has speed 5 and becomes (1.8, 2.4). Division
    // by zero cannot occur, since the speed is above the cap here.
    if (speed > kMaxWrapSpeed)
        ball->SetVelocity(ball->mVelX * kMaxWrapSpeed / speed, ball->mVelY * kMaxWrapSpeed / speed);

    // The trials change the contact hook and the peg skipping: both are put back afterwards.
    CollisionMgr& collisions = *mField.mCollisionMgr;
    const PhysObj::NotifyCollisionFunc savedFunc = PhysObj::mNotifyCollisionFunc;
    void* const savedData = PhysObj::mNotifyCollisionData;
    const bool savedSkip = collisions.mOneBallIgnorePegs;
    const float exitY = static_cast<float>(mContext.mFieldRect.mHeight) + kTrialExit;

    int best = 0;
    for (int i = 0; i < kTrials; ++i)
    {
        mSpookyCollisions = 0;
        mSpookyIgnoreList.clear();
        SmartPtr<Ball> trial = new Ball(false);
        trial->SetPos(ball->mX, kWrapY);
        trial->SetRadius(ball->mRadius);
        // Read anew for each trial: once a trial has won, the ball carries its velocity, and later
        // trials vary around that instead of the original one.
        float vx = ball->mVelX;
        const float vy = ball->mVelY;
        // The first trial tests the unchanged velocity. The others shift it sideways: a remainder
        // of 0 adds 1.0, 1999 adds -0.999.
        if (i > 0)
            vx += 1.0f - static_cast<float>(Rand() % 2000) / 1000.0f;
        trial->SetVelocity(vx, vy);
        trial->mRealBall = false;

        collisions.mOneBallIgnorePegs = ball->mFireball;
        PhysObj::mNotifyCollisionFunc = &LogicMgr::NotifySpookyCollision;
        PhysObj::mNotifyCollisionData = nullptr;
        collisions.BeginUpdateOneBall(trial.get());
        const int steps = i == 0 ? kFirstTrialSteps : kTrialSteps;
        for (int step = 0; step < steps; ++step)
        {
            trial->Update();
            collisions.UpdateOneBall(trial.get(), nullptr);
            if (trial->mY > exitY)
                break;
        }
        // Strictly more is needed, so a tie keeps the earlier trial, and if no trial touches a peg
        // the ball keeps its capped velocity.
        if (mSpookyCollisions > best)
        {
            ball->SetVelocity(vx, vy);
            best = mSpookyCollisions;
        }
    }
    // Drops the raw peg pointers, which could otherwise outlive their pegs between wraps.
    mSpookyIgnoreList.clear();
    PhysObj::mNotifyCollisionFunc = savedFunc;
    PhysObj::mNotifyCollisionData = savedData;
    collisions.mOneBallIgnorePegs = savedSkip;

    ball->SetAbsPos(ball->mX, kWrapY);
    ball->mFreeBallFirstUpdate = 0;
    ball->mFreeBallCount = 0;
    // Carries the new position and the one saved before the move.
    Raise(RulesEvents::SpookyWrap{ball->mX, kWrapY, x0, y0});
    Raise(RulesEvents::ZoomEnded{});
}

} // namespace Vask
