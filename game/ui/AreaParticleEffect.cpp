/*
 * Runs a burst on a list of heap-allocated particles that it owns. Update adds to a running spawn
 * total, creates the particles that have come due, then ages and moves the live ones and deletes
 * those past the scale curve's input range; DrawOverlay only reads that state. Call Reset before
 * setting the centre, look or image ids, because it overwrites them.
 */
#include "game/ui/AreaParticleEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/EffectRandom.h"
#include "game/ui/ParticleData.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

const char* const kRateCurveText = "b+0,1,0,1,####J~###yyl4>        [####";
const char* const kDistribCurveText = "b+0,1,0,1,#3b;    n~###     3#@Tt";
const char* const kScaleCurveText = "b+0,1,0.01,0.4,####    `i###     AM###";
const char* const kAlphaCurveText = "b+0,1,0.01,0.4,f###    Y~###     G####";

// random() mod n; an empty range (a size or band of 0) gives 0. The number is always drawn, so
// the sequence of draws does not depend on the sizes.
int RandomBelow(int n)
{
    const long r = random();
    return n > 0 ? int(r % n) : 0;
}

} // namespace

// The size is set here because Reset leaves it alone.
AreaParticleEffect::AreaParticleEffect() : mWidth(0), mHeight(0)
{
    Reset();
}

AreaParticleEffect::~AreaParticleEffect()
{
    cleanup();
}

void AreaParticleEffect::cleanup()
{
    for (ParticleData* particle : mParticles)
        delete particle;
    mParticles.clear();
}

void AreaParticleEffect::Reset()
{
    cleanup();
    ClearParticleImageIds();
    mParticles.reserve(kReserve);
    mRateCurve.SetCurve(kRateCurveText);
    mDistribCurve.SetCurve(kDistribCurveText);
    mScaleCurve.SetCurve(kScaleCurveText);
    mAlphaCurve.SetCurve(kAlphaCurveText);
    mCenter = VaskVector2(0, 0);
    mCircular = false;
    mAdditive = false;
    mDuration = 0;
    mEdgeX = mEdgeY = -1;
    mVelXRange = mVelYRange = 0;
    mRatePerArea = 0.00012;
    mAlphaScale = 1.0f;
    mSpawnAccum = 0;
    mFrame = 0;
}

void AreaParticleEffect::AddParticleImageId(int id)
{
    mParticleImageIds.push_back(id);
}

void AreaParticleEffect::ClearParticleImageIds()
{
    mParticleImageIds.clear();
}

void AreaParticleEffect::Spawn()
{
    const int w = mWidth, h = mHeight;
    const float cx = mCenter.x, cy = mCenter.y;
    auto* p = new ParticleData();
    mParticles.push_back(p);
    if (!mCircular)
    {
        p->mX = cx + float(RandomBelow(w)) - float(w) / 2;
        p->mY = cy + float(RandomBelow(h)) - float(h) / 2;
        // One coordinate moves into a band while the other keeps its spread along the side. With w
        // 100 and a band of 10, x lands 41 to 50 from the centre.
        if (mEdgeX >= 0 && mEdgeY >= 0)
        {
            if (random() % 2 == 0)
                p->mX = random() % 2 == 0 ? cx + float(w / 2 - RandomBelow(mEdgeX))
                                          : cx - float(w / 2 - RandomBelow(mEdgeX));
            else
                p->mY = random() % 2 == 0 ? cy + float(h / 2 - RandomBelow(mEdgeY))
                                          : cy - float(h / 2 - RandomBelow(mEdgeY));
        }
    }
    else
    {
        // A curve value of 0.5 gives the centre, 0 and 1 the rim; a negative r falls on the
        // opposite side of the angle. Scaling y by h / w flattens the circle into an ellipse, and
        // a zero width skips the division.
        const double r = mDistribCurve.GetOutVal(EffectRandom::Fraction()) * w - w / 2.0;
        const double a = EffectRandom::Fraction() * 2 * EffectRandom::kPi;
        p->mX = float(cx + r * std::cos(a));
        p->mY = float(cy + (w != 0 ? r * std::sin(a) * h / w : 0.0));
    }
    // Needs at least one image id, which Update checks before it spawns.
    p->mImage = GetImageById(mParticleImageIds[size_t(RandomBelow(int(mParticleImageIds.size())))]);
    // A range of 200 gives -100 to 99 thousandths, so -0.1 to 0.099 pixels per update.
    p->mVelX = mVelXRange != 0 ? float((RandomBelow(mVelXRange) - mVelXRange / 2) * 0.001) : 0.0f;
    p->mVelY = mVelYRange != 0 ? float((RandomBelow(mVelYRange) - mVelYRange / 2) * 0.001) : 0.0f;
    p->mColor = 0xFFFFFF;
    p->mGravity = 0;
}

bool AreaParticleEffect::Update()
{
    // Progress through the run time; a burst without one is over from the start.
    const bool timed = mDuration > 0;
    const double progress = timed ? double(mFrame) / mDuration : mRateCurve.mInHigh;
    if (timed && !mParticleImageIds.empty())
    {
        // The total keeps its fraction between updates, so slow rates still spawn: at 0.4 per
        // update it reads 0.4, 0.8, 1.2, and the third update creates one particle.
        const int whole = EffectRandom::Truncate(mSpawnAccum);
        const double rate = double(mWidth) * mHeight * mRatePerArea * (mCircular ? 1.5 : 1.0);
        mSpawnAccum += mRateCurve.GetOutVal(progress) * rate;
        for (int i = whole; i < EffectRandom::Truncate(mSpawnAccum); ++i)
            Spawn();
    }

    const double lifeEnd = mScaleCurve.mInHigh;
    // Walking backwards makes the removal below work: the last particle, moved into the freed
    // slot, has already been stepped in this pass.
    for (size_t i = mParticles.size(); i-- > 0;)
    {
        ParticleData* p = mParticles[i];
        ++p->mAge;
        // Age counts updates, 100 to one unit of the curves' input. With a range ending at 0.5, a
        // particle lives through age 50 and is deleted at 51.
        if (p->mAge / 100.0 <= lifeEnd)
        {
            p->mVelY += p->mGravity;
            p->mX += p->mVelX;
            p->mY += p->mVelY;
        }
        else
        {
            delete p;
            mParticles[i] = mParticles.back();
            mParticles.pop_back();
        }
    }
    ++mFrame;
    return progress < mRateCurve.mInHigh || !mParticles.empty();
}

void AreaParticleEffect::DrawOverlay(Graphics* g)
{
    for (ParticleData* p : mParticles)
    {
        if (!p->mImage)
            continue;
        g->SetColorizeImages(true);
        if (mAdditive)
            g->SetDrawMode(1);
        const double age = p->mAge / 100.0;
        const float scale = float(mScaleCurve.GetOutVal(age));
        const double opacity = mAlphaCurve.GetOutVal(age);
        // An alpha scale above 1 can overshoot: 2 times an opacity of 0.8 gives 408, held at 255.
        const int alpha = std::clamp(EffectRandom::Truncate(mAlphaScale * opacity * 255), 0, 255);
        g->SetColor(Color(p->mColor, alpha));
        Transform transform;
        transform.Scale(scale, scale);
        g->DrawImageTransform(p->mImage, transform, p->mX, p->mY);
        // Put back after each particle so that later drawing is neither tinted nor additive.
        g->SetDrawMode(0);
        g->SetColor(Color::White);
        g->SetColorizeImages(false);
    }
}

} // namespace Vask
