/*
 * Draws a brick as a strip of textured triangles running from end 1 to end 2. ConfigureBrick pairs
 * the inner and outer outline points into mStrip, in coordinates relative to the pivot, and
 * DrawBrick turns these into display pixels in mScreenStrip, which it keeps between draws while
 * the brick has hardly moved. The strip is built when mStripCount is 0, so a changed outline takes
 * effect only after the count is back at 0. Without a rir record there is no image and DrawBrick
 * draws nothing.
 */
#include "game/Field/Brick.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/StackTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

void Brick::Draw(Graphics* g)
{
    if (mRirInfo.get())
        mRirInfo->DrawBrick(this, g, false);
    else
        Poly::Draw(g);
}

Image* Brick::GetBrickImage(int index)
{
    static const int NormalIds[] = {ResId::IMAGE_BRICK0, ResId::IMAGE_BRICK1, ResId::IMAGE_BRICK2,
                                    ResId::IMAGE_BRICK3, ResId::IMAGE_BRICK4, ResId::IMAGE_BRICK5,
                                    ResId::IMAGE_BRICK6, ResId::IMAGE_BRICK7, -1};
    static const int ColorBlindIds[] = {ResId::IMAGE_BRICKCB0, ResId::IMAGE_BRICKCB1, ResId::IMAGE_BRICKCB2,
                                        ResId::IMAGE_BRICKCB3, ResId::IMAGE_BRICKCB4, ResId::IMAGE_BRICKCB5,
                                        ResId::IMAGE_BRICKCB6, ResId::IMAGE_BRICKCB7, -1};
    if (!mRirInfo.get() || index < 0 || index > 7)
        return nullptr;
    return GetImageById(RirInfo::mColorblind ? ColorBlindIds[index] : NormalIds[index]);
}

void Brick::ConfigureBrick(int index)
{
    Image* image = GetBrickImage(index);
    if (image == nullptr || image->mWidth < 1 || image->mHeight < 1)
        return;
    const float w = static_cast<float>(image->mWidth);
    const float h = static_cast<float>(image->mHeight);
    // Texture coordinates stay one texel inside each border; an image 64 wide is used from 1/64 to
    // 63/64.
    const float uLow = 1 / w, uHigh = (w - 1) / w;
    const float vLow = 1 / h, vHigh = (h - 1) / h;

    const int in1 = mCornerIdx[INNER_END1], in2 = mCornerIdx[INNER_END2];
    const int out1 = mCornerIdx[OUTER_END1], out2 = mCornerIdx[OUTER_END2];
    const int nIn = std::abs(in2 - in1) + 1;
    const int nOut = std::abs(out2 - out1) + 1;
    // The outline runs backwards along the inner side, so each side has its own step to be walked
    // from end 1 to end 2. A brick curved on both sides with two segments has inner indices 3, 2,
    // 1, 0 beside outer 4, 5, 6, 7.
    const int stepIn = in2 > in1 ? 1 : -1;
    const int stepOut = out2 > out1 ? 1 : -1;
    const int m = std::max(nIn, nOut);
    mStripCount = 0;
    // A strip that would not fit, or would reach past the outline, stays unbuilt.
    const int points = static_cast<int>(mPoints.size());
    if (2 * m > kMaxStripVertices || std::min({in1, in2, out1, out2}) < 0 ||
        std::max({in1, in2, out1, out2}) + 1 >= points || nIn < 2 || nOut < 2)
        return;

    float vInner = vLow, vOuter = vHigh;
    if (mFlipTexture)
        std::swap(vInner, vOuter);

    for (int k = 0; k < m; ++k)
    {
        int iIn, iOut;
        if (nIn > nOut)
        {
            iIn = in1 + k * stepIn;
            iOut = out1 + (k * stepOut * nOut) / (m - 1);
        }
        else if (nIn < nOut)
        {
            // The flat inner side has fewer points, so each serves several outer ones: with 2
            // inner and 4 outer points and in1 = 1, iIn goes 1, 1, 0, 0.
            iIn = in1 + (k * stepIn * nIn) / m;
            iOut = out1 + k * stepOut;
        }
        else
        {
            iIn = in1 + k * stepIn;
            iOut = out1 + k * stepOut;
        }
        // The share of the way from end 1 to end 2, counted in points and not in length, sets u
        // along the image.
        const double tIn = static_cast<double>(std::abs(iIn - in1)) / (nIn - 1);
        const double tOut = static_cast<double>(std::abs(iOut - out1)) / (nOut - 1);
        const float uIn = static_cast<float>(tIn * uHigh + (1 - tIn) * uLow);
        const float uOut = static_cast<float>(tOut * uHigh + (1 - tOut) * uLow);
        const VaskVector2& pIn = mPoints[std::clamp(iIn, 0, points - 1)];
        const VaskVector2& pOut = mPoints[std::clamp(iOut, 0, points - 1)];
        mStrip[mStripCount++] = TriVertex(pIn.x, pIn.y, uIn, vInner);
        mStrip[mStripCount++] = TriVertex(pOut.x, pOut.y, uOut, vOuter);
    }

    float minX = 32767, minY = 32767, maxX = -32767, maxY = -32767;
    for (int i = 0; i < mStripCount; ++i)
    {
        minX = std::min(minX, mStrip[i].x);
        minY = std::min(minY, mStrip[i].y);
        maxX = std::max(maxX, mStrip[i].x);
        maxY = std::max(maxY, mStrip[i].y);
    }
    mImageDX = (minX + maxX) / 2;
    mImageDY = (minY + maxY) / 2;
    mStripBounds[0] = minX - 1;
    mStripBounds[1] = minY - 1;
    mStripBounds[2] = maxX - minX + 1;
    mStripBounds[3] = maxY - minY + 1;
}

void Brick::DrawBrick(Graphics* g, int index)
{
    FieldView* view = FieldView::Get();
    const bool zoomed = view != nullptr && view->IsZoomedView();
    if (mStripCount == 0)
    {
        // The texture coordinates do not depend on where the brick stands, so they are copied
        // once, when the strip is built.
        ConfigureBrick(index);
        for (int i = 0; i < mStripCount; ++i)
        {
            mScreenStrip[i].u = mStrip[i].u;
            mScreenStrip[i].v = mStrip[i].v;
        }
    }
    Image* image = GetBrickImage(index);
    if (mStripCount == 0 || image == nullptr)
        return;

    const float hx = (mStripBounds[2] + 3) / 2;
    const float hy = (mStripBounds[3] + 3) / 2;
    const float sx = mCenterX + mImageDX - hx;
    const float sy = mCenterY + mImageDY - hy;
    const bool linear = g->GetLinearBlend();
    g->SetLinearBlend(true);

    // mDrawnX and mDrawnY change only when the pixels are recomputed, so small moves add up: at
    // 0.4 units a draw the third one reaches 1.2 and recomputes. mRotationStopped forces one pass
    // even at angle 0, as the kept pixels may still be turned.
    const bool reuse = !zoomed && !mDrawnZoomed && std::fabs(sx - mDrawnX) < 1 &&
                       std::fabs(sy - mDrawnY) < 1 && mDrawAngle == 0 && !mRotationStopped;
    if (!reuse)
    {
        mRotationStopped = false;
        const float r = mDrawAngle;
        const float bx = mStripBounds[0];
        const float by = mStripBounds[1];
        // sx + px is mCenterX, so the rotation below turns the strip about the brick's centre.
        // Positive angles turn it counterclockwise on screen: an offset of (10, 0) at a quarter
        // turn becomes (0, -10).
        const float px = hx - mImageDX;
        const float py = hy - mImageDY;
        const float c = std::cos(r);
        const float s = std::sin(r);
        if (r != 0)
            mDrawnRotation = r;
        // Field units to display pixels: a board 768 high gives 1.28, so 100 units become 128
        // pixels.
        const double scale = static_cast<double>(FieldView::BoardHeight()) / 600.0;
        for (int i = 0; i < mStripCount; ++i)
        {
            float x, y;
            if (r != 0)
            {
                const float dx = (mStrip[i].x - bx) - px;
                const float dy = (mStrip[i].y - by) - py;
                x = sx + px + dx * c + dy * s;
                y = sy + py + dy * c - dx * s;
            }
            else
            {
                x = mStrip[i].x - bx + sx;
                y = mStrip[i].y - by + sy;
            }
            mScreenStrip[i].x = static_cast<float>(x * scale);
            mScreenStrip[i].y = static_cast<float>(y * scale);
        }
        mDrawnX = sx;
        mDrawnY = sy;
    }
    mDrawnZoomed = zoomed;

    // Inner and outer vertices alternate, so three in a row form a triangle and 8 vertices make 6
    // of them.
    for (int i = 0; i + 2 < mStripCount; ++i)
    {
        if (zoomed)
            DrawTriangleOnStack(g, image, mScreenStrip[i], mScreenStrip[i + 1], mScreenStrip[i + 2]);
        else
            g->DrawTriangleTex(image, mScreenStrip[i], mScreenStrip[i + 1], mScreenStrip[i + 2]);
    }
    g->SetLinearBlend(linear);
}

} // namespace Vask
