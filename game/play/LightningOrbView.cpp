/*
 * Paints the lightning orb in layers, back to front: the rear halves of its rings, the rod picture
 * for its state, its sparks, then the front halves, so the rings seem to circle the rod. The orb's
 * positions are in units of a field 600 high and become pixels through the board's height.
 */
#include "game/play/LightningOrbView.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/EffectRandom.h"
#include "game/Field/FieldView.h"
#include "game/play/LightningSparkEffect.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LightningOrbBoard.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The rings fading out as they rise and widen; image is the back or the front half.
void DrawRings(Graphics* g, const LightningOrb& orb, Image* image, int offsetY)
{
    // The ring life is the divisor below, so anything under 1 must stop here.
    if (!image || orb.mRings.empty() || orb.mRingLife < 1)
        return;
    const float S = float(FieldView::BoardHeight());
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    for (int left : orb.mRings)
    {
        // Age runs from 0 for a new ring to 1 for a spent one. Opacity climbs to 205 by 0.4, holds
        // until 0.6, then falls to 0: with a ring life of 100 and 80 left, t is 0.2 and alpha
        // about 102.
        const float t = 1 - float(left) / float(orb.mRingLife);
        float alpha = 205;
        if (t < 0.4f)
            alpha = t / 0.4f * 205;
        if (t > 0.6f)
            alpha *= 1 - (t - 0.6f) / 0.39999998f;
        g->SetColor(Color(0xFFFFFF, std::clamp(EffectRandom::Truncate(alpha), 0, 255)));
        // A ring grows from 0.45 to 0.85 of its picture's size while it climbs 44 field units.
        const float m = t * 0.4f + 0.45f;
        const int rw = EffectRandom::Truncate(image->mWidth * m),
                  rh = EffectRandom::Truncate(image->mHeight * m);
        g->DrawImage(image, EffectRandom::Truncate(float(orb.mDrawX - rw / 2) * S / 600),
                     EffectRandom::Truncate((orb.mY - float(rh / 2) + float(offsetY) - t * 44) * S / 600),
                     EffectRandom::Truncate(S * float(rw) / 600),
                     EffectRandom::Truncate(float(rh) * S / 600));
    }
    g->SetDrawMode(0);
    g->SetColor(Color::White);
    g->SetColorizeImages(false);
}

} // namespace

void LightningOrbView::Draw(Graphics* g, const LightningOrb& orb)
{
    LightningOrbBoard* board = LightningOrbBoard::Get();
    if (orb.mY >= 600 || !board || !board->GetBucket())
        return;
    Image* image = IMAGE_LIGHTNING_ROD_ON;
    if (orb.mState == LightningOrb::kRising || orb.mState == LightningOrb::kHovering)
        image = IMAGE_LIGHTNING_ROD_ZAP;
    else if (orb.mState == LightningOrb::kLingering || orb.mState == LightningOrb::kSinking)
        image = IMAGE_LIGHTNING_ROD;
    const int S = FieldView::BoardHeight();
    DrawRings(g, orb, IMAGE_LIGHTNING_ROD_RING_BACK, 40);
    // Only the rod's centre follows the board's scale; the picture keeps its own pixel size.
    if (image)
        g->DrawImage(image, orb.mX * S / 600 - image->mWidth / 2,
                     int(orb.mY * float(S) / 600 - float(image->mHeight / 2)));
    LightningSparkEffect::DrawSparks(g, orb.mSparks, orb.mX, int(orb.mY - 2));
    DrawRings(g, orb, IMAGE_LIGHTNING_ROD_RING_FRONT, 40);
}

} // namespace Vask
