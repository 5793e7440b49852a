/*
 * Draws a rir's body, then brightens it by drawing the same body again on top. DrawBall and
 * DrawBrick each pass DrawOverlays a lambda that calls them back with glowPass true. That second
 * pass returns early from DrawOverlays and skips the sparks, which is what ends the recursion.
 */
#include "game/Field/RirInfo.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TriVertex.h"
#include "game/Field/Ball.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/Brick.h"
#include "game/Field/RirSparks.h"
#include "game/Field/StackTriangles.h"

namespace Vask
{

namespace
{

// How far a blinking peg brightens at the pulse's peak (alpha of its additive redraw).
constexpr int kBlinkPeak = 80;

// Draws again additively in white at alpha, with colourised images, then back to normal drawing.
template <class Redraw> void DrawAdditive(Graphics* g, int alpha, Redraw redraw)
{
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    g->SetColor(Color(0xFFFFFF, alpha));
    redraw();
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

} // namespace

// A blink goes before the glow, but a hit rir does not blink and can still glow. Alpha is 40 for a
// blink at counter 20 (half of kBlinkPeak) and 127 for a glow of 0.5.
template <class Redraw> void RirInfo::DrawOverlays(Graphics* g, bool glowPass, Redraw redraw)
{
    if (glowPass)
        return;
    if (mFlashType == kFlashBlink && mFlashCnt != 0 && !mHit)
    {
        // The unlit peg brightens in its own colour, never taking the lit look of a hit peg.
        DrawAdditive(g, static_cast<int>(kBlinkPeak * BlinkPulse(mFlashCnt)), [&] { redraw(true); });
    }
    else if (mGlow != 0)
        DrawAdditive(g, static_cast<int>(mGlow * 255), [&] { redraw(true); });
}

void RirInfo::DrawBall(Ball* ball, Graphics* g, bool glowPass)
{
    if (mType < RirType_Blue || mType > RirType_Green)
        return;
    // An unhit rir of kind 2 takes image 1, a hit one image 5. The check above keeps the index
    // within 0 to 7.
    const int index = mHit ? mType + 3 : mType - 1;
    Image* image = GetRirImage(index, false);
    if (image != nullptr)
    {
        const float cx = static_cast<float>(LevelToPixelsF(ball->mX));
        const float cy = static_cast<float>(LevelToPixelsF(ball->mY));
        const int hw = image->mWidth / 2;
        const int hh = image->mHeight / 2;
        Image* large = mFullSized ? GetRirImage(index, true) : nullptr;
        if (large != nullptr)
        {
            // The large image squeezed into the small one's footprint, so the zoom enlarges it sharply.
            const float l = cx - static_cast<float>(image->mWidth) / 2;
            const float r = cx + static_cast<float>(image->mWidth) / 2;
            const float t = cy - static_cast<float>(image->mHeight) / 2;
            const float b = cy + static_cast<float>(image->mHeight) / 2;
            // Texture coordinates run from 0 to 1 over the whole image; the two triangles share
            // the diagonal from top left to bottom right.
            const TriVertex topLeft(l, t, 0, 0), bottomLeft(l, b, 0, 1), bottomRight(r, b, 1, 1),
                topRight(r, t, 1, 0);
            DrawTriangleOnStack(g, large, topLeft, bottomLeft, bottomRight);
            DrawTriangleOnStack(g, large, topLeft, bottomRight, topRight);
        }
        else
        {
            const float x = cx - static_cast<float>(hw);
            const float y = cy - static_cast<float>(hh);
            // A resting ball is rounded to whole pixels, while a moving one keeps its fraction so
            // that it glides instead of jumping from pixel to pixel.
            if (ball->mVelX == 0 && ball->mVelY == 0)
                g->DrawImage(image, static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f));
            else
                g->DrawImageF(image, x, y);
        }
    }
    DrawOverlays(g, glowPass, [&](bool pass) { DrawBall(ball, g, pass); });
    // Sparks take level coordinates, so the position is passed without conversion to pixels.
    if (!glowPass && mSparks != nullptr)
        mSparks->Draw(g, static_cast<int>(ball->mX), static_cast<int>(ball->mY));
}

void RirInfo::DrawBrick(Brick* brick, Graphics* g, bool glowPass)
{
    if (mType < RirType_Blue || mType > RirType_Green)
        return;
    const int index = mHit ? mType + 3 : mType - 1;
    // Mode 2 leaves out body and overlays, mode 1 adds an outline to them; the sparks are drawn in
    // either mode.
    if (PhysObj::mOutlineMode != 2)
    {
        brick->DrawBrick(g, index);
        DrawOverlays(g, glowPass, [&](bool pass) { DrawBrick(brick, g, pass); });
    }
    if (PhysObj::mOutlineMode == 1)
        brick->DrawPoly(g, 0, 0xFFFFFF);
    if (!glowPass && mSparks != nullptr)
    {
        const VaskVector2 centre = brick->GetCenter();
        mSparks->Draw(g, static_cast<int>(centre.x), static_cast<int>(centre.y));
    }
}

} // namespace Vask
