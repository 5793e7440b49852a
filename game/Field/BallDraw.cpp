/*
 * Draws a ball in one of three ways: a round rir through its record or image, a plain ball with
 * hat, shadow and lightning, or a spinning fireball. The radius makes the choice between the last
 * two, since a plain ball has exactly mDefRadius. Field positions are scaled by the board height
 * over 600, and the drawn position rather than the physical one is used, so slow motion looks
 * smooth. Colour, colorizing and draw mode are shared state of the Graphics, so a change made for
 * one image has to be undone before the next.
 */
#include "game/Field/Ball.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/FieldView.h"
#include "game/Field/RirSparks.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

VaskVector2 Ball::ImageCorner() const
{
    // A ball held in the launcher stands at its centre.
    const float px = mFixed ? mX : mDrawX;
    const float py = mFixed ? mY : mDrawY;
    const double scale = static_cast<double>(FieldView::BoardHeight()) / 600.0;
    // At a board height of 1200 the scale is 2, so x 100 with an image 24 wide puts the corner at
    // 188.
    return VaskVector2(static_cast<float>(px * scale - IMAGE_BALL->mWidth / 2),
                       static_cast<float>(py * scale - IMAGE_BALL->mHeight / 2));
}

void Ball::DrawVeiled(Graphics* g, int alpha)
{
    // Keeps to the case in which Draw shows the plain ball image, so that no veil lands where that
    // image was not drawn.
    if (alpha <= 0 || mShapeType == SHAPE_RIR_BALL || mIsHat || mRadius != mDefRadius ||
        IMAGE_BALL == nullptr)
        return;
    const VaskVector2 corner = ImageCorner();
    g->SetColorizeImages(true);
    g->SetColor(Color(0x000000, alpha));
    g->DrawImageF(IMAGE_BALL, corner.x, corner.y);
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

void Ball::Draw(Graphics* g)
{
    if (mShapeType == SHAPE_RIR_BALL)
    {
        if (mRirInfo.get())
            mRirInfo->DrawBall(this, g, false);
        else if (mImage != nullptr)
            PhysObj::DrawImage(g, mX, mY, 0, true, false);
        return;
    }
    if (mIsHat)
        return;

    // Update and UpdateSlowMo do not refresh the drawn position of a fixed ball, so its real one
    // is used.
    const float px = mFixed ? mX : mDrawX;
    const float py = mFixed ? mY : mDrawY;
    FieldView* view = FieldView::Get();
    const int clock = view ? view->GetUpdateCount() : 0;
    const double scale = static_cast<double>(FieldView::BoardHeight()) / 600.0;

    if (mRadius == mDefRadius)
    {
        if (mHasHat)
            DrawHat(g);
        if (IMAGE_BALL != nullptr)
        {
            const VaskVector2 corner = ImageCorner();
            const float sx = corner.x, sy = corner.y;
            if (IMAGE_BALLSHADOW != nullptr)
            {
                // The shadow goes first to lie under the ball, 2 pixels left and down, at alpha 96
                // of 255.
                g->SetColorizeImages(true);
                g->SetColor(Color(0x000000, 0x60));
                g->DrawImageF(IMAGE_BALLSHADOW, sx - 2, sy + 2);
                g->SetColorizeImages(false);
            }
            g->DrawImageF(IMAGE_BALL, sx, sy);
        }
        if (mElectrified && view != nullptr && IMAGE_LIGHTNING_SPARK != nullptr)
        {
            // Six sparks circle the ball 9 pixels out, each lit 4 of every 24 frames of its rhythm.
            g->SetColorizeImages(true);
            for (int i = 0; i < 6; ++i)
            {
                // The offset of 1371 sets neighbouring sparks about 98 degrees apart, and a full
                // circle takes about 5027 counts of the clock.
                const float a = static_cast<float>(clock + 1371 * i) * -0.00125f;
                // The factor 3 * i + 7 gives the sparks different speeds: the first changes cel
                // about every 7 counts, the last about every 2.3. Cels 4 to 23 are the dark part
                // of the cycle.
                const int cel = ((3 * i + 7) * clock / 50) % 24;
                if (cel >= 4)
                    continue;
                const TRect<int> rect = IMAGE_LIGHTNING_SPARK->GetCelRect(cel);
                g->SetDrawMode(1);
                g->SetColor(Color(0xFFFFFF, 200));
                const float x =
                    static_cast<float>(px * scale - rect.mWidth / 2 + 7 * scale + 9 * std::sin(a));
                const float y =
                    static_cast<float>(py * scale - rect.mHeight / 2 + 7 * scale + 9 * std::cos(a));
                g->DrawImageRotatedF(IMAGE_LIGHTNING_SPARK, x, y, a, &rect);
                g->SetDrawMode(0);
            }
            g->SetColorizeImages(false);
        }
    }
    else if (mFireball)
    {
        if (mHasHat)
            DrawHat(g);
        // The corner lies radius + 5 units from the centre, 15 for a fireball of radius 10.
        if (IMAGE_FIREBALL != nullptr)
            g->DrawImageRotatedF(IMAGE_FIREBALL, static_cast<float>((px - (mRadius + 5)) * scale),
                                 static_cast<float>((py - (mRadius + 5)) * scale), clock * 0.05);
    }

    if (mSparkEffect != nullptr)
    {
        mSparkEffect->Draw(g, static_cast<int>(mDrawX), static_cast<int>(mDrawY));
        mSparkEffect->SetScale(mFireball ? 0.65f : 0.4f);
    }
}

void Ball::DrawHat(Graphics* g)
{
    Image* image = mHatBall.get() ? IMAGE_MAGICHAT : IMAGE_HAT;
    if (image == nullptr)
        return;
    // The hat's offset from the real ball is added to the drawn one, so the hat stays with the
    // ball in slow motion.
    const float hx = mDrawX + (mHatX - mX);
    const float hy = mDrawY + (mHatY - mY);
    // The lean reaches its limit of 45 degrees at a horizontal speed of 3; at 1.5 it is 22.5.
    const float tilt = std::clamp(mVelX / 3, -1.0f, 1.0f) * 0.7853982f;
    const double scale = static_cast<double>(FieldView::BoardHeight()) / 600.0;
    // The 20 is taken off after scaling, so it stays 20 pixels at any board height.
    g->DrawImageRotatedF(image, static_cast<float>(hx * scale - image->mWidth / 2),
                         static_cast<float>(hy * scale - image->mHeight / 2 - 20), tilt);
}

} // namespace Vask
