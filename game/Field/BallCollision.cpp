/*
 * Sweeps a moving ball through one update and works out its bounces. DoCollideUpdate finds the
 * nearest contact among the candidates, moves the ball there, changes its velocity and repeats
 * with the time left, until nothing is hit or kMaxContacts rounds are used. Round rirs are
 * answered by DoBallRirCollision, lines and polygons by DoLineCollision. Two balls in play are not
 * swept: CheckBallCollision tests their overlap and DoBallCollision picks the response. Contacts
 * that get a response are passed to the collision callback, if one is set.
 */
#include "game/Field/Ball.h"

#include "game/Field/Line.h"
#include "game/Field/Poly.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// Taken off the combined radii so that bare contact is no overlap: two radii of 6 reach 11.99, and
// centres 12 apart stay clear.
constexpr float kShrink = 0.01f;
constexpr float kRirMass = 999999995904.0f; // 1e12 as a float
constexpr float kNearVertical = 0.99f;
constexpr float kWallImpactFactor = 5.0f;

// Zero stands for "not set", so an object cannot ask for a bounce or slide limit of exactly 0.
float Or(float value, float fallback)
{
    return value != 0 ? value : fallback;
}

} // namespace

void Ball::Report(PhysObj* other)
{
    if (mNotifyCollisionFunc)
        mNotifyCollisionFunc(this, other, mNotifyCollisionData);
}

bool Ball::DoCollideUpdate(std::vector<PhysObj*>& candidates, VaskVector2* hitPos)
{
    // A hat ball gets through although it is not collidable; a fixed ball never moves here.
    if (mFixed || (!IsCollidable() && !mIsHat))
        return false;
    mMoved = true;
    bool result = false;
    // t is both the time limit given to the checks and the time of the nearest hit so far, so a
    // later candidate wins only by being met sooner.
    float t = 1;
    float remaining = 1;
    Line::mAllowKissCollision = true;

    for (int iteration = 0; iteration < kMaxContacts; ++iteration)
    {
        const VaskVector2 p(mX, mY);
        VaskVector2 v(mVelX, mVelY);
        PhysObj* hit = nullptr;
        VaskVector2 pos, normal, edgeVel, spinVel;
        for (PhysObj* obj : candidates)
        {
            switch (obj->mShapeType)
            {
            case SHAPE_LINE:
                if (static_cast<Line*>(obj)->CheckCollision(p, v, mRadius, t, pos, normal, edgeVel, true))
                {
                    // A line reports no spin, so a value left by a polygon checked earlier has to
                    // be cleared.
                    spinVel = VaskVector2();
                    hit = obj;
                }
                break;
            case SHAPE_POLY:
                if (static_cast<Poly*>(obj)->CheckCollision(p, v, mRadius, t, pos, normal, edgeVel, spinVel))
                    hit = obj;
                break;
            case SHAPE_RIR_BALL:
                if (static_cast<Ball*>(obj)->CheckCollision(p, v, mRadius, t, pos))
                    hit = obj;
                break;
            default:
                break;
            }
        }

        if (hit == nullptr)
        {
            // The centre alone: the rectangle waits for the next update.
            mX += mVelX * remaining;
            mY += mVelY * remaining;
            break;
        }

        if (mFireball && hit->mRirInfo.get())
        {
            Report(hit);
            auto it = std::find(candidates.begin(), candidates.end(), hit);
            if (it != candidates.end())
                candidates.erase(it);
            continue;
        }

        mCollided = mHasBounced = true;
        result = true;
        // The caller learns only of a contact answered in the first round; otherwise hitPos keeps
        // its old value.
        if (iteration == 0 && hitPos)
            *hitPos = pos;
        if (hit->mShapeType == SHAPE_RIR_BALL)
        {
            SetPos(pos.x, pos.y);
            DoBallRirCollision(static_cast<Ball*>(hit));
        }
        else
            DoLineCollision(v, hit, normal, pos, edgeVel, spinVel);
        mDrawX = mX;
        mDrawY = mY;
        // A hit at 0.3 leaves 0.7 of the update, which the next round sweeps with the new
        // velocity. If all rounds end in hits, the ball stays at its last contact.
        remaining -= t;
        t = remaining;
    }
    return result;
}

bool Ball::CheckCollision(const VaskVector2& p, const VaskVector2& v, float r, float& t, VaskVector2& hitPos)
{
    const VaskVector2 centre(mX, mY);
    const float reach = r + (mRadius - kShrink);
    const VaskVector2 d = p - centre;
    // An overlap counts as a hit at time 0 in whatever direction the ball moves, so a resting ball
    // is caught too.
    if (d.MagnitudeSquared() < reach * reach)
    {
        t = 0;
        hitPos = p;
        return true;
    }
    const float a = v.Dot(v);
    // A ball at rest meets nothing it does not already overlap.
    if (a == 0)
        return false;
    // Solves |d + v*s| = reach for s. Coming from 20 units away at speed 10 with reach 11.99, the
    // ball hits at s = 0.801.
    const float b = 2 * d.Dot(v);
    const float c = p.Dot(p) + centre.Dot(centre) - 2 * p.Dot(centre) - reach * reach;
    const float disc = b * b - 4 * a * c;
    if (disc < 0)
        return false;
    const float root = std::sqrt(disc);
    float s = (-b - root) / (2 * a);
    if (s < 0)
        s = (-b + root) / (2 * a);
    // From outside both roots share a sign, so a ball moving away fails here with two negative
    // times. A hit no earlier than t loses to the one already found.
    if (s < 0 || s >= t)
        return false;
    t = s;
    hitPos = p + v * s;
    return true;
}

bool Ball::CheckCollision(PhysObj* obj, float maxTime, float margin)
{
    const VaskVector2 p(mX, mY);
    const VaskVector2 v(mVelX, mVelY);
    const float r = mRadius + margin;
    // The check overwrites its time limit, so it gets a local copy.
    float t = maxTime;
    VaskVector2 pos, normal, edgeVel, spinVel;
    if (obj->mShapeType == SHAPE_POLY)
        return static_cast<Poly*>(obj)->CheckCollision(p, v, r, t, pos, normal, edgeVel, spinVel);
    if (obj->mShapeType == SHAPE_RIR_BALL)
        return static_cast<Ball*>(obj)->CheckCollision(p, v, r, t, pos);
    return false;
}

bool Ball::CheckBallCollision(Ball* other)
{
    const float reach = mRadius + other->mRadius - kShrink;
    if ((VaskVector2(other->mX, other->mY) - VaskVector2(mX, mY)).MagnitudeSquared() > reach * reach)
        return false;
    DoBallCollision(other);
    return true;
}

void Ball::DoBallCollision(Ball* other)
{
    // The roles are swapped when this ball is the fixed one, so the moving ball always gets the
    // bounce. Two fixed balls do nothing.
    if (!mFixed && !other->mFixed)
        DoBallBallCollision(other);
    else if (other->mFixed && !mFixed)
        DoBallRirCollision(other);
    else if (mFixed && !other->mFixed)
        other->DoBallRirCollision(this);
}

void Ball::DoBallBallCollision(Ball* other)
{
    const VaskVector2 offset = VaskVector2(other->mX, other->mY) - VaskVector2(mX, mY);
    const VaskVector2 n = offset.Normalize();
    const VaskVector2 va(mVelX, mVelY);
    const VaskVector2 vb(other->mVelX, other->mVelY);
    // Both balls count as equally heavy and pass on 95% of the closing speed: 10 against a resting
    // ball leaves 0.5 and 9.5.
    const float j = n.Dot(va - vb) * kBallRestitution * 2;
    const VaskVector2 newA = va - n * (j / 2);
    const VaskVector2 newB = vb + n * (j / 2);
    SetVelocity(newA.x, newA.y);
    other->SetVelocity(newB.x, newB.y);
    // An overlap is shared equally: radii of 6 with centres 10 apart move each ball by 1.
    const float pen = (mRadius + other->mRadius) - offset.Magnitude();
    if (pen > 0)
    {
        other->Translate(n.x * pen / 2, n.y * pen / 2);
        Translate(-n.x * pen / 2, -n.y * pen / 2);
    }
    Report(other);
}

void Ball::DoBallRirCollision(Ball* rir)
{
    const VaskVector2 offset = VaskVector2(rir->mX, rir->mY) - VaskVector2(mX, mY);
    const VaskVector2 n = offset.Normalize();
    const float dist = offset.Magnitude();
    mLastNormal = -n;
    const float bounce = Or(rir->mBouncy, kRirBounce);
    const float roll = Or(rir->mRolly, kRirRoll);
    const VaskVector2 v(mVelX, mVelY);
    float j = n.Dot(v - VaskVector2(rir->mVelX, rir->mVelY)) * bounce;
    // A soft touch only loses speed towards the rir, while a harder one is doubled into a bounce.
    // With bounce 0.9, a closing speed of 1 drops to 0.1, and 10 turns into 8 outwards.
    if (std::fabs(j) <= roll)
        mRollAge = 0;
    else
        j *= 2;
    if (!(mFireball && rir->mRirInfo.get()))
    {
        // The huge rir mass makes b practically -j, so the ball takes the whole impulse.
        const float a = 1.0f * j / (1.0f + kRirMass);
        const float b = -a * kRirMass / 1.0f;
        const VaskVector2 nv = v + n * b;
        SetVelocity(nv.x, nv.y);
        // The gap may have either sign, so the centres end exactly the two radii apart. After a
        // sweep this undoes the 0.01 of kShrink.
        const float gap = (mRadius + rir->mRadius) - dist;
        Translate(-n.x * gap, -n.y * gap);
        if (rir->mBallStopReset)
            mStuckCount = 0;
    }
    Report(rir);
}

void Ball::DoLineCollision(VaskVector2& v, PhysObj* obj, VaskVector2& normal, VaskVector2& hitPos,
                           VaskVector2& edgeVel, VaskVector2& spinVel)
{
    const VaskVector2 n = normal;
    mLastNormal = n;
    SetPos(hitPos.x, hitPos.y);
    const VaskVector2 rel = v - edgeVel - spinVel;
    float impact = -rel.Dot(n);
    if (impact < 0)
        return; // separating
    const float bounce = Or(obj->mBouncy, kLineBounce);
    const float slide = Or(obj->mRolly, kLineSlide);
    // Only the choice between rolling and bouncing sees this factor: with slide 1.4, a wall hit
    // bounces from a speed of just over 0.28.
    if (std::fabs(n.x) > kNearVertical)
        impact *= kWallImpactFactor;

    if (impact <= slide)
    {
        mRollAge = 0;
        // Rolling drops the speed into the surface and keeps the part along it, then adds the
        // edge's motion and any outward spin.
        const VaskVector2 tangent = v - n * n.Dot(v);
        const float along = spinVel.Dot(n);
        const VaskVector2 push = along > 0 ? n * along : VaskVector2();
        const VaskVector2 nv = tangent + edgeVel + push;
        SetVelocity(nv.x, nv.y);
    }
    else
    {
        // Mirrors the velocity and damps all of it, not just the part along the normal: (3, 4) on
        // a floor with bounce 0.82 becomes (2.46, -3.28).
        if (v.Dot(n) < 0)
            v = (v - n * (2 * n.Dot(v))) * bounce;
        // A moving edge adds its speed times bounce + 1, so 2 gives 3.64. If that points outwards,
        // the ball is also moved by it at once, ahead of the edge.
        const VaskVector2 push = (edgeVel + spinVel) * (bounce + 1);
        if (push.Dot(n) > 0)
            Translate(push.x, push.y);
        v += push;
        SetVelocity(v.x, v.y);
        const float maxSpeed = obj->mMaxBounceVel;
        // A limit of 0 means none.
        if (maxSpeed > 0 && mVelX * mVelX + mVelY * mVelY > maxSpeed * maxSpeed)
        {
            const VaskVector2 capped = VaskVector2(mVelX, mVelY).Normalize() * maxSpeed;
            SetVelocity(capped.x, capped.y);
        }
    }
    if (obj->mBallStopReset)
        mStuckCount = 0;
    Report(obj);
}

} // namespace Vask
