/*
 * Holds what field objects have in common and moves them along their paths. Each Update advances
 * mMoveUpdateCnt, lets the Mover compute that step, and hands the result to SetPos and
 * SetVelocity, which are empty here and left to derived classes. The Mover may be shared, so the
 * methods that look at another step without taking it restore its position afterwards. Edits move
 * the path's base point together with the rectangle, so that the two stay in step.
 */
#include "game/Field/PhysObj.h"

#include "framework/graphics/Graphics.h"

namespace Vask
{

float PhysObj::mGravity = PhysObj::mDefaultGravity;
int PhysObj::mSyncType = 0;
bool PhysObj::mFastLoad = false;
bool PhysObj::mLevelEditing = false;
bool PhysObj::mSlowMoPending = false;
int PhysObj::mOutlineMode = 0;
int PhysObj::mEditDragPointMod = 0;
int PhysObj::mCurSortId = 0;
PhysObj::NotifyCollisionFunc PhysObj::mNotifyCollisionFunc = nullptr;
void* PhysObj::mNotifyCollisionData = nullptr;
FieldImages* PhysObj::mImageCache = nullptr;

namespace
{

// Step counters run for the life of a game; they wrap instead of overflowing.
int NextCount(int count)
{
    // Signed overflow is undefined, so the sum is made unsigned: 2147483647 is followed by
    // -2147483648.
    return static_cast<int>(static_cast<unsigned>(count) + 1u);
}

} // namespace

PhysObj::PhysObj()
{
    // Numbers rise in order of creation; InitDefaults leaves this one alone.
    mSortId = ++mCurSortId;
    InitDefaults();
}

PhysObj::~PhysObj()
{
    PhysObj::DeleteImage();
}

// The rectangle, the moving, visible and collidable flags and the step count are not reset here.
// Dropping mMover and mRirInfo gives up only this object's references.
void PhysObj::InitDefaults()
{
    mId.clear();
    mLogic.clear();
    mImageName.clear();
    mBouncy = mRolly = mMaxBounceVel = 0;
    mSolidColor = 0;
    mMoveTimer = mSound = mDeactivateTimer = mFlipperFlags = 0;
    mOutlineColor = 0xFFFFFF;
    mRirInfo = nullptr;
    mMover = nullptr;
    DeleteImage();
    mSubId = 0;
    mImageDX = mImageDY = mImageRot = 0;
    mForeground = mForeground2 = mDrawSort = mDrawFloat = false;
    mDrawShadow = true;
}

int PhysObj::GetTypeFlags()
{
    int flags = TYPE_ANY;
    // A record of type RirType_None counts as no rir here. The fixed and crumble bits further down
    // look only at the record, so they can appear beside TYPE_NOT_RIR.
    flags |= mRirInfo.get() && mRirInfo->mType != RirType_None ? TYPE_RIR : TYPE_NOT_RIR;
    flags |= mShapeType == SHAPE_BALL || mShapeType == SHAPE_RIR_BALL ? TYPE_ROUND : TYPE_NOT_ROUND;
    flags |= GetClass() == 6 ? TYPE_BRICK : TYPE_NOT_BRICK;
    flags |= mCollidable ? TYPE_COLLIDABLE : TYPE_NOT_COLLIDABLE;
    flags |= mBaseObj ? TYPE_BASE_OBJ : TYPE_NOT_BASE_OBJ;
    if (mRirInfo.get() && !mRirInfo->mVariable)
        flags |= TYPE_FIXED_RIR;
    if (mRirInfo.get() && mRirInfo->mCrumble)
        flags |= TYPE_CRUMBLE_RIR;
    if (mSound != 0)
        flags |= TYPE_SOUND;
    if (GetClass() == 9)
        flags |= TYPE_EMITTER;
    return flags;
}

void PhysObj::EditDrawMovement(Graphics* g)
{
    if (mMover.get())
        mMover->DrawMovement(g);
}

void PhysObj::EditDrawOutline(Graphics* g)
{
    g->DrawRect(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mRight - mLeft),
                static_cast<int>(mBottom - mTop));
}

bool PhysObj::EditContains(float x, float y, bool)
{
    return mLeft <= x && x <= mRight && mTop <= y && y <= mBottom;
}

bool PhysObj::EditIntersects(const TRect<int>& rect)
{
    TRect<int> own(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mRight - mLeft),
                   static_cast<int>(mBottom - mTop));
    return rect.Intersects(own);
}

void PhysObj::EditTranslate(float dx, float dy)
{
    if (mMover.get())
        mMover->Translate(dx, dy);
    Translate(dx, dy);
}

void PhysObj::EditSetPos(float x, float y)
{
    if (!mMover.get())
    {
        SetPos(x, y);
        return;
    }
    // With a path, (x, y) is the new base point, not the object's current place. Base 100 and
    // object at 150, set to 120, puts the object at 170.
    const float dx = x - mMover->mOrigX;
    const float dy = y - mMover->mOrigY;
    mMover->Translate(dx, dy);
    Translate(dx, dy);
}

void PhysObj::EditReflect(float x, float y, bool horizontal, bool)
{
    // Moving by twice the distance to the axis mirrors the position only: an object at 100 with
    // the axis at 300 lands at 500. The shape is not flipped.
    if (horizontal)
        EditTranslate(2 * (x - GetXPos()), 0);
    else
        EditTranslate(0, 2 * (y - GetYPos()));
}

void PhysObj::Translate(float dx, float dy)
{
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
}

void PhysObj::Update()
{
    // A negative timer (only a damaged record makes one) never runs.
    if (mDeactivateTimer > 0 && --mDeactivateTimer == 0)
        SetActive(false);

    if (mRirInfo.get())
        mRirInfo->Update(this);

    if (mMover.get())
    {
        // The old position must be read before CalcPos overwrites it, as the velocity is the
        // difference.
        const float ox = mMover->mCurX;
        const float oy = mMover->mCurY;
        if (mMoving)
        {
            mMoveUpdateCnt = NextCount(mMoveUpdateCnt);
            mMover->CalcPos(mMoveUpdateCnt, 0);
        }
        else if (mMover->mParentMover.get())
            mMover->CalcPos(mMoveUpdateCnt, 0); // the base point follows the parent
        const float nx = mMover->mCurX;
        const float ny = mMover->mCurY;
        SetPos(nx, ny);
        SetVelocity(nx - ox, ny - oy);
    }

    // The timer is counted after the movement, so a value of n gives n moving steps, the last one
    // included. At 0 there is no limit.
    if (mMoveTimer > 0 && --mMoveTimer == 0)
        mMoving = false;
}

void PhysObj::UpdateSlowMo(float fraction)
{
    if (!mMover.get() || !mMoving)
        return;
    const float savedX = mMover->mCurX;
    const float savedY = mMover->mCurY;
    // Update has already counted the current step, so the point in between lies after the one
    // before: count 10 with fraction 0.5 means step 9.5. The position is put back below, or the
    // next velocity would be measured from this point.
    mMover->CalcPos(static_cast<int>(static_cast<unsigned>(mMoveUpdateCnt) - 1u), fraction);
    SetPos(mMover->mCurX, mMover->mCurY);
    mMover->mCurX = savedX;
    mMover->mCurY = savedY;
}

void PhysObj::DrawLight(Graphics* g)
{
    if (mRirInfo.get())
        mRirInfo->DrawLight(this, g);
}

VaskVector2 PhysObj::GetCenter()
{
    return VaskVector2((mLeft + mRight) / 2, (mTop + mBottom) / 2);
}

void PhysObj::SetIsRir(bool rir)
{
    if (rir && !mRirInfo.get())
    {
        mRirInfo = new RirInfo();
        // The hook runs after the record has changed and only on a real change, so an override
        // sees the new state.
        RirChangedHook(true);
    }
    else if (!rir && mRirInfo.get())
    {
        mRirInfo = nullptr;
        RirChangedHook(false);
    }
}

void PhysObj::SetRirType(RirType type)
{
    if (!mRirInfo.get())
        return;
    mRirInfo->mType = type;
    RirChangedHook(true);
}

void PhysObj::SyncPosWithMover()
{
    if (!mMover.get())
        return;
    mMover->CalcPos(mMoveUpdateCnt, 0);
    SetPos(mMover->mCurX, mMover->mCurY);
}

void PhysObj::SetMoveUpdateCnt(int count)
{
    mMoveUpdateCnt = count;
    SyncPosWithMover();
}

void PhysObj::SetMovingPercent(float fraction, bool now)
{
    if (!mMover.get())
        return;
    const bool negative = fraction < 0;
    if (negative)
        fraction = -fraction;
    int steps = mMover->GetTimeTillPhase(mMoveUpdateCnt, fraction);
    // With mTime 200, no offset or pauses and count 50, fraction 0.25 gives 0 steps and nothing
    // happens, while -0.25 makes it 200, a full round. Phase 0 has no negative form and cannot be
    // forced this way.
    if (steps < 1 && negative)
        steps += mMover->mTime + mMover->mPause1 + mMover->mPause2;
    if (steps <= 0)
        return;
    // A jump recomputes the position at once through SetMoveUpdateCnt; a run leaves it to Update,
    // which stops when mMoveTimer is used up.
    if (now)
        SetMoveUpdateCnt(
            static_cast<int>(static_cast<unsigned>(mMoveUpdateCnt) + static_cast<unsigned>(steps)));
    else
    {
        mMoving = true;
        mMoveTimer = steps;
    }
}

float PhysObj::GetOrigX()
{
    return mMover.get() ? mMover->mOrigX : GetXPos();
}

float PhysObj::GetOrigY()
{
    return mMover.get() ? mMover->mOrigY : GetYPos();
}

float PhysObj::GetFutureX(int steps)
{
    if (!mMoving || !mMover.get())
        return GetXPos();
    const float savedX = mMover->mCurX;
    const float savedY = mMover->mCurY;
    // CalcPos writes its result into the path itself, so the position is saved before and restored
    // after the look ahead.
    mMover->CalcPos(static_cast<int>(static_cast<unsigned>(mMoveUpdateCnt) + static_cast<unsigned>(steps)),
                    0);
    const float x = mMover->mCurX;
    mMover->mCurX = savedX;
    mMover->mCurY = savedY;
    return x;
}

bool PhysObj::CheckRectCollision(PhysObj* other) const
{
    return CheckRectCollision(other->mLeft, other->mTop, other->mRight, other->mBottom);
}

bool PhysObj::CheckRectCollision(float left, float top, float right, float bottom) const
{
    return mLeft <= right && mRight >= left && mTop <= bottom && mBottom >= top;
}

} // namespace Vask
