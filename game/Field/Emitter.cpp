/*
 * Spawns, moves and draws particles around a centre point, using settings that come from a record
 * or from named properties. The particles live in a fixed pool whose slots 0 to mLastParticle are
 * the live ones, so spawning raises that index and dying lowers it. Update runs a one-time burst
 * of steps to fill the effect, then a single step, and each step adds to a fractional spawn count,
 * places new particles and ages the live ones. Drawing walks the same live range. Sleeping stops
 * the spawning only.
 */
#include "game/Field/Emitter.h"

#include "TarnLib/DataSync.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/EditVal.h"
#include "game/Field/EffectRandom.h"
#include "game/Field/FieldImages.h"
#include "game/Field/FieldPaths.h"
#include "game/Field/GameParticle.h"
#include "game/Field/OutlineDrawing.h"
#include "game/Field/RecordRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vask
{

namespace
{

// A linear curve counts as constant, with mOutLow as its value. The exact comparison works for the
// defaults 0 and 1 because a float holds both without rounding.
bool IsConstant(const CurvedVal& curve, double value)
{
    return curve.IsLinear() && curve.mOutLow == value;
}

} // namespace

// The centre is initialised before the body runs because SetSize builds the rectangle around mX
// and mY; the closing SetPos then moves by zero.
Emitter::Emitter()
    : mX(300), mY(200), mVelX(0), mVelY(0), mSpawnAccum(0), mWidth(150), mHeight(150), mCircular(false),
      mLastParticle(-1), mMaxParticles(0), mPeakParticles(0), mImageName("images/game/feverglowstar"),
      mImage(nullptr), mRotationRand(0), mRandRate(0), mFastForward(100), mFastForwardLeft(100),
      mSleeping(false), mTriggerSleep(true), mRateIsLooping(true), mIsAttached(false), mAdditive(true),
      mOrientRotToVel(false), mRandomStart(true), mSpiralCount(0), mScaleRand(0), mAlphaFadeAt(0.5f),
      mAlphaInto(0.1f), mDuration(0.75f), mSoftwareRate(0), mHardwareRate(1), mPolarVel(0), mPolarVelRand(0),
      mPolarAcc(0), mVelRot(0), mVelRotRand(0), mVelXRand(0), mVelYRand(0), mAccX(0), mGravity(0)
{
    mShapeType = SHAPE_EMITTER;
    struct Init
    {
        CurvedVal* curve;
        double value;
    };
    for (const Init& init :
         {Init{&mRateCurve, 0.1}, Init{&mDistribCurve, 1}, Init{&mAlphaCurve, 1}, Init{&mScaleCurve, 1},
          Init{&mScaleVelCurve, 0}, Init{&mColorRCurve, 1}, Init{&mColorGCurve, 1}, Init{&mColorBCurve, 1},
          Init{&mRotationCurve, 0}, Init{&mRotationVelCurve, 0}, Init{&mVelXCurve, 0}, Init{&mVelYCurve, 0},
          Init{&mPosXCurve, 0}, Init{&mPosYCurve, 0}})
    {
        // SyncState and EditCurValSyncString hand out mCurveText for a curve that is not constant,
        // so the text has to stay with the curve.
        init.curve->mKeepText = true;
        init.curve->SetConstant(init.value);
    }
    // Matches mRateIsLooping, which starts true; the record and the named property map true to
    // mode 1 and false to mode 0.
    mRateCurve.SetMode(1);
    SetMaxParticles(100);
    Emitter::SetSize(150, 150);
    Emitter::SetPos(300, 200);
}

// The emitter owns the whole pool, so the free slots past mLastParticle are deleted as well as the
// live ones.
Emitter::~Emitter()
{
    for (GameParticle* particle : mParticles)
        delete particle;
}

// Resizes the pool to n, held between 0 and kMaxPool. Growing keeps the live particles and adds
// free ones at the end; shrinking deletes from the end, live particles included, so pointers to
// particles must not be kept across this call.
void Emitter::SetMaxParticles(int n)
{
    n = std::clamp(n, 0, kMaxPool);
    if (n == mMaxParticles && int(mParticles.size()) == n)
        return;
    const int old = int(mParticles.size());
    if (n > old)
    {
        mParticles.reserve(size_t(n));
        for (int i = old; i < n; ++i)
            mParticles.push_back(new GameParticle(this));
    }
    else
    {
        for (int i = old - 1; i >= n; --i)
            delete mParticles[size_t(i)];
        mParticles.resize(size_t(n));
    }
    mMaxParticles = n;
    // Keeps the live range inside the pool: with 80 live particles (last index 79) and a new size
    // of 50, the last index becomes 49. A size of 0 gives -1, which means none live.
    mLastParticle = std::min(mLastParticle, n - 1);
}

// Puts the emitter into the state mTriggerSleep names: true stops the spawning, false starts it
// with the rate curve rewound to its beginning. Loading sets the opposite state, so the trigger is
// what changes it. Particles already live carry on either way.
void Emitter::Trigger()
{
    mSleeping = mTriggerSleep;
    if (!mSleeping)
        mRateCurve.SetInVal(0);
}

// Passes the difference to Translate, so that the base class takes part in the move: going from x
// 300 to 320 moves by 20.
void Emitter::SetPos(float x, float y)
{
    Translate(x - mX, y - mY);
}

void Emitter::Translate(float dx, float dy)
{
    mX += dx;
    mY += dy;
    PhysObj::Translate(dx, dy);
}

// Rebuilds the rectangle around the current centre, so the centre must be up to date first. The
// size is stored as given; callers keep it at 1 or more, since PlaceParticle divides by it.
void Emitter::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    mLeft = mX - float(width) / 2;
    mRight = mX + float(width) / 2;
    mTop = mY - float(height) / 2;
    mBottom = mY + float(height) / 2;
}

void Emitter::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

// Leaves a margin of 3 on each side, hence 6 more in width and height.
void Emitter::EditDrawOutline(Graphics* g)
{
    g->DrawRect(int(mLeft - 3), int(mTop - 3), int(mRight - mLeft + 6), int(mBottom - mTop + 6));
}

// --- Record ---

void Emitter::syncCurve(DataSync& sync, CurvedVal& curve, const FloatRange& range)
{
    // The leading byte tells the reader which form follows: 1 for a single float, otherwise the
    // curve's text. On reading, this initial value is overwritten by the stored one.
    int constant = curve.IsLinear() ? 1 : 0;
    sync.SyncByte(constant);
    if (sync.GetReader())
    {
        if (constant == 1)
        {
            float value = 0;
            sync.SyncFloat(value, range);
            curve.SetConstant(value);
        }
        else
        {
            std::string text;
            sync.SyncString(text);
            curve.SetCurve(text);
        }
        return;
    }
    if (constant == 1)
    {
        float value = float(curve.mOutLow);
        sync.SyncFloat(value, range);
    }
    else
        sync.SyncString(curve.mCurveText);
}

// Reads or writes the record in one pass, the direction depending on whether sync has a reader.
// Both directions must visit the fields in the same order, so a new field needs a version check
// like the one for version 2, or older records would be read out of step.
void Emitter::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // Live particles are dropped by emptying the live range, and the image is looked up again
        // by name when the next particle is created.
        mImage = nullptr;
        mLastParticle = -1;
    }

    int version = kRecordVersion;
    sync.SyncLong(version);
    if (version < 0 || version > kRecordVersion)
        throw DataReaderException(StrFormat(L"Emitter record of unknown version %d", version));

    // These flags say which optional groups follow. Writing derives them from the current settings
    // and leaves out a group that holds only defaults; reading replaces them with the stored bits
    // just below.
    bool noMover = mMover.get() == nullptr;
    bool hasVelocity = mVelX != 0 || mVelY != 0;
    bool hasScale = !(IsConstant(mScaleCurve, 1) && IsConstant(mScaleVelCurve, 0) && mScaleRand == 0);
    bool hasColor =
        !(IsConstant(mColorRCurve, 1) && IsConstant(mColorGCurve, 1) && IsConstant(mColorBCurve, 1));
    bool hasAlpha = !IsConstant(mAlphaCurve, 1);
    bool hasLinear = !(IsConstant(mVelXCurve, 0) && mVelXRand == 0 && IsConstant(mVelYCurve, 0) &&
                       mVelYRand == 0 && mAccX == 0 && mGravity == 0);
    bool hasPolar =
        mPolarVel != 0 || mPolarVelRand != 0 || mPolarAcc != 0 || mVelRot != 0 || mVelRotRand != 0;
    bool hasRotation =
        !(IsConstant(mRotationCurve, 0) && IsConstant(mRotationVelCurve, 0) && mRotationRand == 0);
    bool hasPosCurves = !(IsConstant(mPosXCurve, 0) && IsConstant(mPosYCurve, 0));
    // The position of each flag in this list is its bit position in the record, so the order is
    // part of the format. mTriggerSleep comes last, and its bit is overridden at the end for
    // versions below 2.
    for (bool* bit : {&mCircular, &mIsAttached, &mAdditive, &mOrientRotToVel, &mRandomStart, &noMover,
                      &hasVelocity, &hasScale, &hasColor, &hasAlpha, &hasLinear, &hasPolar, &hasRotation,
                      &hasPosCurves, &mTriggerSleep})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    sync.SyncString(mImageName);
    sync.SyncLong(mWidth, RecordRange::kPixels);
    sync.SyncLong(mHeight, RecordRange::kPixels);
    if (version >= 2)
    {
        sync.SyncLong(mFastForward, RecordRange::kSteps);
        sync.SyncFloat(mHardwareRate, RecordRange::kFactor);
        sync.SyncString(mTriggerObj);
        int looping = mRateIsLooping ? 1 : 0;
        sync.SyncByte(looping);
        mRateIsLooping = looping != 0;
        if (hasPosCurves)
        {
            syncCurve(sync, mPosXCurve, RecordRange::kPlace);
            syncCurve(sync, mPosYCurve, RecordRange::kPlace);
        }
        else if (reading)
            mPosXCurve.SetConstant(0), mPosYCurve.SetConstant(0);
    }
    // With a mover the record holds no centre, and reading takes it from the path instead.
    if (noMover)
    {
        sync.SyncFloat(mX, RecordRange::kPlace);
        sync.SyncFloat(mY, RecordRange::kPlace);
    }
    else if (reading)
        TakePathPos(mX, mY, L"Emitter record");

    sync.SyncString(mImageName); // stored twice; the second one counts
    sync.SyncFloat(mRandRate, RecordRange::kFactor);
    sync.SyncFloat(mSoftwareRate, RecordRange::kFactor);
    sync.SyncFloat(mSpiralCount, RecordRange::kFactor);
    // Goes through a local so that SetMaxParticles can clamp the count and resize the pool to
    // match.
    int maxParticles = mMaxParticles;
    sync.SyncLong(maxParticles);
    if (reading)
        SetMaxParticles(maxParticles);
    sync.SyncFloat(mAlphaFadeAt, RecordRange::kFactor);
    sync.SyncFloat(mAlphaInto, RecordRange::kFactor);
    sync.SyncFloat(mDuration, RecordRange::kFactor);
    syncCurve(sync, mRateCurve, RecordRange::kFactor);
    syncCurve(sync, mDistribCurve, RecordRange::kFactor);

    // A group that is absent takes its defaults.
    if (hasRotation)
    {
        syncCurve(sync, mRotationCurve, RecordRange::kAngle);
        syncCurve(sync, mRotationVelCurve, RecordRange::kAngle);
        sync.SyncFloat(mRotationRand, RecordRange::kAngle);
    }
    else if (reading)
    {
        mRotationCurve.SetConstant(0);
        mRotationVelCurve.SetConstant(0);
        mRotationRand = 0;
    }
    if (hasScale)
    {
        syncCurve(sync, mScaleCurve, RecordRange::kFactor);
        syncCurve(sync, mScaleVelCurve, RecordRange::kFactor);
        sync.SyncFloat(mScaleRand, RecordRange::kFactor);
    }
    else if (reading)
    {
        mScaleCurve.SetConstant(1);
        mScaleVelCurve.SetConstant(0);
        mScaleRand = 0;
    }
    if (hasColor)
        for (CurvedVal* curve : {&mColorRCurve, &mColorGCurve, &mColorBCurve})
            syncCurve(sync, *curve, RecordRange::kFactor);
    else if (reading)
        for (CurvedVal* curve : {&mColorRCurve, &mColorGCurve, &mColorBCurve})
            curve->SetConstant(1);
    if (hasAlpha)
        syncCurve(sync, mAlphaCurve, RecordRange::kFactor);
    else if (reading)
        mAlphaCurve.SetConstant(1);
    if (hasLinear)
    {
        syncCurve(sync, mVelXCurve, RecordRange::kStep);
        syncCurve(sync, mVelYCurve, RecordRange::kStep);
        for (float* value : {&mVelXRand, &mVelYRand, &mAccX, &mGravity})
            sync.SyncFloat(*value, RecordRange::kStep);
    }
    else if (reading)
    {
        mVelXCurve.SetConstant(0);
        mVelYCurve.SetConstant(0);
        mVelXRand = mVelYRand = mAccX = mGravity = 0;
    }
    if (hasPolar)
    {
        for (float* value : {&mPolarVel, &mPolarVelRand, &mPolarAcc})
            sync.SyncFloat(*value, RecordRange::kStep);
        for (float* value : {&mVelRot, &mVelRotRand})
            sync.SyncFloat(*value, RecordRange::kAngle);
    }
    else if (reading)
        mPolarVel = mPolarVelRand = mPolarAcc = mVelRot = mVelRotRand = 0;
    if (hasVelocity)
    {
        sync.SyncFloat(mVelX, RecordRange::kStep);
        sync.SyncFloat(mVelY, RecordRange::kStep);
    }
    else if (reading)
        mVelX = mVelY = 0;

    if (reading)
    {
        // The random placement takes positions modulo the size.
        mWidth = std::clamp(mWidth, 1, kMaxSize);
        mHeight = std::clamp(mHeight, 1, kMaxSize);
    }
    // Stands after the centre and the clamped size are known, because the rectangle is computed
    // from both.
    SetSize(mWidth, mHeight);
    if (reading)
    {
        if (version < 2)
            mTriggerSleep = true;
        // Arms the burst again, so the first Update that finds the emitter awake fills the effect.
        // An emitter that loads asleep keeps its burst until it is triggered.
        mFastForwardLeft = mFastForward;
        mSleeping = !mTriggerSleep;
        mRateCurve.SetMode(mRateIsLooping ? 1 : 0);
    }
}

// --- Named properties ---

bool Emitter::EditCurValSyncString(const std::string&, CurvedVal& curve, bool set)
{
    EditVal* value = GetEditVal();
    if (!value)
        return true;
    if (!set)
    {
        if (curve.IsLinear())
        {
            char text[64];
            std::snprintf(text, sizeof text, "%.5f", float(curve.mOutLow));
            *value = EditVal(std::string(text));
        }
        else
            *value = EditVal(curve.mCurveText);
        return true;
    }
    const std::string text = value->ToString();
    if (text.find(',') != std::string::npos)
    {
        curve.SetCurve(text);
        return true;
    }
    double number = 0;
    if (std::sscanf(text.c_str(), "%lf", &number) != 1)
        return false;
    curve.SetConstant(number);
    return true;
}

// The base class answers first, so a key it knows never reaches the emitter. Size, image, looping,
// sleep and pool size need follow-up work and are handled one by one; the remaining keys go
// through tables that map a name to a member.
bool Emitter::EditGetSetValHook(const std::string& key, bool set)
{
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height")
    {
        EditValSyncNum(key == "poly_width" ? mWidth : mHeight, 1, kMaxSize);
        if (set)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (key == "emitter_image")
    {
        // Forces a fresh lookup by name at the next spawn; particles already live hold their own
        // image pointer.
        mImage = nullptr;
        return EditValSyncString(mImageName);
    }
    if (key == "emitter_rateislooping")
    {
        EditValSyncBool(mRateIsLooping);
        mRateCurve.SetMode(mRateIsLooping ? 1 : 0);
        return true;
    }
    if (key == "emitter_triggersleep")
    {
        EditValSyncBool(mTriggerSleep);
        mSleeping = !mTriggerSleep;
        return true;
    }
    if (key == "emitter_max")
    {
        // As in the record, the count passes through SetMaxParticles, which alone changes
        // mMaxParticles and the pool together.
        int count = mMaxParticles;
        EditValSyncNum(count);
        if (set)
            SetMaxParticles(count);
        return true;
    }
    if (key == "emitter_fastforward")
        return EditValSyncNum(mFastForward);

    struct CurveKey
    {
        const char* key;
        CurvedVal Emitter::*curve;
    };
    // A new curve setting needs one row here, but also its place in SyncState if records are to
    // hold it.
    static const CurveKey kCurves[] = {
        {"emitter_rate", &Emitter::mRateCurve},         {"emitter_distrib", &Emitter::mDistribCurve},
        {"emitter_scale", &Emitter::mScaleCurve},       {"emitter_scalevel", &Emitter::mScaleVelCurve},
        {"emitter_alpha", &Emitter::mAlphaCurve},       {"emitter_colorr", &Emitter::mColorRCurve},
        {"emitter_colorg", &Emitter::mColorGCurve},     {"emitter_colorb", &Emitter::mColorBCurve},
        {"emitter_rotation", &Emitter::mRotationCurve}, {"emitter_rotationvel", &Emitter::mRotationVelCurve},
        {"emitter_posx", &Emitter::mPosXCurve},         {"emitter_posy", &Emitter::mPosYCurve},
        {"emitter_velx", &Emitter::mVelXCurve},         {"emitter_vely", &Emitter::mVelYCurve},
    };
    for (const CurveKey& entry : kCurves)
        if (key == entry.key)
            return EditCurValSyncString(key, this->*entry.curve, set);

    struct FloatKey
    {
        const char* key;
        float Emitter::*field;
    };
    // The angles among these (rotationrand, velrot, velrotrand) are kept in degrees and turned
    // into radians when a particle is created, so they use the plain number exchange and not
    // EditValSyncDegrees.
    static const FloatKey kFloats[] = {
        {"emitter_randrate", &Emitter::mRandRate},
        {"emitter_scalerand", &Emitter::mScaleRand},
        {"emitter_alphafadeat", &Emitter::mAlphaFadeAt},
        {"emitter_alphainto", &Emitter::mAlphaInto},
        {"emitter_duration", &Emitter::mDuration},
        {"emitter_gravity", &Emitter::mGravity},
        {"emitter_rotationrand", &Emitter::mRotationRand},
        {"emitter_polarvel", &Emitter::mPolarVel},
        {"emitter_polarvelrand", &Emitter::mPolarVelRand},
        {"emitter_polaracc", &Emitter::mPolarAcc},
        {"emitter_velrot", &Emitter::mVelRot},
        {"emitter_velrotrand", &Emitter::mVelRotRand},
        {"emitter_velxrand", &Emitter::mVelXRand},
        {"emitter_velyrand", &Emitter::mVelYRand},
        {"emitter_accx", &Emitter::mAccX},
        {"emitter_spiralcount", &Emitter::mSpiralCount},
        {"emitter_softwarerate", &Emitter::mSoftwareRate},
        {"emitter_hardwarerate", &Emitter::mHardwareRate},
    };
    for (const FloatKey& entry : kFloats)
        if (key == entry.key)
            return EditValSyncNum(this->*entry.field);

    struct BoolKey
    {
        const char* key;
        bool Emitter::*field;
    };
    static const BoolKey kBools[] = {
        {"emitter_circular", &Emitter::mCircular},
        {"emitter_randomstart", &Emitter::mRandomStart},
        {"emitter_attached", &Emitter::mIsAttached},
        {"emitter_additive", &Emitter::mAdditive},
        {"emitter_orientrottovel", &Emitter::mOrientRotToVel},
    };
    for (const BoolKey& entry : kBools)
        if (key == entry.key)
            return EditValSyncBool(this->*entry.field);

    if (key == "emitter_triggerobj")
        return EditValSyncString(mTriggerObj);
    return false;
}

// --- Particles ---

std::string Emitter::ParticleImagePath(const std::string& baseName)
{
    return EmitterImageDir() + baseName;
}

// Cuts the stored name down to what follows the last slash or backslash, so
// "images/game/feverglowstar" becomes "feverglowstar", and a record written later holds the short
// form. Without a cache, a name or an image it returns false; CreateParticle then spawns nothing
// and tries again at the next spawn.
bool Emitter::LoadParticleImage()
{
    const size_t separator = mImageName.find_last_of("/\\");
    if (separator != std::string::npos)
        mImageName = mImageName.substr(separator + 1);
    if (!mImageCache || mImageName.empty())
        return false;
    mImage = mImageCache->GetImage(ParticleImagePath(mImageName), &mImageCached, true);
    return mImage != nullptr;
}

// The burst runs ordinary steps back to back, so the effect appears already filled instead of
// starting empty. It happens once: the remaining count is cleared even when kMaxFastForward cut it
// short. The normal step then follows, asleep or not.
void Emitter::Update()
{
    PhysObj::Update();
    if (!mSleeping && mFastForwardLeft > 0)
    {
        const int steps =
            std::min(EffectRandom::Truncate(float(mFastForwardLeft) * RateFactor()), kMaxFastForward);
        for (int i = 0; i < steps; ++i)
            updateSingle();
        mFastForwardLeft = 0;
    }
    updateSingle();
}

void Emitter::updateSingle()
{
    if (!mSleeping)
    {
        // The whole part is taken before the addition, and one particle is spawned for each whole
        // number passed. At 0.1 a step, going from 0.95 to 1.05 passes 1 and spawns one; the
        // fraction carries over to later steps.
        int whole = EffectRandom::Truncate(mSpawnAccum);
        const double amount = (mRateCurve.GetOutVal() + EffectRandom::Fraction() * mRandRate) *
                              (mCircular ? 1.33 : 1.0) * RateFactor();
        // The curve advances after its value was used, so the first step after a rewind spawns at
        // the rate of the curve's start.
        mRateCurve.IncInVal();
        mSpawnAccum += float(amount);
        while (whole < EffectRandom::Truncate(mSpawnAccum))
        {
            GameParticle* particle = CreateParticle();
            // With a full pool or no image the rest of this step's particles are lost, not
            // postponed, because the accumulator has already moved on.
            if (!particle)
                break;
            PlaceParticle(particle);
            ++whole;
        }
    }
    updateParticles();
}

// Takes the first free slot and sets up the particle there, or returns null when the pool is full
// or the image cannot be loaded. Slots are reused without being cleared, so a setting that may
// differ between lives has to be assigned here. The position is left to PlaceParticle.
GameParticle* Emitter::CreateParticle()
{
    if (mLastParticle + 1 >= int(mParticles.size()))
        return nullptr;
    if (!mImage && !LoadParticleImage())
        return nullptr;
    GameParticle* p = mParticles[size_t(++mLastParticle)];
    mPeakParticles = std::max(mPeakParticles, mLastParticle + 1);
    // Fractions and seconds-like settings become whole hundredths: the default duration 0.75 gives
    // a life of 75, and the default fade point 0.5 gives 50. The life is at least 1.
    p->mAlphaFadeAt = EffectRandom::Truncate(mAlphaFadeAt * 100);
    p->mAlphaInto = EffectRandom::Truncate(mAlphaInto * 100);
    p->mLife = std::max(1, EffectRandom::Truncate(mDuration * 100));
    p->mOrientRotToVel = mOrientRotToVel;
    p->mAge = 0;
    // Only the random share is stored here, between 0 and mScaleRand.
    p->mScale = float(EffectRandom::Fraction() * mScaleRand);
    p->mRotation = DegToRad(float(EffectRandom::Fraction() * mRotationRand));
    p->mSpiralCount = mSpiralCount;
    if (mSpiralCount != 0)
    {
        // The mean of half the width and half the height, in whole numbers: 150 by 150 gives 75.
        p->mSpiralRadius = (mWidth + mHeight) / 4;
        p->mSpiralPhase = float(EffectRandom::Fraction());
    }
    p->mVelX = float(EffectRandom::Fraction() * mVelXRand);
    p->mVelY = float(EffectRandom::Fraction() * mVelYRand);
    p->mAccX = mAccX;
    p->mAccY = mGravity;
    if (mPolarVel != 0 || mPolarVelRand != 0 || mPolarAcc != 0)
    {
        const float speed = float(mPolarVel + EffectRandom::Fraction() * mPolarVelRand);
        // One random angle serves both speed and acceleration, so the two act along the same line;
        // their components are added to the linear ones set above.
        const float angle = DegToRad(float(mVelRot + EffectRandom::Fraction() * mVelRotRand));
        p->mVelX += speed * std::cos(angle);
        p->mVelY += speed * std::sin(angle);
        p->mAccX += mPolarAcc * std::cos(angle);
        p->mAccY += mPolarAcc * std::sin(angle);
    }
    p->mImage = mImage;
    return p;
}

// Chooses the starting point. Without mRandomStart the offset stays zero and the particle begins
// at the centre.
void Emitter::PlaceParticle(GameParticle* particle)
{
    float dx = 0, dy = 0;
    if (mRandomStart)
    {
        // Both must be at least 1, since they serve as modulus or divisor below.
        const int w = mWidth, h = mHeight;
        if (!mCircular)
        {
            double d = 1;
            if (!IsConstant(mDistribCurve, 1))
                d = mDistribCurve.GetOutVal(EffectRandom::Fraction());
            // With a width of 150 this gives -75 to 74. The distribution value then scales both
            // offsets alike, drawing a particle toward the centre when it is below 1.
            const int rx = int(random() % w) - w / 2;
            const int ry = int(random() % h) - h / 2;
            dx = float(d * rx);
            dy = float(d * ry);
        }
        else
        {
            double r = 0;
            // The radius runs from minus to plus half the width, and a negative one lands on the
            // opposite side of the centre.
            if (IsConstant(mDistribCurve, 1))
                r = EffectRandom::Fraction() * w - w / 2.0;
            else
            {
                const double out = mDistribCurve.GetOutVal(EffectRandom::Fraction());
                r = (mDistribCurve.mOutLow + (mDistribCurve.mOutHigh - mDistribCurve.mOutLow) * out) * w -
                    w / 2.0;
            }
            const double a = EffectRandom::Fraction() * EffectRandom::kPi * 2;
            dx = float(r * std::cos(a) * w / h);
            dy = float(r * std::sin(a) * h / w);
        }
    }
    // An attached particle stores only its offset, and drawParticles adds the emitter's position,
    // so it follows the emitter. A detached one stores a field position and stays behind when the
    // emitter moves.
    particle->mX = mIsAttached ? dx : mX + dx;
    particle->mY = mIsAttached ? dy : mY + dy;
}

void Emitter::updateParticles()
{
    int i = 0;
    while (i <= mLastParticle)
    {
        // A particle whose Update returns false is finished. The index stays put after the swap,
        // so the particle moved into the slot is not skipped.
        if (mParticles[size_t(i)]->Update())
            ++i;
        else
        {
            // The last live particle takes the slot and is updated in its turn.
            std::swap(mParticles[size_t(i)], mParticles[size_t(mLastParticle)]);
            // The finished particle now lies just past the live range, where CreateParticle picks
            // it up again; no memory is freed or allocated.
            --mLastParticle;
        }
    }
}

// --- Drawing ---

void Emitter::Draw(Graphics* g)
{
    if (mOutlineMode == 1)
    {
        g->SetColor(Color::White);
        DrawCircle(g, int(GetXPos()), int(GetYPos()), 10, 5, 32);
    }
    // This platform always renders accelerated.
    DrawEmitter(g, int(mSolidColor), int(mOutlineColor));
    if (mAdditive)
        g->SetDrawMode(1);
    drawParticles(g);
    // The colour, colorizing and draw mode are put back, so what is drawn next does not inherit
    // the particles' settings.
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
    if (mAdditive)
        g->SetDrawMode(0);
}

void Emitter::drawParticles(Graphics* g)
{
    // The offsets match PlaceParticle's two cases: the emitter's position for attached particles,
    // zero for those that already hold field positions.
    const int ox = mIsAttached ? int(GetXPos()) : 0;
    const int oy = mIsAttached ? int(GetYPos()) : 0;
    for (int i = 0; i <= mLastParticle; ++i)
        mParticles[size_t(i)]->Draw(g, ox, oy);
}

void Emitter::DrawEmitter(Graphics* g, int, int outlineColor)
{
    // An outline colour of 0 means no outline and no particle counts.
    if (outlineColor == 0)
        return;
    const int x = int(mX), y = int(mY), w = mWidth, h = mHeight;
    g->SetColor(Color(outlineColor));
    if (mCircular)
        DrawEllipse(g, x, y, int(w / 2.0), int(h / 2.0), 5, 32);
    else
    {
        const int left = x - w / 2, top = y - h / 2;
        // Three nested rectangles make a border three pixels thick, growing inward: a width of 150
        // is followed by 148 and 146. The black one then frames it from one pixel outside.
        for (int i = 0; i < 3; ++i)
            g->DrawRect(left + i, top + i, w - 2 * i, h - 2 * i);
        g->SetColor(Color::Black);
        g->DrawRect(left - 1, top - 1, w + 2, h + 2);
    }
    g->SetFont(FONT_PLAIN);
    g->SetColor(Color::White);
    // The labels start 15 pixels right of the emitter's right edge, the live count above the
    // highest count reached so far.
    g->DrawString(StrFormat(L"%d particles", GetLiveCount()), x + w / 2 + 15, y);
    g->DrawString(StrFormat(L"(%d peak)", mPeakParticles), x + w / 2 + 15, y + 15);
}

} // namespace Vask
