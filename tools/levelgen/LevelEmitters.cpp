#include "tools/levelgen/LevelEmitters.h"

#include "game/Field/Emitter.h"
#include "tools/levelgen/LevelBuilder.h"

namespace Vask
{

namespace
{

Emitter* NewEmitter(const char* image, float x, float y, int width, int height, int pool)
{
    Emitter* emitter = new Emitter();
    emitter->mImageName = image; // the base name, as the emitter itself shortens it
    emitter->mCollidable = false;
    emitter->mOutlineColor = 0;
    emitter->SetPos(x, y);
    emitter->SetSize(width, height);
    emitter->SetMaxParticles(pool);
    return emitter;
}

void Tint(Emitter* e, float r, float g, float b)
{
    e->mColorRCurve.SetConstant(r);
    e->mColorGCurve.SetConstant(g);
    e->mColorBCurve.SetConstant(b);
}

// How a stage's drift looks and moves. Speeds are units an update; the random ranges are added
// to the base value, so a range centred on 0 starts at minus half of it.
struct Drift
{
    const char* mImage;
    float mY, mHeight;      // the band the particles start in, across the whole field
    float mVelY, mVelYRand; // base vertical speed and its random extra
    float mDuration;        // seconds
    float mRate;            // particles an update
    float mScale, mScaleRand;
    float mAlpha;
    float mR, mG, mB;
    bool mAdditive;
};

// Falling petals, rising bubbles, embers and steam, and floating lights.
const Drift kPetals{"petal", 30, 10, 0.3f, 0.2f, 12, 0.03f, 0.5f, 0.4f, 0.85f, 1, 1, 1, false};
const Drift kBubbles{"bubble", 560, 10, -0.5f, 0.2f, 10, 0.03f, 0.4f, 0.5f, 0.6f, 1, 1, 1, true};
const Drift kEmbers{"ember", 560, 10, -0.9f, 0.3f, 5, 0.05f, 0.5f, 0.3f, 0.9f, 1, 0.6f, 0.25f, true};
const Drift kSteam{"smokepuff", 560, 10, -0.35f, 0.1f, 8, 0.02f, 0.7f, 0.5f, 0.3f, 1, 1, 1, false};
const Drift kFireflies{"glowdot", 300, 400, -0.1f, 0.2f, 4, 0.02f, 0.4f, 0.3f, 0.9f, 0.8f, 1, 0.5f, true};
const Drift kSparkles{"sparkle", 300, 400, -0.05f, 0.1f, 1.5f, 0.03f, 0.5f, 0.5f, 1, 1, 1, 1, true};
const Drift kStars{"feverglowstar", 300, 400, -0.05f, 0.1f, 2, 0.02f, 0.4f, 0.4f, 0.8f, 1, 0.9f, 0.6f, true};

// One drift a stage, in catalogue order, chosen to suit the stage's scenery.
const Drift* const kStageDrift[] = {
    &kPetals,    &kFireflies, &kSparkles,  &kEmbers,    &kPetals,   &kSparkles, &kBubbles,  &kFireflies,
    &kPetals,    &kSteam,     &kFireflies, &kFireflies, &kSparkles, &kPetals,   &kSparkles, &kEmbers,
    &kFireflies, &kBubbles,   &kPetals,    &kSteam,     &kSteam,    &kSparkles, &kStars,
};

} // namespace

SmartPtr<PhysObj> MakeBurstEmitter(float x, float y, const std::string& trigger)
{
    Emitter* e = NewEmitter("sparkle", x, y, 30, 30, 40);
    e->mTriggerObj = trigger;
    e->mTriggerSleep = false; // asleep until hit; each hit wakes it
    e->mSleeping = true;
    e->mFastForward = 0; // the burst starts with the hit, not ahead of it
    e->mFastForwardLeft = 0;
    // Three sparks an update at the hit, falling to none within five updates, then none.
    e->mRateIsLooping = false;
    e->mRateCurve.SetCurve("b#0,3,0.02,1,~ ##");
    e->mRateCurve.SetMode(0);
    e->mRandomStart = false;
    e->mPolarVel = 2;
    e->mPolarVelRand = 1.5f;
    e->mVelRotRand = 360;
    e->mPolarAcc = -0.03f;
    e->mDuration = 0.5f;
    e->mAlphaFadeAt = 0.2f;
    e->mAlphaInto = 0.02f;
    e->mScaleCurve.SetConstant(0.7f);
    Tint(e, 1, 0.85f, 0.4f);
    return SmartPtr<PhysObj>(e);
}

SmartPtr<PhysObj> MakeAmbientEmitter(int stage)
{
    const int count = int(sizeof kStageDrift / sizeof kStageDrift[0]);
    const Drift& d = *kStageDrift[stage >= 0 && stage < count ? stage : 0];
    Emitter* e = NewEmitter(d.mImage, 325, d.mY, 620, int(d.mHeight), 80);
    e->mFastForward = int(d.mDuration * 100); // a field already full of particles at the start
    e->mFastForwardLeft = e->mFastForward;
    e->mRateCurve.SetConstant(d.mRate);
    e->mDuration = d.mDuration;
    e->mAlphaInto = d.mDuration * 0.15f;
    e->mAlphaFadeAt = d.mDuration * 0.7f;
    e->mVelYCurve.SetConstant(d.mVelY - d.mVelYRand / 2);
    e->mVelYRand = d.mVelYRand;
    e->mVelXCurve.SetConstant(-0.1f);
    e->mVelXRand = 0.2f;
    e->mScaleCurve.SetConstant(d.mScale);
    e->mScaleRand = d.mScaleRand;
    e->mAlphaCurve.SetConstant(d.mAlpha);
    e->mRotationRand = 360;
    if (!d.mAdditive)
        e->mRotationVelCurve.SetConstant(0.5f); // petals and puffs turn as they drift
    e->mAdditive = d.mAdditive;
    Tint(e, d.mR, d.mG, d.mB);
    return SmartPtr<PhysObj>(e);
}

SmartPtr<PhysObj> MakeTrailEmitter(const SmartPtr<Mover>& mover, int count)
{
    Emitter* e = NewEmitter("glowdot", 0, 0, 4, 4, 40);
    e->mFastForward = 60;
    e->mFastForwardLeft = 60;
    e->mRateCurve.SetConstant(0.25f);
    e->mRandomStart = false;
    e->mDuration = 0.6f;
    e->mAlphaInto = 0.05f;
    e->mAlphaFadeAt = 0.15f;
    e->mAlphaCurve.SetConstant(0.7f);
    e->mScaleCurve.SetConstant(0.6f);
    Tint(e, 0.7f, 0.85f, 1);
    Ride(e, mover, count);
    return SmartPtr<PhysObj>(e);
}

} // namespace Vask
