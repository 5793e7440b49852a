#pragma once

#include "game/Field/Ball.h"
#include "game/Field/Poly.h"

#include <list>
#include <utility>
#include <vector>

namespace Vask
{

// The launcher at the top of the field: a triangle turning about its pivot that holds the next
// ball at its muzzle and fires it at a fixed speed along its angle. It keeps the aim guide, the
// simulated path of a shot along the current aim. The rules engine requests angles, loads and
// fires; the board runs its update after the rules engine's. The board's state is read through
// the installed FieldView.
class Gun : public Poly
{
  public:
    Gun();
    ~Gun() override;

    void SyncState(DataSync& sync) override;
    int GetClass() override { return 7; }
    void Update() override;
    void UpdateSlowMo(float fraction) override;
    void Draw(Graphics* g) override { Poly::Draw(g); }

    // Rebuilds the triangle, the muzzle and the loaded ball's place from the pivot and mAngle.
    void CalcPoints();
    // Requests an angle (immediate: jump there); false only when angle equals mAngle.
    bool SetAngle(float angle, bool immediate);
    // The steadiness check, once per update step.
    void UpdateCommon();
    // Turning speed in radians per update step from the recent requests.
    float CalcAngularVelocity();
    // Loads ball (not null): it rides at the muzzle until fired.
    void Reload(Ball* ball);
    bool CanFire() const { return mBall.get() != nullptr; }
    // Hands the loaded ball to the caller with its launch velocity; null when none is loaded.
    SmartPtr<Ball> Fire(bool useSteadyAngle);
    void SetFireball(bool on);
    void SetElectrified(bool on);
    // Empties the launcher between games; angles, steadiness and the last shot stay.
    void Clear();

    // --- Aim guide ---
    void SetDoBouncyGuide(bool on);
    // Rebuilds the guide path and its contact results.
    void UpdateBouncyGuide();
    int GetMaxGuideLength() const { return mDoBouncyGuide ? 80 : 50; }
    bool NeedDrawMouseClick() const;
    // The first unhit visible rir a shot along mAngle touches within 120 steps, or null.
    PhysObj* TryFindCollisionRir();
    static void FIndCollisionRirNotify(PhysObj* ball, PhysObj* other, void* data);
    void DrawGuide(Graphics* g, bool drawAim);
    void DoDrawGuide(Graphics* g, float x, float y, float angle, float speed, int hitStep, int count,
                     int from, bool complete);
    void DrawBouncyGuide(Graphics* g);

    // The pivot on the play field, field units.
    static constexpr float kPivotX = 325;
    static constexpr float kPivotY = 30;
    static constexpr float kTurnStep = 0.2f;
    static constexpr int kSteadySteps = 30;
    static constexpr int kSteadyFireWindow = 10;
    static constexpr int kHistorySteps = 20;
    static constexpr int kGuideSteps = 200;
    static constexpr int kZenGuideSteps = 300;
    static constexpr int kProbeSteps = 120;
    static constexpr int kLastShotSteps = 150;

    int mUpdateCount = 0;
    float mAngle = 0;
    float mTargetAngle = 0;
    float mMuzzleX = 0, mMuzzleY = 0;
    float mFireSpeed = 4.0f;
    float mTipLength = 30;
    float mHalfWidth = 10;
    float mBaseOffset = 60;
    float mMuzzleGap = 26;
    float mLastAngle = 0;
    float mSteadyAngle = 0;
    int mSteadyTime = 0;
    int mSteadyCount = 0;
    bool mDoBouncyGuide = false;
    bool mGuideNoTeleport = false;
    int mGuideHitStep = -1;
    int mGuideTeleportStep = -1;
    bool mGuideHitMoving = false;
    bool mFireball = false;
    bool mZenGuide = false;
    VaskVector2 mGuideHitPos;
    float mGuideBounceAngle = 0;
    float mLastShotAngle = 0, mLastShotX = 0, mLastShotY = 0, mLastShotSpeed = 0;
    SmartPtr<Ball> mBall;
    SmartPtr<Ball> mGuideBall;
    std::vector<VaskVector2> mGuidePoints;
    std::list<std::pair<float, int>> mAngleHistory; // (signed turn, mUpdateCount of the request)

    static PhysObj* mTryFindCollisionRir;

  private:
    float LoadedRadius() const { return mBall.get() ? mBall->mRadius : Ball::mDefRadius; }
    // A ball at the muzzle with the launch velocity, playing no sound and meeting no other ball.
    void PrepareShot(Ball* ball, float radius) const;
};

} // namespace Vask
