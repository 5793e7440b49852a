#pragma once

#include "framework/widgets/CurvedVal.h"
#include "game/Field/PhysObj.h"

#include <string>
#include <vector>

namespace Vask
{

class GameParticle;
struct FloatRange;

// A field object that sprays image particles over a rectangle or an ellipse of the field, from
// the start of the level or once triggered by a hit on the object named mTriggerObj. Almost every
// property is a curve (a constant or a curve over the particle's life). The particles live in a
// pool made with the emitter; live ones are packed in slots 0..mLastParticle.
//
// mImage and mImageName are the particle picture and hide the base's picture fields, which an
// emitter does not use. Jitter comes from the C library's random(), never from the game's Rand.
class Emitter : public PhysObj
{
  public:
    static constexpr int kClassId = 9;
    // Pool sizes beyond this are held here, whatever a level or a property asks.
    static constexpr int kMaxPool = 10000;
    // Sizes of the area are held within 1..kMaxSize.
    static constexpr int kMaxSize = 100000;
    static constexpr int kRecordVersion = 2;
    // Steps a newly awake emitter runs ahead at most (100 seconds of particles), so a damaged
    // level cannot stall the game.
    static constexpr int kMaxFastForward = 10000;

    Emitter();
    ~Emitter() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    int GetClass() override { return kClassId; }
    void EditDrawOutline(Graphics* g) override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    // The base's update (mover, timers), the fast-forward of a newly awake emitter, one step.
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawLight(Graphics* g) override { PhysObj::DrawLight(g); }
    float GetXPos() override { return mX; }
    float GetYPos() override { return mY; }
    virtual void SetSize(int width, int height);

    // Resizes the pool to n (held within 0..kMaxPool); particles in dropped slots vanish.
    void SetMaxParticles(int n);
    // Asleep when mTriggerSleep, else awake with the rate curve started again.
    void Trigger();
    // A curve in the record: a constant flag byte, then the value (within range) or the curve's
    // text.
    void syncCurve(DataSync& sync, CurvedVal& curve, const FloatRange& range);
    // A curve as property text: "%.5f" for a constant, else its source text.
    bool EditCurValSyncString(const std::string& key, CurvedVal& curve, bool set);

    // One spawn-and-move step.
    void updateSingle();
    // The next pooled particle, initialised but not placed; null when the pool is full or the
    // particle image cannot be loaded.
    GameParticle* CreateParticle();
    void updateParticles();
    // The area outline and the particle counts, in outlineColor; nothing when it is 0.
    void DrawEmitter(Graphics* g, int solidColor, int outlineColor);
    void drawParticles(Graphics* g);

    int GetLiveCount() const { return mLastParticle + 1; }
    const std::vector<GameParticle*>& GetParticles() const { return mParticles; }
    // The spawn-rate factor of this platform, which always renders accelerated.
    float RateFactor() const { return mHardwareRate; }
    // The particle image's path under the bundle: images/<resolution>/emitters/<name>.
    static std::string ParticleImagePath(const std::string& baseName);

    float mX, mY;                          // centre, board units
    float mVelX, mVelY;                    // as the mover last set it
    float mSpawnAccum;                     // particles owed, a running total
    int mWidth, mHeight;                   // emitting area, at least 1 each
    bool mCircular;                        // ellipse instead of rectangle
    int mLastParticle;                     // slot of the last live particle; -1 none
    int mMaxParticles;                     // pool size
    int mPeakParticles;                    // most live particles seen
    std::string mTriggerObj;               // id string of the object whose hit triggers
    std::string mImageName;                // particle image name
    Image* mImage;                         // owned by the image cache
    CurvedVal mRateCurve;                  // particles per update; its input steps each update
    CurvedVal mDistribCurve;               // uniform random number to spawn distance factor
    CurvedVal mAlphaCurve;                 // the particle curves below run over its life
    CurvedVal mScaleCurve;                 //
    CurvedVal mScaleVelCurve;              // scale added each update
    CurvedVal mColorRCurve;                // tint components 0..1
    CurvedVal mColorGCurve;                //
    CurvedVal mColorBCurve;                //
    CurvedVal mRotationCurve;              // degrees added when drawing
    CurvedVal mRotationVelCurve;           // degrees added each update
    CurvedVal mVelXCurve;                  // displacement added each update
    CurvedVal mVelYCurve;                  //
    CurvedVal mPosXCurve;                  // offset added when drawing
    CurvedVal mPosYCurve;                  //
    float mRotationRand;                   // degrees
    float mRandRate;                       // random extra spawn rate
    int mFastForward;                      // updates to run ahead when the emitter starts awake
    int mFastForwardLeft;                  //
    bool mSleeping;                        // no new particles
    bool mTriggerSleep;                    // a trigger puts it to sleep (else wakes it)
    bool mRateIsLooping;                   // the rate curve repeats (else clamps)
    bool mIsAttached;                      // particles move with the emitter
    bool mAdditive;                        //
    bool mOrientRotToVel;                  // particles face their motion
    bool mRandomStart;                     // random points of the area (else the centre)
    float mSpiralCount;                    // turns over a life; 0 none
    float mScaleRand;                      // random extra scale
    float mAlphaFadeAt;                    // seconds of age at which fading starts
    float mAlphaInto;                      // fade-in, seconds
    float mDuration;                       // particle life, seconds
    float mSoftwareRate;                   // spawn factor without acceleration
    float mHardwareRate;                   // spawn factor with acceleration
    float mPolarVel;                       // speed along the launch angle
    float mPolarVelRand;                   //
    float mPolarAcc;                       //
    float mVelRot;                         // launch angle, degrees
    float mVelRotRand;                     //
    float mVelXRand, mVelYRand;            //
    float mAccX;                           // per update
    float mGravity;                        // per update
    std::vector<GameParticle*> mParticles; // the pool, owned

  private:
    // Where a new particle starts: the centre or a random point of the area; offsets alone
    // when the emitter carries its particles.
    void PlaceParticle(GameParticle* particle);
    bool LoadParticleImage();
};

} // namespace Vask
