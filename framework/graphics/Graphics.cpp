#include "framework/graphics/Graphics.h"

#include "framework/app/AutoCrit.h"
#include "framework/app/CritSect.h"
#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PolyClip.h"
#include "framework/graphics/VaskVector3.h"
#include "framework/graphics/VertexBatch.h"

#include <GLES/gl.h>

namespace Vask
{

namespace
{

std::list<VaskMatrix3> gTransformStack;

// Triangles handed to one triangle blit: 2698 triangles are 8094 vertices, one batch.
constexpr int kTrianglesPerBlit = 2698;

void MapThroughTop(float* x, float* y)
{
    const VaskVector3 p = gTransformStack.back() * VaskVector3(*x, *y, 1.0f);
    *x = p.x;
    *y = p.y;
}

} // namespace

Graphics::Graphics(MemoryImage* dest)
{
    mTransX = 0.0f;
    mTransY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mScaleOrigX = 0.0f;
    mScaleOrigY = 0.0f;
    mFont = nullptr;
    mDrawMode = 0;
    mColorizeImages = false;
    mFastStretch = false;
    mWriteColoredString = true;
    mLinearBlend = false;
    mDestImage = dest;
    mColor = Color(0, 0, 0, 255);
    ClearClipRect();
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics()
{
    if (mDestImage != nullptr)
        FlushGraphics();
}

Graphics* Graphics::Create()
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    CopyStateFrom(&mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::PushTransform(const VaskMatrix3& m, bool concatenate)
{
    if (!gTransformStack.empty() && concatenate)
        gTransformStack.push_back(m * gTransformStack.back());
    else
        gTransformStack.push_back(m);
}

void Graphics::PopTransform()
{
    if (!gTransformStack.empty())
        gTransformStack.pop_back();
}

std::list<VaskMatrix3>& Graphics::GetTransformStack()
{
    return gTransformStack;
}

void Graphics::SetupDestContext()
{
    if (mDestImage != nullptr)
        SelectRenderTarget(unsigned(mDestImage->mRenderTargetId), mDestImage->mFrameBuffer, mDestImage->mTexWidth,
                           mDestImage->mTexHeight);
    else
        SelectRenderTarget(0, 0, 0, 0);
}

void Graphics::ClearClipRect()
{
    if (mDestImage != nullptr)
        mClipRect = TRect<int>(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    else if (gVaskAppBase != nullptr)
        mClipRect = TRect<int>(0, 0, gVaskAppBase->mWidth, gVaskAppBase->mHeight);
    else
        mClipRect = TRect<int>(0, 0, 0, 0);
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    ClearClipRect();
    ClipRect(x, y, width, height);
}

void Graphics::SetClipRect(const TRect<int>& rect)
{
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    mClipRect = mClipRect.Intersection(TRect<int>(int(float(x) + mTransX), int(float(y) + mTransY), width, height));
}

void Graphics::ClipRect(const TRect<int>& rect)
{
    ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::SetScale(float sx, float sy, float cx, float cy)
{
    mScaleX = sx;
    mScaleY = sy;
    mScaleOrigX = cx + mTransX;
    mScaleOrigY = cy + mTransY;
}

void Graphics::Clear()
{
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0 || width <= 0 || height <= 0)
        return;
    const TRect<int> r =
        TRect<int>(int(float(x) + mTransX), int(float(y) + mTransY), width, height).Intersection(mClipRect);

    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, !mFastStretch);
    BeginPrimitive(6, GL_TRIANGLES);
    const uint32_t c = PremultiplyColor(mColor);
    const float x0 = float(r.mX);
    const float y0 = float(r.mY);
    const float x1 = float(r.mX + r.mWidth);
    const float y1 = float(r.mY + r.mHeight);
    float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y1}, {x1, y1}};
    const bool transformed = !gTransformStack.empty();
    for (auto& corner : corners)
    {
        if (transformed)
            MapThroughTop(&corner[0], &corner[1]);
        AddVertex(corner[0], corner[1], c, 0.0f, 0.0f);
    }
}

void Graphics::FillRect(const TRect<int>& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const TRect<int>& rect)
{
    DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::PolyFill(const TPoint<int>* points, int count)
{
    if (count <= 2)
        return;
    VertexList list;
    const uint32_t packed = (uint32_t(mColor.mAlpha) << 24) | (uint32_t(mColor.mRed) << 16) |
                            (uint32_t(mColor.mGreen) << 8) | uint32_t(mColor.mBlue);
    const bool transformed = !gTransformStack.empty();
    for (int i = 0; i < count; ++i)
    {
        VERTEX v{float(points[i].mX) + mTransX, float(points[i].mY) + mTransY, packed, 0.0f, 0.0f};
        if (transformed)
            MapThroughTop(&v.x, &v.y);
        list.push_back(v);
    }
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, !mFastStretch);
    DrawPolyClipped(&mClipRect, list);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    const float ax = float(x1) + mTransX;
    const float ay = float(y1) + mTransY;
    const float bx = float(x2) + mTransX;
    const float by = float(y2) + mTransY;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, !mFastStretch);
    const uint32_t c = PremultiplyColor(mColor);
    BeginPrimitive(2, GL_LINES);
    AddVertex(ax, ay, c, 0.0f, 0.0f);
    AddVertex(bx, by, c, 0.0f, 0.0f);
}

void Graphics::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                                Image* image, float tx, float ty, bool blend)
{
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    while (count > 0)
    {
        const int n = count < kTrianglesPerBlit ? count : kTrianglesPerBlit;
        image->BltTrianglesTex(triangles, n, mClipRect, color, drawMode, tx, ty, blend);
        triangles += n;
        count -= kTrianglesPerBlit;
    }
}

void Graphics::DrawTrianglesTex(Image* image, const TriVertex (*triangles)[3], int count)
{
    const Color color = mColorizeImages ? mColor : Color::White;
    DrawTrianglesTex(triangles, count, color, mDrawMode, image, mTransX, mTransY, mLinearBlend);
}

void Graphics::DrawTriangleTex(const TriVertex& a, const TriVertex& b, const TriVertex& c, const Color& color,
                               int drawMode, Image* image, bool blend)
{
    const TriVertex triangle[1][3] = {{a, b, c}};
    DrawTrianglesTex(triangle, 1, color, drawMode, image, mTransX, mTransY, blend);
}

void Graphics::DrawTriangleTex(Image* image, const TriVertex& a, const TriVertex& b, const TriVertex& c)
{
    const Color color = mColorizeImages ? mColor : Color::White;
    DrawTriangleTex(a, b, c, color, mDrawMode, image, mLinearBlend);
}

} // namespace Vask
