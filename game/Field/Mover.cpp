/*
 * Turns a step count into a place and an angle on a path. CalcPos first shifts the base point by
 * the parent's movement, takes the share of the cycle done from GetMovePos, evaluates the curve
 * chosen by mType, and last turns the offset from the base. The results stay in mCurX, mCurY and
 * mAngle, which all holders of the path share, so code that computes another step for a moment has
 * to put the position back. The parent is not computed here: a follower sees the position its
 * parent had when last computed. GetTimeTillPhase works the pause arithmetic the other way, from a
 * fraction to a number of steps.
 */
#include "game/Field/Mover.h"

#include "TarnLib/DataSync.h"
#include "framework/graphics/Graphics.h"
#include "game/Field/FieldAngles.h"
#include "game/Field/RecordRanges.h"

#include <cmath>
#include <cstdint>

namespace Vask
{

namespace
{

using FieldAngles::kHalfPi;
using FieldAngles::kPi;
using FieldAngles::kTwoPi;
// Parent chains longer than this are treated as loops.
constexpr int kMaxParentChain = 10000;

// Float to integer, truncated toward zero; saturates instead of overflowing, NaN gives 0.
int64_t Trunc64(double value)
{
    // NaN compares false with every bound below and would reach the cast, so it is sorted out
    // first.
    if (std::isnan(value))
        return 0;
    // A cast of a double outside the int64_t range is undefined. INT64_MAX has no exact double, so
    // the bound is 9.0e18, a little under 2^63 (about 9.22e18).
    if (value >= 9.0e18)
        return INT64_MAX;
    if (value <= -9.0e18)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

// The path's modulo: a for a >= 0; for a < 0, b minus the remainder of -a (a whole cycle, b,
// when a is a negative multiple of b).
int64_t Wrap(int64_t a, int64_t b)
{
    if (a >= 0)
        return a % b;
    return b - ((-a) % b);
}

} // namespace

Mover::Mover()
{
    InitDefaults();
}

Mover::~Mover() = default;

// SyncState calls this before reading, since a record leaves out values that are zero; without the
// reset, a reused path would keep its old ones. Clearing mParentMover also gives up the reference
// to the parent.
void Mover::InitDefaults()
{
    mType = 0;
    mOffset = 0;
    mRadius = 0;
    mTime = 200;
    mPhase = 0;
    mMoveRotation = 0;
    mRadius2 = 0;
    mPause1 = 0;
    mPhase1 = 0;
    mPause2 = 0;
    mPhase2 = 0;
    mMaxAngle = 0;
    mPostDelayPhase = 0;
    mRotation = 0;
    mParentMover = nullptr;
    mParentLastX = mParentLastY = 0;
    mCurX = mCurY = 0;
    mOrigX = mOrigY = 0;
    mAngle = 0;
}

void Mover::SetPos(float x, float y)
{
    // Moving by the difference keeps the object's offset from the base point: base 100, current
    // 130, SetPos to 120 gives current 150.
    Translate(x - mOrigX, y - mOrigY);
}

void Mover::Translate(float dx, float dy)
{
    mOrigX += dx;
    mOrigY += dy;
    mCurX += dx;
    mCurY += dy;
}

float Mover::GetMovePos(int cnt) const
{
    const int64_t period = mTime;
    if (period < 1)
        return 0;
    // The sum is made in 64 bits, as cnt may stand near the end of the int range.
    const int64_t t = static_cast<int64_t>(cnt) + mOffset;
    float f = static_cast<float>(t) + mPhase * static_cast<float>(period);
    // mPause1 switches both pauses on; with mPause1 at 0, mPause2 has no effect.
    if (mPause1 >= 1)
    {
        const int64_t total = period + mPause1 + mPause2;
        if (total > 0)
        {
            // The cycle with pauses has five parts, bounded by a, b, c and d: run, first pause,
            // run, second pause, run. With mTime 200, mPhase1 25, mPause1 50, mPhase2 75 and
            // mPause2 30, total is 280 and the bounds are 50, 100, 200 and 230. Then m = 70 rests
            // at u = 50, m = 150 gives 100, m = 210 rests at 150 and m = 250 gives 170.
            const int64_t a = period * mPhase1 / 100;
            const int64_t b = a + mPause1;
            const int64_t c = b + period * (static_cast<int64_t>(mPhase2) - mPhase1) / 100;
            const int64_t d = c + mPause2;
            // mPostDelayPhase shifts the cycle with its pauses, so it changes when the object
            // rests but not where.
            const int64_t m = (t + Trunc64(mPostDelayPhase * static_cast<float>(total))) % total;
            int64_t u = m;
            if (m <= a)
                u = m;
            else if (m <= b)
                u = a;
            else if (m <= c)
                u = m - mPause1;
            else if (m <= d)
                u = c - mPause1;
            else
                u = m - mPause1 - mPause2;
            // mPhase is added after the pauses are taken out, so it moves the resting places along
            // the path: a pause at 25 percent with mPhase 0.25 rests at fraction 0.5.
            f = static_cast<float>(u) + mPhase * static_cast<float>(period);
        }
    }
    // The remainder keeps the sign of f, so a negative count gives a fraction between -1 and 0.
    // The periodic curves accept that.
    return static_cast<float>(Trunc64(f) % period) / static_cast<float>(period);
}

void Mover::CalcPos(int cnt, float subStep)
{
    if (mParentMover.get())
    {
        // Only the parent's movement since the last call is added. Storing its position afterwards
        // makes a second call in the same step add nothing.
        Translate(mParentMover->mCurX - mParentLastX, mParentMover->mCurY - mParentLastY);
        mParentLastX = mParentMover->mCurX;
        mParentLastY = mParentMover->mCurY;
    }

    const int kind = mType < 0 ? -mType : mType;
    // Type 10 and unknown types stand still at the base point.
    if (mType == 0 || mTime < 1 || kind == 10 || kind > 15)
    {
        mCurX = mOrigX;
        mCurY = mOrigY;
        mAngle = mRotation;
        return;
    }

    const float dir = mType < 0 ? -1.0f : 1.0f;
    // subStep is added after the cycle has been wrapped, so p can reach 1 and the curves must cope
    // with that.
    const float p = GetMovePos(cnt) + subStep / static_cast<float>(mTime);
    const float rx = static_cast<float>(mRadius);
    // Without a second radius the first serves both axes, which makes the ellipses circles.
    const float ry = static_cast<float>(mRadius2 != 0 ? mRadius2 : mRadius);
    const float a = kTwoPi * p * dir;
    const float x0 = mOrigX;
    const float y0 = mOrigY;
    // The widest angle for the arcs and swings; 0 stands for half a turn.
    const float m = mMaxAngle != 0 ? mMaxAngle : kPi;

    auto tangent = [&](float theta)
    {
        if (mRadius == 0 || mRadius2 == 0)
            return theta + mRotation;
        // On an ellipse the direction of travel is not square to the radius. It comes from the
        // derivative of the curve, which is cosine and sine a quarter turn ahead, each scaled by
        // its own radius.
        return std::atan2(ry * std::sin(theta + kHalfPi), rx * std::cos(theta + kHalfPi)) + mRotation;
    };

    switch (kind)
    {
    case 1:
        mCurX = x0;
        mCurY = y0 - ry * std::sin(a);
        mAngle = mRotation;
        break;
    case 2:
        mCurX = x0 + rx * std::cos(a);
        mCurY = y0;
        mAngle = mRotation;
        break;
    case 3:
        mCurX = x0 + rx * std::cos(a);
        mCurY = y0 - ry * std::sin(a);
        mAngle = mRotation;
        break;
    case 4:
        mCurX = x0 + rx * std::cos(a);
        mCurY = y0 - ry * std::sin(2 * a) / 2;
        mAngle = mRotation;
        break;
    case 5:
        mCurX = x0 + rx * std::sin(2 * a);
        mCurY = y0 - ry * std::sin(a);
        mAngle = mRotation;
        break;
    case 6:
    case 7:
    {
        // The shifted sine eases the angle from 0 to m and back within one cycle: p = 0 gives 0,
        // 0.25 gives m / 2, 0.5 gives m, and 1 gives 0 again. Type 6 measures it from the right
        // end of the ellipse, type 7 from the top.
        const float b = m * (std::sin(kTwoPi * p - kHalfPi) + 1) / 2;
        if (kind == 6)
        {
            mCurX = x0 + rx * std::cos(b);
            mCurY = y0 - ry * std::sin(b);
        }
        else
        {
            mCurX = x0 + rx * std::sin(b);
            mCurY = y0 - ry * std::cos(b);
        }
        mAngle = mRotation;
        break;
    }
    case 8:
        mCurX = x0;
        mCurY = y0;
        // A set mMaxAngle is a fixed turn; at 0 the object spins once per cycle.
        mAngle = mMaxAngle == 0 ? a + mRotation : mMaxAngle * dir + mRotation;
        break;
    case 9:
        mCurX = x0;
        mCurY = y0;
        // mMoveRotation is the middle of the swing here. The turn after the switch changes nothing
        // for this type, as the object is at the base point.
        mAngle = (m * std::sin(kTwoPi * p) + mMoveRotation) * dir + mRotation;
        break;
    case 11:
    case 12:
    {
        // Dropping the whole part makes the slide jump back to the base point when p reaches 1.
        const float q = p - std::trunc(p);
        if (kind == 11)
        {
            mCurX = x0;
            mCurY = y0 - ry * q * dir;
        }
        else
        {
            mCurX = x0 + rx * q * dir;
            mCurY = y0;
        }
        mAngle = mRotation;
        break;
    }
    case 13:
        mCurX = x0 + rx * std::cos(a);
        mCurY = y0 - ry * std::sin(a);
        mAngle = tangent(a);
        break;
    case 14:
    {
        // mPhase picks the middle of the swing on the ellipse, so it is taken out of the time
        // again before the sine. With mPhase 0.25, mMaxAngle a quarter turn and no mMoveRotation,
        // the object swings about the top, between the right and left ends.
        const float c =
            mPhase * kTwoPi * dir + (m * std::sin((GetMovePos(cnt) - mPhase) * kTwoPi) + mMoveRotation) * dir;
        mCurX = x0 + rx * std::cos(c);
        mCurY = y0 - ry * std::sin(c);
        mAngle = tangent(c);
        break;
    }
    case 15:
        // The angle of the lobed curve is left as it was.
        mCurX = x0 + 0.8f * rx * std::cos(4 * a) + 0.2f * rx * std::cos(3 * a);
        mCurY = y0 - 0.8f * ry * std::sin(3 * a) - 0.17725f * ry * std::sin(4 * a);
        break;
    }

    // Turns the offset, not mAngle, about the base point. With y pointing down, a positive angle
    // goes counter-clockwise on the screen: a quarter turn takes (10, 0) to (0, -10).
    if (mMoveRotation != 0)
    {
        const float dx = mCurX - x0;
        const float dy = mCurY - y0;
        const float c = std::cos(mMoveRotation);
        const float s = std::sin(mMoveRotation);
        mCurX = x0 + dx * c + dy * s;
        mCurY = y0 + dy * c - dx * s;
    }
}

// Wrap decides what a hit means. With mTime 200, no offset and no pauses, fraction 0.25 is step
// 50: from cnt 150 it is 100 steps away, from cnt 50 it is 0, but from cnt 250 it is a whole cycle
// of 200. Callers must expect both 0 and a full cycle when the object already stands there.
int Mover::GetTimeTillPhase(int cnt, float fraction) const
{
    const int64_t start = static_cast<int64_t>(cnt) + mOffset;
    if (mPause1 < 1)
    {
        if (mTime <= 0)
            return 0;
        return static_cast<int>(Wrap(Trunc64(fraction * static_cast<float>(mTime)) - start, mTime));
    }
    const int64_t total = static_cast<int64_t>(mTime) + mPause1 + mPause2;
    if (mTime <= 0 || total <= 0)
        return 0;
    int64_t s = Trunc64(fraction * static_cast<float>(mTime));
    // A pause counts only when the target lies beyond it, so a target right at a pause gives the
    // step of arrival, not of departure.
    if (fraction * 100 > static_cast<float>(mPhase1))
        s += mPause1;
    if (fraction * 100 > static_cast<float>(mPhase2))
        s += mPause2;
    return static_cast<int>(Wrap(s - start, total));
}

void Mover::DrawMovement(Graphics* g)
{
    if (mType <= 0 || mTime <= 0)
        return;
    const float savedX = mCurX;
    const float savedY = mCurY;
    const int savedPause1 = mPause1;
    // The pauses are off while sampling; otherwise several of the ten evenly spaced counts could
    // fall on one resting place and leave gaps elsewhere.
    mPause1 = 0;
    int xs[10];
    int ys[10];
    for (int i = 0; i < 10; ++i)
    {
        CalcPos(i * mTime / 10, 0);
        xs[i] = static_cast<int>(mCurX);
        ys[i] = static_cast<int>(mCurY);
    }
    for (int i = 0; i < 10; ++i)
        g->DrawLine(xs[i], ys[i], xs[(i + 1) % 10], ys[(i + 1) % 10]);
    mPause1 = savedPause1;
    mCurX = savedX;
    mCurY = savedY;
}

// One routine both reads and writes, so the order of the calls is the record's format. When
// writing, the flags below come from the members; when reading, they start from the defaults and
// take their values from the stream.
void Mover::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        InitDefaults();

    sync.SyncSByte(mType);
    sync.SyncFloat(mOrigX, RecordRange::kPlace);
    sync.SyncFloat(mOrigY, RecordRange::kPlace);
    sync.SyncShort(mTime);

    bool hasOffset = mOffset != 0;
    bool hasRadius = mRadius != 0;
    bool hasPhase = mPhase != 0;
    bool hasMoveRotation = mMoveRotation != 0;
    bool hasRadius2 = mRadius2 != 0;
    bool hasPause1 = mPause1 != 0;
    bool hasPause2 = mPause2 != 0;
    bool hasPhase1 = mPhase1 != 0;
    bool hasPhase2 = mPhase2 != 0;
    bool hasPostDelayPhase = mPostDelayPhase != 0;
    bool hasMaxAngle = mMaxAngle != 0;
    bool hasAngle = mAngle != 0;
    bool hasParent = mParentMover.get() != nullptr;
    bool hasPos = mCurX != mOrigX || mCurY != mOrigY;
    bool hasRotation = mRotation != 0;

    for (bool* bit : {&hasOffset, &hasRadius, &hasPhase, &hasMoveRotation, &hasRadius2, &hasPause1,
                      &hasPause2, &hasPhase1})
        sync.SyncBoolBit(*bit);
    sync.EndBit();
    for (bool* bit :
         {&hasPhase2, &hasPostDelayPhase, &hasMaxAngle, &hasAngle, &hasParent, &hasPos, &hasRotation})
        sync.SyncBoolBit(*bit);
    // The values follow in nearly the order of their bits, but mRotation, whose bit is last, goes
    // before the parent and the position.
    sync.EndBit();

    if (hasOffset)
        sync.SyncSShort(mOffset);
    if (hasRadius)
        sync.SyncSShort(mRadius);
    if (hasPhase)
        sync.SyncFloat(mPhase, RecordRange::kAngle);
    if (hasMoveRotation)
        sync.SyncFloat(mMoveRotation, RecordRange::kAngle);
    if (hasRadius2)
        sync.SyncSShort(mRadius2);
    if (hasPause1)
        sync.SyncShort(mPause1);
    if (hasPause2)
        sync.SyncShort(mPause2);
    if (hasPhase1)
        sync.SyncSByte(mPhase1);
    if (hasPhase2)
        sync.SyncSByte(mPhase2);
    if (hasPostDelayPhase)
        sync.SyncFloat(mPostDelayPhase, RecordRange::kAngle);
    if (hasMaxAngle)
        sync.SyncFloat(mMaxAngle, RecordRange::kAngle);
    if (hasAngle)
        sync.SyncFloat(mAngle, RecordRange::kAngle);
    if (hasRotation)
        sync.SyncFloat(mRotation, RecordRange::kAngle);
    if (hasParent)
    {
        sync.SyncFloat(mParentLastX, RecordRange::kPlace);
        sync.SyncFloat(mParentLastY, RecordRange::kPlace);
        DataSync_SyncSmartPtr<Mover>(sync, mParentMover);
        if (reading)
        {
            // A parent chain that comes back to this path would hold itself alive and follow
            // itself; a damaged stream is refused.
            int depth = 0;
            for (Mover* p = mParentMover.get(); p != nullptr; p = p->mParentMover.get())
            {
                // A loop through this path is met directly. One further up that bypasses it would
                // never be, so the count ends that walk.
                if (p == this || ++depth > kMaxParentChain)
                {
                    mParentMover = nullptr;
                    throw DataReaderException(L"Movement path: its parent chain loops back to itself");
                }
            }
        }
    }
    if (hasPos)
    {
        sync.SyncFloat(mCurX, RecordRange::kPlace);
        sync.SyncFloat(mCurY, RecordRange::kPlace);
    }
    else if (reading)
    {
        // The position is left out only when it equals the base point, so it is restored from
        // there.
        mCurX = mOrigX;
        mCurY = mOrigY;
    }
}

// The base class gets the key first, so a key it handles never reaches the names below. False
// tells the caller that the key is unknown here.
bool Mover::EditGetSetValHook(const std::string& key, bool set)
{
    if (EditValObj::EditGetSetValHook(key, set))
        return true;
    if (key == "mover_type")
        return EditValSyncNum(mType);
    if (key == "mover_radius")
        return EditValSyncNum(mRadius);
    if (key == "mover_time")
        return EditValSyncNum(mTime, 20, 65000);
    if (key == "mover_radius2")
        return EditValSyncNum(mRadius2);
    if (key == "mover_offset")
        return EditValSyncNum(mOffset);
    if (key == "mover_pause1")
        return EditValSyncNum(mPause1);
    if (key == "mover_phase1")
        return EditValSyncNum(mPhase1);
    if (key == "mover_pause2")
        return EditValSyncNum(mPause2);
    if (key == "mover_phase2")
        return EditValSyncNum(mPhase2);
    if (key == "mover_phase")
    {
        if (!set)
        {
            SetEditValNum(mPhase * 100.0);
            return true;
        }
        // Wrapped into (0, 100]: a negative whole cycle is a whole cycle, not 0.
        double value = GetEditValNum();
        // The editor shows percent. 150 becomes 50, -30 becomes 70, and -100 becomes 100, while
        // 100 itself becomes 0.
        double wrapped = value >= 0 ? std::fmod(value, 100.0) : 100.0 - std::fmod(-value, 100.0);
        // fmod of an infinite value is NaN too, so this catches both kinds of entry.
        if (std::isnan(wrapped))
            wrapped = 0;
        mPhase = static_cast<float>(wrapped / 100.0);
        return true;
    }
    if (key == "mover_postdelayphase")
    {
        if (!set)
        {
            SetEditValNum(mPostDelayPhase * 100.0);
            return true;
        }
        double value = GetEditValNum() / 100.0;
        // NaN would pass through the clamp below, since both of its comparisons are false.
        if (std::isnan(value))
            value = 0;
        mPostDelayPhase = static_cast<float>(value < -1 ? -1 : value > 1 ? 1 : value);
        return true;
    }
    if (key == "mover_moverotation")
        return EditValSyncDegrees(mMoveRotation);
    if (key == "mover_maxangle")
        return EditValSyncDegrees(mMaxAngle);
    if (key == "mover_rotation")
        return EditValSyncDegrees(mRotation);
    return false;
}

} // namespace Vask
