/*
 * Moves and draws one pooled particle. Update ages it, reads the emitter's curves at the new age,
 * and returns false once the life is used up. Draw reads the same curves without changing the
 * particle, then adds fades, tint, spiral and rotation, and converts board units to pixels last.
 */
#include "game/Field/GameParticle.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VaskTransform2D.h"
#include "game/Field/EffectRandom.h"
#include "game/Field/Emitter.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

int TintByte(double component)
{
    // Clamping keeps a component above 1 from spilling into the neighbouring colour byte: 2.0
    // gives 510, held to 255.
    return std::clamp(EffectRandom::Truncate(component * 255), 0, 255);
}

} // namespace

GameParticle::GameParticle(Emitter* emitter)
    : mX(0), mY(0), mAccX(0), mAccY(0), mImage(nullptr), mAge(0), mLife(0), mEmitter(emitter), mVelX(0),
      mVelY(0), mAlphaFadeAt(-1), mAlphaInto(0), mRotation(0), mScale(0), mOrientRotToVel(false),
      mSpiralCount(0), mSpiralRadius(0), mSpiralPhase(0)
{
}

float GameParticle::GetLifeFraction() const
{
    // A life of 0 counts as finished and avoids a division by zero.
    return mLife > 0 ? float(mAge) / float(mLife) : 1.0f;
}

bool GameParticle::Update()
{
    // Ageing comes first, so a particle with a life of 1 ends on its first update.
    ++mAge;
    const double t = GetLifeFraction();
    Emitter& e = *mEmitter;
    mRotation += Emitter::DegToRad(float(e.mRotationVelCurve.GetOutVal(t)));
    // The move uses the velocity from before this update's acceleration: with velocity 2 and
    // acceleration 1 it moves 2 now and 3 next time.
    mX += float(e.mVelXCurve.GetOutVal(t)) + mVelX;
    mY += float(e.mVelYCurve.GetOutVal(t)) + mVelY;
    mVelX += mAccX;
    mVelY += mAccY;
    const double scaleVel = e.mScaleVelCurve.GetOutVal(t);
    if (scaleVel != 0)
    {
        mScale += float(scaleVel);
        // A particle whose own scale shrinks to nothing ends early, through the age test below.
        if (mScale <= 0)
            mAge = mLife;
    }
    return mAge < mLife;
}

void GameParticle::Draw(Graphics* g, int offsetX, int offsetY)
{
    if (!mImage)
        return;
    Emitter& e = *mEmitter;
    const double t = GetLifeFraction();
    double alpha = e.mAlphaCurve.GetOutVal(t);
    // Fade-in wins over fade-out. With a fade-out from 60 and a life of 100, age 80 leaves half
    // the curve's alpha; the last condition keeps the divisor above zero.
    if (mAlphaInto >= 1 && mAge < mAlphaInto)
        alpha = double(mAge) / mAlphaInto * alpha;
    else if (mAlphaFadeAt >= 0 && mAge >= mAlphaFadeAt && mLife > mAlphaFadeAt)
        alpha = alpha * (1.0 - double(mAge - mAlphaFadeAt) / double(mLife - mAlphaFadeAt));
    const int tint = TintByte(e.mColorRCurve.GetOutVal(t)) << 16 |
                     TintByte(e.mColorGCurve.GetOutVal(t)) << 8 | TintByte(e.mColorBCurve.GetOutVal(t));
    const bool colorize = alpha != 1.0 || tint != 0xFFFFFF;
    if (colorize)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(tint, EffectRandom::Truncate(std::clamp(alpha, 0.0, 1.0) * 255)));
    }

    float x = float(e.mPosXCurve.GetOutVal(t)) + float(offsetX) + mX;
    float y = float(e.mPosYCurve.GetOutVal(t)) + float(offsetY) + mY;
    float sx = 0, sy = 0;
    if (mSpiralCount != 0)
    {
        const float u = float(mAge) + 0.8f;
        // Wraps the age into one life; the integer division needs mLife to be at least 1. The
        // radius shrinks as f grows, so the spiral closes on the path.
        const float f = u - float(mLife * (int(u) / mLife));
        const float phase = f / float(mLife) * mSpiralCount;
        const float radius = (float(mLife) - f) / float(mLife) * float(mSpiralRadius);
        const double turn = (phase + mSpiralPhase) * 2 * EffectRandom::kPi;
        sx = float(radius * std::cos(turn));
        sy = float(radius * std::sin(turn));
        x += sx;
        y += sy;
    }
    float angle = Emitter::DegToRad(float(e.mRotationCurve.GetOutVal(t))) + mRotation;
    const float scale = float(e.mScaleCurve.GetOutVal(t)) + mScale;
    const float toPixels = float(FieldView::BoardHeight()) / 600.0f;
    const int w = mImage->mWidth, h = mImage->mHeight;
    const TRect<int> src(0, 0, w - 1, h - 1);
    if (angle != 0 || mOrientRotToVel)
    {
        if (mOrientRotToVel)
        {
            const float vx = float(e.mVelXCurve.GetOutVal(t)) + mVelX + sx;
            const float vy = float(e.mVelYCurve.GetOutVal(t)) + mVelY + sy;
            if (vx != 0)
            {
                // The angle is measured from the +y direction. The arctangent covers only half a
                // turn, so negative vy adds pi: (1, -1) gives -pi/4 + pi.
                angle += std::atan(vx / vy);
                if (vy < 0)
                    angle += float(EffectRandom::kPi);
            }
        }
        VaskTransform2D matrix;
        matrix.Scale(scale, scale);
        matrix.RotateRad(angle);
        g->DrawImageMatrix(mImage, matrix, src, x * toPixels - float(w / 2), y * toPixels - float(h / 2));
    }
    else
    {
        // Half the scaled size is subtracted to keep the picture centred: width 32 at scale 0.5
        // draws 16 wide, shifted by 8.
        const int dw = EffectRandom::Truncate(w * scale), dh = EffectRandom::Truncate(h * scale);
        g->DrawImage(mImage,
                     TRect<int>(int(x * toPixels - float(dw / 2)), int(y * toPixels - float(dh / 2)), dw, dh),
                     src);
    }
    if (colorize)
    {
        g->SetColorizeImages(false);
        g->SetColor(Color::White);
    }
}

} // namespace Vask
