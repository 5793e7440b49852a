/*
 * Keeps a ball's position, motion and looped sounds up to date between collision passes. Update
 * first runs the electric effects, then returns early for a hat ball, a fixed ball or one waiting
 * in a hole. For a ball in flight it goes on to gravity, the hat and the speed cap, and leaves a
 * swept rectangle and cleared mMoved and mCollided flags for the collision pass. The setters
 * switch fireball, lightning and hat, and take voices from the FieldEffects board and give them
 * back to it, doing without sound when there is no board.
 */
#include "game/Field/Ball.h"

#include "framework/audio/SoundInstance.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/FieldEffects.h"
#include "game/Field/RirSparks.h"

#include <algorithm>
#include <climits>

namespace Vask
{

float Ball::mDefRadius = 6.0f;

namespace
{

// Counters that run for the life of a ball stop at the top instead of overflowing.
void Count(int& counter)
{
    if (counter < INT_MAX)
        ++counter;
}

} // namespace

Ball::Ball(bool rir)
{
    // The radius has to be set before SetPos, which derives the rectangle from it: radius 6 at (0,
    // 0) spans -6 to 6.
    mBallId = mSortId;
    mShapeType = rir ? SHAPE_RIR_BALL : SHAPE_BALL;
    mFixed = rir;
    mRadius = mDefRadius;
    Ball::SetPos(0, 0);
    Ball::SetVelocity(0, 0);
}

Ball::~Ball()
{
    // The voices are not owned, so they are handed back rather than deleted; the spark effect is
    // owned and is deleted here.
    StopFireballSound();
    StopLightningSound();
    delete mSparkEffect;
}

bool Ball::EditGetSetValHook(const std::string& key, bool set)
{
    // A ball in play has no movement path.
    if (mShapeType == SHAPE_BALL && EditKeyPrefix(key, "mover_"))
        return false;
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "ball_radius")
    {
        EditValSyncNum(mRadius, 2.0f, 200.0f);
        if (set)
            SyncBounds();
        return true;
    }
    return false;
}

void Ball::SetPos(float x, float y)
{
    mX = x;
    mY = y;
    SyncBounds();
}

void Ball::Translate(float dx, float dy)
{
    mX += dx;
    mY += dy;
    PhysObj::Translate(dx, dy);
}

void Ball::SyncBounds()
{
    mLeft = mX - mRadius;
    mRight = mX + mRadius;
    mTop = mY - mRadius;
    mBottom = mY + mRadius;
}

void Ball::SetAbsPos(float x, float y)
{
    SetPos(x, y);
    // Previous and drawn positions jump along, so UpdateSlowMo has no distance to blend across and
    // the ball does not streak over the field.
    mPrevX = mHatX = mDrawX = mX;
    mPrevY = mHatY = mDrawY = mY;
}

void Ball::SetRadius(float r)
{
    mRadius = r;
    SyncBounds();
}

void Ball::AddedToGame()
{
    PhysObj::AddedToGame();
    // SetPos leaves these fields alone, so without this a newly placed ball would be drawn at
    // their initial (0, 0) until its first update.
    mPrevX = mDrawX = mX;
    mPrevY = mDrawY = mY;
}

bool Ball::IsCollidableWith(PhysObj* other)
{
    // A hat ball ignores everything for its first 10 updates, then meets only collidable objects
    // whose rir record is not yet hit.
    if (mIsHat)
    {
        if (mMoveUpdateCnt < 11)
            return false;
        return other->mRirInfo.get() != nullptr && !other->mRirInfo->mHit && other->IsCollidable();
    }
    // A fixed ball meets only balls in play, so two round rirs never collide with each other.
    if (mFixed)
        return other->mShapeType == SHAPE_BALL;
    return IsCollidable() && other->IsCollidable();
}

void Ball::Update()
{
    // Runs before the early returns, so the lightning delay and the sparks go on while the ball
    // waits in a hole.
    UpdateEffects();
    if (mIsHat)
    {
        Count(mMoveUpdateCnt);
        return;
    }
    if (mFixed)
    {
        mPrevX = mX;
        mPrevY = mY;
        PhysObj::Update();
        mMoved = true;
        return;
    }

    PhysObj::Update();
    Count(mRollAge);
    if (mRollStreakTimer != 0 && --mRollStreakTimer == 0)
        mRollStreakCount = 0;

    // Stuck check: a sample every tenth update; moving 2 units from any sample clears the count,
    // creeping between 0.2 and 2 units takes 5 off it at most once a sample.
    Count(mStuckCount);
    if (mStuckCount % 10 == 0)
    {
        // Count 30 stores slot 2 and compares it with slots 0 and 1. From 60 on nothing more is
        // stored, and the position is compared with all five slots. After a reset the slots are
        // refilled from 0 before they are compared, so old samples do no harm.
        const int s = std::clamp(mStuckCount / 10, 1, 6) - 1;
        const VaskVector2 centre(mX, mY);
        if (s < 5)
            mStuckSamples[s] = centre;
        // The flag lets the sample after a deduction pass without another, so a creeping ball's
        // count still grows: 30 drops to 25, reaches 30 again untouched and goes on to 40.
        bool wiggled = mStuckWiggle;
        mStuckWiggle = false;
        for (int j = 0; j < s; ++j)
        {
            const float d2 = (centre - mStuckSamples[j]).MagnitudeSquared();
            if (d2 >= 4.0f)
            {
                mStuckCount = 0;
                break;
            }
            if (d2 >= 0.04f && !wiggled)
            {
                wiggled = mStuckWiggle = true;
                mStuckCount -= 5;
            }
        }
    }

    mPrevX = mX;
    mPrevY = mY;

    // With a delay of 3 the ball stays hidden for two updates; in the third it jumps to the hole
    // and already falls. If no hole is held, it reappears where it was.
    if (mHoleOutDelay > 0)
    {
        mStuckCount = 0;
        if (--mHoleOutDelay != 0)
        {
            mMoved = true;
            return;
        }
        SetActive(true);
        if (mHoleOut.get())
        {
            SetAbsPos(mHoleOut->GetXPos(), mHoleOut->GetYPos());
            mHoleOut = nullptr;
        }
    }

    mVelY += mGravity;

    if (mHasHat)
    {
        // The hat may sink at most 2 units below the ball, then closes a quarter of the gap: from
        // 10 below it goes to 2, then to 1.5.
        if (mHatY > mY + 2)
            mHatY = mY + 2;
        mHatX += (mX - mHatX) / 4;
        mHatY += (mY - mHatY) / 4;
        if (mHatBall.get())
            mHatBall->SetPos(mHatX, mHatY - 21);
    }

    const float speed2 = mVelX * mVelX + mVelY * mVelY;
    // Comparing squares saves the root for slower balls. The cap keeps the direction: (12, 16) has
    // length 20 and becomes (9, 12).
    if (speed2 > kMaxSpeed * kMaxSpeed)
    {
        const VaskVector2 capped = VaskVector2(mVelX, mVelY).Normalize() * kMaxSpeed;
        mVelX = capped.x;
        mVelY = capped.y;
    }

    // The rectangle covers the whole motion of this update, for the broad phase.
    mLeft = mX - mRadius + std::min(mVelX, 0.0f);
    mRight = mX + mRadius + std::max(mVelX, 0.0f);
    mTop = mY - mRadius + std::min(mVelY, 0.0f);
    mBottom = mY + mRadius + std::max(mVelY, 0.0f);

    mDrawX = mX;
    mDrawY = mY;
    mMoved = false;
    mCollided = false;
}

void Ball::UpdateSlowMo(float t)
{
    PhysObj::UpdateSlowMo(t);
    if (mFixed)
        return;
    // t runs from the previous position at 0 to the current one at 1: from 100 to 108, a t of 0.25
    // draws at 102.
    mDrawX = mPrevX * (1 - t) + mX * t;
    mDrawY = mPrevY * (1 - t) + mY * t;
}

void Ball::SetHoleOut(PhysObj* hole, int delay)
{
    if (delay < 1)
    {
        SetAbsPos(hole->GetXPos(), hole->GetYPos());
        return;
    }
    SetActive(false);
    mHoleOutDelay = delay;
    mHoleOut = hole;
}

void Ball::SetFireball(bool on)
{
    mFireball = on;
    if (on)
    {
        SetFireballRadius();
        StartFireballSound();
    }
    else
    {
        StopFireballSound();
        mRadius = mDefRadius;
    }
}

void Ball::SetElectrified(bool on, int soundDelay)
{
    mElectrified = on;
    if (!on)
    {
        StopLightningSound();
        return;
    }
    mLightningSoundDelay = soundDelay;
    // A delay of 0 starts the loop now, 3 starts it in the third UpdateEffects, and a negative one
    // starts nothing.
    if (soundDelay == 0)
        StartLightningSound();
}

void Ball::SetHat(bool on, bool magic)
{
    mHasHat = on;
    FieldEffects* board = FieldEffects::Get();
    if (on && magic && !mHatBall.get())
    {
        Ball* hat = new Ball(false);
        hat->mIsHat = true;
        hat->mFireball = true;
        // DoCollideUpdate lets a hat ball through by mIsHat, although its collidable flag is off.
        hat->mCollidable = false;
        hat->SetRadius(20.0f);
        mHatBall = hat;
        if (board)
            board->AddObj(hat);
    }
    if (!on && mHatBall.get() && board)
    {
        board->RemoveObj(mHatBall.get());
        mHatBall = nullptr;
    }
    // At x 325 the hat starts at 525, at x 326 it starts at 126; Update then eases it onto the
    // ball.
    if (on)
    {
        // The hat flies in from 200 units away.
        mHatX = mX <= 325 ? mX + 200 : mX - 200;
        mHatY = mY - 200;
    }
}

namespace
{

// A looping voice for a real ball, started unless it plays already.
void StartLoop(SoundInstance*& voice, int soundId, bool realBall, bool autoRelease)
{
    FieldEffects* board = FieldEffects::Get();
    if (!board)
        return;
    // The voice is a reference to the ball's own pointer, so a fetched instance is kept and reused
    // by the next start.
    if (!voice && realBall)
        voice = board->GetSoundInstance(soundId);
    if (voice && !voice->IsPlaying())
        voice->Play(true, autoRelease);
}

// Hands the voice to the board's fade list (unless it is saving for the background). Without a
// board the voice stays held.
void StopLoop(SoundInstance*& voice)
{
    FieldEffects* board = FieldEffects::Get();
    if (!voice || !board)
        return;
    if (!board->IsSavingForBackground())
        board->AddFadeSound(voice);
    voice = nullptr;
}

} // namespace

void Ball::StartFireballSound()
{
    // Play(true) auto-releases too.
    StartLoop(mFireballSound, SOUND_FIREBALLLOOP, mRealBall, true);
}

void Ball::StartLightningSound()
{
    StartLoop(mLightningSound, SOUND_LIGHTNING_LOOP, mRealBall, true);
}

void Ball::StopFireballSound()
{
    StopLoop(mFireballSound);
}

void Ball::StopLightningSound()
{
    mLightningSoundDelay = 0;
    StopLoop(mLightningSound);
}

void Ball::UpdateLightningSound()
{
    if (mLightningSoundDelay > 0 && --mLightningSoundDelay == 0)
        StartLightningSound();
}

void Ball::UpdateEffects()
{
    UpdateLightningSound();
    if (mElectrified)
    {
        if (!mSparkEffect)
            mSparkEffect = RirSparks::Create();
        mSparkEffect->Update(true);
    }
    else if (mSparkEffect)
    {
        // When the charge ends, the effect lives on until its last spark is gone. The pointer is
        // then nulled, so that Draw skips it and a new charge creates a fresh one.
        if (mSparkEffect->GetSparkCount() < 1)
        {
            delete mSparkEffect;
            mSparkEffect = nullptr;
        }
        else
            mSparkEffect->Update(false);
    }
}

} // namespace Vask
