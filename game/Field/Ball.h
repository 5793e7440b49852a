#pragma once

#include "game/Field/PhysObj.h"

#include <vector>

namespace Vask
{

class RirSparks;
class SoundInstance;

// Every round thing on the field: the ball the launcher fires (shape kind 2, class 4) and the
// round rir of a level (kind 3, class 5). A ball in flight falls, is capped at speed 15 and is
// moved and bounced by the collision pass; a round rir never moves by physics.
class Ball : public PhysObj
{
  public:
    explicit Ball(bool rir = false);
    ~Ball() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    int GetClass() override { return mShapeType == SHAPE_BALL ? 4 : 5; }
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override
    {
        mVelX = vx;
        mVelY = vy;
    }
    void Update() override;
    void UpdateSlowMo(float t) override;
    void DrawShadow(Graphics*) override {}
    // A round rir through its rir record (else its image); a ball in play with its shadow, or a
    // fireball, then its hat, lightning and sparks.
    void Draw(Graphics* g) override;
    // Darkens the plain ball as drawn by Draw with black of this alpha (as a veil over it would).
    void DrawVeiled(Graphics* g, int alpha);
    // The hat, 20 pixels above its anchor, leaning with the horizontal speed.
    void DrawHat(Graphics* g);
    // Where the plain ball's image stands (its upper left corner, in field pixels).
    VaskVector2 ImageCorner() const;
    void AddedToGame() override;
    VaskVector2 GetCenter() override { return VaskVector2(mX, mY); }
    float GetXPos() override { return mX; }
    float GetYPos() override { return mY; }
    bool IsCollidableWith(PhysObj* other) override;

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetRadius() const { return mRadius; }
    // Jumps to (x, y): no swept motion; the hat comes along.
    void SetAbsPos(float x, float y);
    void SetRadius(float r);
    void SyncBounds();
    // Sends the ball out of hole: at once for delay below 1, else hidden for delay updates.
    void SetHoleOut(PhysObj* hole, int delay);
    void SetFireball(bool on);
    void SetFireballRadius() { mRadius = 10.0f; }
    void SetElectrified(bool on, int soundDelay);
    void SetHat(bool on, bool magic);
    void StartFireballSound();
    void StartLightningSound();
    void StopFireballSound();
    void StopLightningSound();
    void UpdateLightningSound();
    void UpdateEffects();

    // --- Collision (one update's narrow phase and response) ---
    bool DoCollideUpdate(std::vector<PhysObj*>& candidates, VaskVector2* hitPos);
    void DoNonCollideUpdate() { Translate(mVelX, mVelY); }
    // On a round rir: does a circle of radius r moving from p by v*s meet it for 0 <= s < t.
    bool CheckCollision(const VaskVector2& p, const VaskVector2& v, float r, float& t, VaskVector2& hitPos);
    // Does this ball, moving for up to maxTime updates with its radius grown by margin, meet obj
    // (polygons and round pegs only).
    bool CheckCollision(PhysObj* obj, float maxTime, float margin);
    bool CheckBallCollision(Ball* other);
    void DoBallCollision(Ball* other);
    void DoBallBallCollision(Ball* other);
    void DoBallRirCollision(Ball* rir);
    void DoLineCollision(VaskVector2& v, PhysObj* obj, VaskVector2& normal, VaskVector2& hitPos,
                         VaskVector2& edgeVel, VaskVector2& spinVel);

    static float mDefRadius;

    static constexpr int kMaxContacts = 20;
    static constexpr float kMaxSpeed = 15.0f;
    static constexpr int kNever = 1000000;
    static constexpr float kLineBounce = 0.82f;
    static constexpr float kLineSlide = 1.4f;
    static constexpr float kRirBounce = 0.9f;
    static constexpr float kRirRoll = 1.0f;
    static constexpr float kBallRestitution = 0.95f;

    int mStuckCount = 0;
    int mBallId = 0;
    float mX = 0, mY = 0;
    float mPrevX = 0, mPrevY = 0;
    float mVelX = 0, mVelY = 0;
    float mHatX = 0, mHatY = 0;
    VaskVector2 mStuckSamples[5];
    float mDrawX = 0, mDrawY = 0;
    float mRadius = 6;
    bool mFixed = false;
    bool mMoved = false;
    bool mCollided = false;
    bool mReplayPlaced = false;
    bool mHitFlipper = false;
    bool mFireballHitCover = false;
    bool mWrapped = false;
    int mRollAge = kNever;
    int mReservedCount = kNever;
    int mHoleOutDelay = 0;
    int mRollStreakTimer = 0;
    int mRollStreakCount = 0;
    int mLastSlowBrickUpdate = -1000;
    SmartPtr<PhysObj> mHoleOut;
    bool mWrapAround = false;
    bool mFireball = false;
    bool mElectrified = false;
    RirSparks* mSparkEffect = nullptr; // owned
    bool mInBumperHole = false;
    bool mRealBall = true;
    bool mStuckWiggle = false;
    bool mHasBounced = false;
    VaskVector2 mLastNormal;
    int mFreeBallFirstUpdate = 0;
    int mFreeBallCount = 0;
    int mWallFirstUpdate = 0;
    int mWallCount = 0;
    int mFreeBallTopY = 10000;
    SoundInstance* mFireballSound = nullptr;  // not owned
    SoundInstance* mLightningSound = nullptr; // not owned
    SmartPtr<Ball> mHatBall;
    bool mIsHat = false;
    bool mHasHat = false;
    int mLightningSoundDelay = 0;
    float mTrailDist = 0; // distance the fever trail has still to lay pieces over

  private:
    void Report(PhysObj* other);
};

} // namespace Vask
