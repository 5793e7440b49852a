/*
 * Draws rectangles, polygons, lines, triangles and images into an image or onto the screen.
 * Coordinates take the object's translation first, and the clip rectangle is kept in those
 * translated coordinates. An image draw works out its target area, may describe it to the
 * text-draw observer, then takes GraphicsCritSect, selects the target with SetupDestContext and
 * hands the work to the Image. The convenience overloads end in a few methods that do this. The
 * transform stack is shared by all Graphics objects and is separate from the state that PushState
 * saves.
 */
#include "framework/graphics/Graphics.h"

#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/ArtDraw.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PolyClip.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/graphics/VaskVector3.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// An empty stack means no transform; otherwise the last element is the one in force, whichever
// Graphics object pushed it.
std::list<VaskMatrix3> gTransformStack;

// Triangles handed to one triangle blit: 2698 triangles are 8094 vertices, one batch.
constexpr int kTrianglesPerBlit = 2698;

// Replaces a point by its image under the transform in force. The stack must not be empty, so
// FillRect and PolyFill test for that first.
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
    // Reads mDestImage to find the size of the target, so it has to follow that assignment.
    ClearClipRect();
}

// Copies through the GraphicsState base alone; a field added to Graphics itself would not reach
// the copies that Create and DrawImageBox make.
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

// Saves the state for a later PopState, and pairs may nest. Transforms are not saved with it and
// need their own PushTransform and PopTransform pairs.
void Graphics::PushState()
{
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // The pointer leads into the stack, so the state is copied out before its element is removed.
    CopyStateFrom(&mStateStack.back());
    mStateStack.pop_back();
}

// Without concatenate the new matrix stands alone until it is popped, when the one below is in
// force again. With it, the finished product is stored, so PopTransform undoes a push without
// needing an inverse.
void Graphics::PushTransform(const VaskMatrix3& m, bool concatenate)
{
    // Points are multiplied on the right of the matrix, so the older transform acts on a point
    // first and the new one on its result.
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

void Graphics::LimitScreen(const TRect<int>* rect)
{
    AutoCrit lock(GraphicsCritSect);
    LimitScreenDrawing(rect);
}

std::list<VaskMatrix3>& Graphics::GetTransformStack()
{
    return gTransformStack;
}

// Drawing methods call this each time, with GraphicsCritSect held, because another Graphics may
// have selected a different target in between.
void Graphics::SetupDestContext()
{
    if (mDestImage != nullptr)
    {
        SelectRenderTarget(unsigned(mDestImage->mRenderTargetId), mDestImage->mFrameBuffer,
                           mDestImage->mTexWidth, mDestImage->mTexHeight);
        mDestImage->DrawnInto();
    }
    else
        SelectRenderTarget(0, 0, 0, 0);
}

void Graphics::ClearClipRect()
{
    if (mDestImage != nullptr)
        mClipRect = TRect<int>(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    else
    {
        int width = 0;
        int height = 0;
        GetScreenSize(&width, &height);
        mClipRect = TRect<int>(0, 0, width, height);
    }
}

// Resets before it clips, so the new rectangle may reach outside the old one, which ClipRect alone
// does not allow.
void Graphics::SetClipRect(int x, int y, int width, int height)
{
    ClearClipRect();
    ClipRect(x, y, width, height);
}

void Graphics::SetClipRect(const TRect<int>& rect)
{
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// Narrows the clip to what it shares with the given rectangle, once that is translated and cut to
// whole pixels: with mTransX at 10.5, an x of 3 becomes 13. A later Translate does not move the
// stored clip.
void Graphics::ClipRect(int x, int y, int width, int height)
{
    mClipRect =
        mClipRect.Intersection(TRect<int>(int(float(x) + mTransX), int(float(y) + mTransY), width, height));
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

// The centre is stored with the present translation added, so a later Translate moves what is
// drawn but not the point it is scaled about.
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

// Fills the part of the rectangle inside the clip, by a clear where that is possible and otherwise
// as two triangles. The clip is applied before the transform stack, so a transform moves the
// rectangle already cut. An alpha of 0 or an empty size draws nothing.
void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0 || width <= 0 || height <= 0)
        return;
    const TRect<int> whole(int(float(x) + mTransX), int(float(y) + mTransY), width, height);
    const TRect<int> r = whole.Intersection(mClipRect);
    ReportArt(nullptr, whole, TRect<int>(), false);

    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // Mode 1 adds to the pixels already there, which a clear would replace, and a transform could
    // move the rectangle off the target, so either one rules out the clear below.
    const uint32_t c = PremultiplyColor(mColor);
    // An opaque fill of the whole target (a fade's black at full strength) is a clear, which the
    // driver does without shading a pixel.
    if (mColor.mAlpha == 255 && mDrawMode != 1 && gTransformStack.empty() && ClearTargetIfCovered(r, c))
        return;
    const float x0 = float(r.mX);
    const float y0 = float(r.mY);
    const float x1 = float(r.mX + r.mWidth);
    const float y1 = float(r.mY + r.mHeight);
    float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y1}, {x1, y1}};
    if (!gTransformStack.empty())
        for (auto& corner : corners)
            MapThroughTop(&corner[0], &corner[1]);
    // A transform can make any corner the outermost one, so the bounds come from the mapped
    // corners and not from x0 to y1.
    float left = corners[0][0], right = left, top = corners[0][1], bottom = top;
    for (const auto& corner : corners)
    {
        left = std::min(left, corner[0]);
        right = std::max(right, corner[0]);
        top = std::min(top, corner[1]);
        bottom = std::max(bottom, corner[1]);
    }
    if (ReachesNoPixel(left, top, right, bottom))
        return;
    SetupDraw(nullptr, mDrawMode, !mFastStretch);
    BeginPrimitive(6, GL_TRIANGLES);
    for (const auto& corner : corners)
        AddVertex(corner[0], corner[1], c, 0.0f, 0.0f);
}

void Graphics::FillRect(const TRect<int>& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// The outline takes in column x + width and row y + height, so a width of 10 gives 11 columns. The
// sides start one row down and are height - 1 long: with height 5 they cover rows y + 1 to y + 4.
// The corners are left to the horizontal edges, as painting them twice would show with a
// translucent colour.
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

// Fewer than three points enclose no area and draw nothing. Points take the translation, then the
// transform, and are clipped last, so here the clip acts on the polygon as transformed.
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

// Works in batches of at most kTrianglesPerBlit. tx and ty are used as given, without adding the
// translation; the shorter overloads pass it themselves.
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
        // Taking off the full batch size leaves zero or less after the last batch, which ends the
        // loop: 5000 triangles go as 2698 and 2302, and count ends at -396.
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

// Image drawing.

namespace Vask
{

namespace
{

int Trunc(float v)
{
    return int(v);
}

} // namespace

namespace
{

// The box of points, whole pixels taking in every point.
TRect<int> BoxOf(const VaskVector2 (&p)[4])
{
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (const VaskVector2& q : p)
    {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    // Floor and ceil widen outward: x from 1.2 to 3.5 gives left 1 and width 3, and -0.5 goes to
    // -1, where Trunc would give 0.
    const int left = int(std::floor(x0)), top = int(std::floor(y0));
    return TRect<int>(left, top, int(std::ceil(x1)) - left, int(std::ceil(y1)) - top);
}

// A transform that only moves and scales up or down keeps a box a box.
bool KeepsBoxes(const VaskMatrix3& m)
{
    // Off-diagonal entries turn or slant and a negative diagonal flips, so either fails the test.
    // The comparison with 0 is exact, so a tiny remainder from a computed turn counts as turned.
    return m.m[0][1] == 0.0f && m.m[1][0] == 0.0f && m.m[0][0] > 0.0f && m.m[1][1] > 0.0f;
}

} // namespace

// Tells the observer where a picture or fill lands on the screen. dest must already include the
// translation but not the transform, which is applied here. Nothing is told without an observer,
// while mTextDepth is above 0, or when the target is an image.
void Graphics::ReportArt(Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror) const
{
    TextDrawObserver* observer = GetTextDrawObserver();
    if (observer == nullptr || mTextDepth > 0 || mDestImage != nullptr)
        return;
    TRect<int> placed = dest;
    if (!gTransformStack.empty())
    {
        const float x0 = float(dest.mX), y0 = float(dest.mY);
        const float x1 = x0 + float(dest.mWidth), y1 = y0 + float(dest.mHeight);
        const VaskVector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (!KeepsBoxes(gTransformStack.back()))
        {
            VaskVector2 mapped[4];
            // Corners run top left, top right, bottom right, bottom left. For a mirrored picture
            // (5 - i) % 4 gives 1, 0, 3, 2, which swaps left with right so that the corners carry
            // the flip.
            for (int i = 0; i < 4; ++i)
                mapped[i] = gTransformStack.back() * (mirror ? corners[(5 - i) % 4] : corners[i]);
            ReportTurnedArt(image, mapped, src);
            // ReportLabelAt applies the transform itself, so it gets the corners from before the
            // mapping.
            if (const std::wstring* label = image != nullptr ? ArtLabelOf(image) : nullptr)
                ReportLabelAt(*label, corners);
            return;
        }
        VaskVector2 mapped[4];
        for (int i = 0; i < 4; ++i)
            mapped[i] = gTransformStack.back() * corners[i];
        placed = BoxOf(mapped);
    }
    ArtDraw art;
    art.area = placed.Intersection(mClipRect);
    if (art.area.mWidth <= 0 || art.area.mHeight <= 0)
        return;
    art.dest = placed;
    art.image = image;
    art.source = src;
    art.mirror = mirror;
    TellArt(art);
    // TellArt is what fills art.additive, so the label test has to come after it.
    if (const std::wstring* label = image != nullptr && !art.additive ? ArtLabelOf(image) : nullptr)
        observer->LabelDrawn(*label, art.area);
}

// Takes corners already in screen coordinates and makes the full set of tests again, because
// ReportTurned comes here having checked only mTextDepth. dest is just the upright box around the
// picture; the corners hold its true shape.
void Graphics::ReportTurnedArt(Image* image, const VaskVector2 (&corners)[4], const TRect<int>& src) const
{
    if (GetTextDrawObserver() == nullptr || mTextDepth > 0 || mDestImage != nullptr)
        return;
    ArtDraw art;
    art.dest = BoxOf(corners);
    art.area = art.dest.Intersection(mClipRect);
    if (art.area.mWidth <= 0 || art.area.mHeight <= 0)
        return;
    art.image = image;
    art.source = src;
    art.turned = true;
    for (int i = 0; i < 4; ++i)
    {
        art.corners[i][0] = corners[i].x;
        art.corners[i][1] = corners[i].y;
    }
    TellArt(art);
}

// Fills in the fields that follow from the drawing state and passes the record on. Callers must
// set image and area first and make sure that an observer exists, as it is used here without a
// test.
void Graphics::TellArt(ArtDraw& art) const
{
    const Color color = art.image != nullptr ? ImageColor() : mColor;
    art.alpha = color.mAlpha;
    art.additive = mDrawMode == 1;
    art.light = std::max({color.mRed, color.mGreen, color.mBlue});
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    // Judged by the clipped area, so a picture as large as the screen does not count when the clip
    // shows only part of it.
    art.wholeScreen = art.area.mX <= 0 && art.area.mY <= 0 && art.area.mX + art.area.mWidth >= width &&
                      art.area.mY + art.area.mHeight >= height;
    GetTextDrawObserver()->ArtDrawn(art);
}

// Takes corners without the translation. The picture is reported with translation and transform
// applied, but the label gets corners that are only translated, since ReportLabelAt would
// otherwise transform them a second time.
void Graphics::ReportTurned(Image* image, const VaskVector2 (&corners)[4], const TRect<int>& src) const
{
    if (mTextDepth > 0)
        return;
    VaskVector2 placed[4];
    for (int i = 0; i < 4; ++i)
        placed[i] = VaskVector2(corners[i].x + mTransX, corners[i].y + mTransY);
    VaskVector2 screen[4];
    for (int i = 0; i < 4; ++i)
        screen[i] = gTransformStack.empty() ? placed[i] : gTransformStack.back() * placed[i];
    ReportTurnedArt(image, screen, src);
    if (const std::wstring* label = ArtLabelOf(image))
        ReportLabelAt(*label, placed);
}

void Graphics::ReportLabel(const std::wstring& label, const VaskVector2 (&corners)[4]) const
{
    VaskVector2 placed[4];
    for (int i = 0; i < 4; ++i)
        placed[i] = VaskVector2(corners[i].x + mTransX, corners[i].y + mTransY);
    ReportLabelAt(label, placed);
}

// Corners come in translated but not transformed, in the order top left, top right, bottom right,
// bottom left. The shape is taken as a parallelogram described by the two edges from the first
// corner, so the bottom right one has no effect.
void Graphics::ReportLabelAt(const std::wstring& label, const VaskVector2 (&corners)[4]) const
{
    TextDrawObserver* observer = GetTextDrawObserver();
    if (observer == nullptr || mDestImage != nullptr || mDrawMode == 1 || label.empty())
        return;
    VaskVector2 placed[4];
    for (int i = 0; i < 4; ++i)
        placed[i] = gTransformStack.empty() ? corners[i] : gTransformStack.back() * corners[i];
    // A turned line is told as a chain of boxes along its length, each about as long as the line
    // is high, so that its boxes keep close to its letters.
    const VaskVector2 along = placed[1] - placed[0], across = placed[3] - placed[0];
    // A quarter turn with exact zeros also counts as upright, since its edges still run along the
    // axes and one box fits it.
    const bool upright = (along.x == 0.0f || along.y == 0.0f) && (across.x == 0.0f || across.y == 0.0f);
    const float length = along.Magnitude(), height = across.Magnitude();
    const int pieces = upright || height <= 0.0f ? 1 : std::clamp(int(std::ceil(length / height)), 1, 16);
    for (int i = 0; i < pieces; ++i)
    {
        const VaskVector2 from = placed[0] + along * (float(i) / float(pieces));
        const VaskVector2 to = placed[0] + along * (float(i + 1) / float(pieces));
        const VaskVector2 piece[4] = {from, to, to + across, from + across};
        ArtDraw box;
        box.dest = BoxOf(piece);
        box.area = box.dest.Intersection(mClipRect);
        box.alpha = 0; // the box stands for the words, not for what the picture hides
        // The box is told even when the clip leaves nothing of it; only the label needs a visible
        // area.
        observer->ArtDrawn(box);
        if (box.area.mWidth > 0 && box.area.mHeight > 0)
            observer->LabelDrawn(label, box.area);
    }
}

// Scales about the stored centre, which includes the translation, so r must include it too.
// Offsets round down and sizes round up: with the centre at 100 and a scale of 1.5, x 110 and
// width 5 become 115 and 8.
TRect<int> Graphics::ScaledRect(const TRect<int>& r) const
{
    const float dx = float(r.mX) - mScaleOrigX;
    const float dy = float(r.mY) - mScaleOrigY;
    const float w = float(r.mWidth) * mScaleX;
    const float h = float(r.mHeight) * mScaleY;
    return TRect<int>(int(double(mScaleOrigX) + std::floor(double(dx * mScaleX))),
                      int(double(mScaleOrigY) + std::floor(double(dy * mScaleY))), int(std::ceil(double(w))),
                      int(std::ceil(double(h))));
}

// With a scale on, the overload with a source rectangle does the stretching. Otherwise the clip is
// taken out of the source beforehand, so Blt is asked only for visible pixels.
void Graphics::DrawImage(Image* image, int x, int y)
{
    if (ScaleIsOn())
    {
        DrawImage(image, x, y, TRect<int>(0, 0, image->mWidth, image->mHeight));
        return;
    }
    const int X = Trunc(float(x) + mTransX);
    const int Y = Trunc(float(y) + mTransY);
    const TRect<int> visible = TRect<int>(X, Y, image->mWidth, image->mHeight).Intersection(mClipRect);
    // What the clip cuts off at the left or top is skipped in the source: at X -5 with the clip
    // starting at 0, a width of 20 leaves 15 columns, read from column 5.
    const TRect<int> source(visible.mX - X, visible.mY - Y, visible.mWidth, visible.mHeight);
    if (source.mWidth <= 0 || source.mHeight <= 0)
        return;
    ReportArt(image, TRect<int>(X, Y, image->mWidth, image->mHeight),
              TRect<int>(0, 0, image->mWidth, image->mHeight), false);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->Blt(visible.mX, visible.mY, source, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const TRect<int>& src)
{
    const int X = Trunc(float(x) + mTransX);
    const int Y = Trunc(float(y) + mTransY);
    if (ScaleIsOn())
    {
        const TRect<int> dest = ScaledRect(TRect<int>(X, Y, src.mWidth, src.mHeight));
        AutoCrit lock(GraphicsCritSect);
        SetupDestContext();
        // mClipRect goes along here instead of cutting the source, since in a stretched picture a
        // clip edge need not fall on a whole source pixel.
        image->StretchBlt(dest, src, mClipRect, ImageColor(), mDrawMode, mFastStretch, false);
        return;
    }
    const TRect<int> visible = TRect<int>(X, Y, src.mWidth, src.mHeight).Intersection(mClipRect);
    const TRect<int> source(src.mX + visible.mX - X, src.mY + visible.mY - Y, visible.mWidth,
                            visible.mHeight);
    if (source.mWidth <= 0 || source.mHeight <= 0)
        return;
    ReportArt(image, TRect<int>(X, Y, src.mWidth, src.mHeight), src, false);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->Blt(visible.mX, visible.mY, source, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, const TRect<int>& dest, const TRect<int>& src)
{
    TRect<int> r(Trunc(float(dest.mX) + mTransX), Trunc(float(dest.mY) + mTransY), dest.mWidth, dest.mHeight);
    // ScaledRect needs the translated position, so the scale comes after the translation and
    // changes both place and size.
    if (ScaleIsOn())
        r = ScaledRect(r);
    else
        ReportArt(image, r, src, false);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->StretchBlt(r, src, mClipRect, ImageColor(), mDrawMode, mFastStretch, false);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    const TRect<int> r(Trunc(float(x) + mTransX), Trunc(float(y) + mTransY), width, height);
    ReportArt(image, r, TRect<int>(0, 0, image->mWidth, image->mHeight), false);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->StretchBlt(r, TRect<int>(0, 0, image->mWidth, image->mHeight), mClipRect, ImageColor(), mDrawMode,
                      mFastStretch, false);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    const float fx = x + mTransX;
    const float fy = y + mTransY;
    const TRect<double> clip(mClipRect.mX, mClipRect.mY, mClipRect.mWidth, mClipRect.mHeight);
    const TRect<double> visible = TRect<double>(fx, fy, image->mWidth, image->mHeight).Intersection(clip);
    // The start is cut to a whole pixel and the size is rounded: at fx -2.25 with the clip from 0,
    // a width of 20 leaves 17.75, read as 18 columns from column 2.
    const TRect<int> source(int(visible.mX - fx), int(visible.mY - fy), int(visible.mWidth + 0.5),
                            int(visible.mHeight + 0.5));
    if (source.mWidth <= 0 || source.mHeight <= 0)
        return;
    ReportArt(image, TRect<int>(Trunc(fx), Trunc(fy), image->mWidth, image->mHeight),
              TRect<int>(0, 0, image->mWidth, image->mHeight), false);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltF(float(visible.mX), float(visible.mY), source, ImageColor(), mDrawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y, const TRect<int>& src)
{
    const float fx = x + mTransX;
    const float fy = y + mTransY;
    const TRect<double> clip(mClipRect.mX, mClipRect.mY, mClipRect.mWidth, mClipRect.mHeight);
    const TRect<double> visible = TRect<double>(fx, fy, src.mWidth, src.mHeight).Intersection(clip);
    const TRect<int> source(int(src.mX + visible.mX - fx), int(src.mY + visible.mY - fy), int(visible.mWidth),
                            int(visible.mHeight));
    if (source.mWidth <= 0 || source.mHeight <= 0)
        return;
    ReportArt(image, TRect<int>(Trunc(fx), Trunc(fy), src.mWidth, src.mHeight), src, false);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltF(float(visible.mX), float(visible.mY), source, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror)
{
    DrawImageMirror(image, x, y, TRect<int>(0, 0, image->mWidth, image->mHeight), mirror);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const TRect<int>& src, bool mirror)
{
    if (src.mX + src.mWidth > image->mWidth || src.mY + src.mHeight > image->mHeight)
        return;
    if (!mirror)
    {
        DrawImage(image, x, y, src);
        return;
    }
    const int X = Trunc(float(x) + mTransX);
    const int Y = Trunc(float(y) + mTransY);
    // The flip swaps the ends. At X -5 with the clip from 0, a source 20 wide loses its last five
    // columns, so 0 + (20 - 15) - 5 starts at column 0; cut by five on the right instead, it
    // starts at column 5.
    const TRect<int> visible = TRect<int>(X, Y, src.mWidth, src.mHeight).Intersection(mClipRect);
    // The columns that land in the visible part once flipped.
    const TRect<int> source(src.mX + (src.mWidth - visible.mWidth) - (visible.mX - X),
                            src.mY + visible.mY - Y, visible.mWidth, visible.mHeight);
    if (source.mWidth <= 0 || source.mHeight <= 0)
        return;
    ReportArt(image, TRect<int>(X, Y, src.mWidth, src.mHeight), src, true);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltMirror(visible.mX, visible.mY, source, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror)
{
    if (!mirror)
    {
        DrawImage(image, dest, src);
        return;
    }
    const TRect<int> r(Trunc(float(dest.mX) + mTransX), Trunc(float(dest.mY) + mTransY), dest.mWidth,
                       dest.mHeight);
    ReportArt(image, r, src, true);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->StretchBlt(r, src, mClipRect, ImageColor(), mDrawMode, mFastStretch, true);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const TRect<int>* src)
{
    DrawImageRotatedF(image, float(x), float(y), angle, src);
}

// Turns about the middle of the source. The integer halves keep the centre on a whole pixel: a
// width of 15 gives 7.
void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, const TRect<int>* src)
{
    const int w = src != nullptr ? src->mWidth : image->mWidth;
    const int h = src != nullptr ? src->mHeight : image->mHeight;
    DrawImageRotatedF(image, x, y, angle, float(w / 2), float(h / 2), src);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int cx, int cy,
                                const TRect<int>* src)
{
    DrawImageRotatedF(image, float(x), float(y), angle, float(cx), float(cy), src);
}

// The centre (cx, cy) is measured from the top left of the source as placed at (x, y), and angle
// is in radians. A null src means the whole image.
void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float cx, float cy,
                                 const TRect<int>* src)
{
    const TRect<int> source = src != nullptr ? *src : TRect<int>(0, 0, image->mWidth, image->mHeight);
    if (GetTextDrawObserver() != nullptr)
    {
        // Moves the centre to the origin, turns there and moves it on to its place; another order
        // would turn about another point. ReportTurned adds the translation.
        VaskTransform2D turn;
        turn.Translate(-cx, -cy);
        turn.RotateRad(float(angle));
        turn.Translate(x + cx, y + cy);
        const float w = float(source.mWidth), h = float(source.mHeight);
        const VaskVector2 corners[4] = {turn * VaskVector2(0, 0), turn * VaskVector2(w, 0),
                                        turn * VaskVector2(w, h), turn * VaskVector2(0, h)};
        ReportTurned(image, corners, source);
    }
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltRotated(x + mTransX, y + mTransY, source, mClipRect, ImageColor(), mDrawMode, angle, cx, cy,
                      mFastStretch);
}

// The matrix acts on a source whose middle is the origin, and the result is then moved to (x, y).
void Graphics::DrawImageMatrix(Image* image, const VaskMatrix3& matrix, const TRect<int>& src, float x,
                               float y)
{
    if (GetTextDrawObserver() != nullptr)
    {
        // The source's middle lands on (x, y).
        const float hw = float(src.mWidth) / 2.0f, hh = float(src.mHeight) / 2.0f;
        const VaskVector2 at(x, y);
        const bool moved = matrix.m[0][0] == 1.0f && matrix.m[1][1] == 1.0f && matrix.m[0][1] == 0.0f &&
                           matrix.m[1][0] == 0.0f;
        // A labelled picture that is only shifted is reported as an upright box on whole pixels.
        // ReportArt expects the translation, so it is added here, while ReportTurned adds its own.
        if (moved && ArtLabelOf(image) != nullptr)
            ReportArt(image,
                      TRect<int>(Trunc(x + mTransX + matrix.m[0][2] - hw),
                                 Trunc(y + mTransY + matrix.m[1][2] - hh), src.mWidth, src.mHeight),
                      src, false);
        else
        {
            const VaskVector2 corners[4] = {
                matrix * VaskVector2(-hw, -hh) + at, matrix * VaskVector2(hw, -hh) + at,
                matrix * VaskVector2(hw, hh) + at, matrix * VaskVector2(-hw, hh) + at};
            ReportTurned(image, corners, src);
        }
    }
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltMatrix(x + mTransX, y + mTransY, matrix, mClipRect, ImageColor(), mDrawMode, src, mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y)
{
    DrawImageTransformHelper(image, transform, TRect<int>(0, 0, image->mWidth, image->mHeight), x, y, false);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, const TRect<int>& src, float x,
                                  float y)
{
    DrawImageTransformHelper(image, transform, src, x, y, false);
}

// Passing true sends the draw through the matrix whatever the transform holds, which keeps the
// fractions of x and y.
void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y)
{
    DrawImageTransformHelper(image, transform, TRect<int>(0, 0, image->mWidth, image->mHeight), x, y, true);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, const TRect<int>& src, float x,
                                   float y)
{
    DrawImageTransformHelper(image, transform, src, x, y, true);
}

// Picks the simplest draw for the transform, with (x, y) as the place for the source's middle. The
// order of tests matters: a turn is looked for before a scale, so a transform with both has to be
// marked complex to keep its scale.
void Graphics::DrawImageTransformHelper(Image* image, const Transform& t, const TRect<int>& src, float x,
                                        float y, bool floatPlacement)
{
    const float hw = float(src.mWidth) / 2.0f;
    const float hh = float(src.mHeight) / 2.0f;
    if (t.mComplex || floatPlacement)
    {
        DrawImageMatrix(image, t.GetMatrix(), src, x, y);
    }
    else if (t.mHasRotation)
    {
        // The pivot is the middle less the shift made before the turn: a source 40 wide shifted by
        // 5 turns about its column 15.
        const float cx = hw - t.mPreTransX;
        const float cy = hh - t.mPreTransY;
        // Adding 0.5 before Trunc rounds positions of zero and up to the nearest pixel: 12.6 gives
        // 13.
        DrawImageRotated(image, Trunc(x + t.mPostTransX - cx + 0.5f), Trunc(y + t.mPostTransY - cy + 0.5f),
                         t.mRotation, Trunc(cx), Trunc(cy), &src);
    }
    else if (t.mHasScale && t.mScaleX == -1.0f && t.mScaleY == 1.0f)
    {
        DrawImageMirror(image, Trunc(x + t.mPreTransX + t.mPostTransX - hw + 0.5f),
                        Trunc(y + t.mPreTransY + t.mPostTransY - hh + 0.5f), src, true);
    }
    else if (t.mHasScale)
    {
        // The sign of mScaleX goes into the mirror flag and its size into the box: 40 wide at -1.5
        // about x 100, with no shift, gives left 70 and width 60, flipped.
        const float sx = std::fabs(t.mScaleX);
        const TRect<int> box(Trunc(x + t.mPostTransX - hw * sx), Trunc(y + t.mPostTransY - hh * t.mScaleY),
                             Trunc(2.0f * hw * sx), Trunc(2.0f * hh * t.mScaleY));
        DrawImageMirror(image, box, src, t.mScaleX < 0.0f);
    }
    else
    {
        DrawImage(image, Trunc(x + t.mPreTransX + t.mPostTransX - hw + 0.5f),
                  Trunc(y + t.mPreTransY + t.mPostTransY - hh + 0.5f), src);
    }
}

void Graphics::DrawImageBox(const TRect<int>& dest, Image* image)
{
    DrawImageBox(dest, TRect<int>(0, 0, image->mWidth, image->mHeight), image);
}

// Draws a frame in nine parts: corners once each, edges and centre as repeated tiles. The middle
// part takes what the thirds leave over, so a source 20 wide splits into 6, 8 and 6.
void Graphics::DrawImageBox(const TRect<int>& dest, const TRect<int>& src, Image* image)
{
    const int cw = src.mWidth / 3;
    const int ch = src.mHeight / 3;
    const int mw = src.mWidth - 2 * cw;
    const int mh = src.mHeight - 2 * ch;
    // A source with no width or height gives a middle of 0, which must not reach the divisions
    // below.
    if (mw == 0 || mh == 0)
        return;
    const int right = dest.mX + dest.mWidth - cw;
    const int bottom = dest.mY + dest.mHeight - ch;
    DrawImage(image, dest.mX, dest.mY, TRect<int>(src.mX, src.mY, cw, ch));
    DrawImage(image, right, dest.mY, TRect<int>(src.mX + cw + mw, src.mY, cw, ch));
    DrawImage(image, dest.mX, bottom, TRect<int>(src.mX, src.mY + ch + mh, cw, ch));
    DrawImage(image, right, bottom, TRect<int>(src.mX + cw + mw, src.mY + ch + mh, cw, ch));

    // Rounds up so that the tiles cover the gap: with the 6, 8, 6 split and a dest 103 wide, 91
    // pixels need (91 + 7) / 8 = 12 tiles, the last showing 3. A dest too small for a middle gives
    // none.
    const int columns = (dest.mWidth - 2 * cw + mw - 1) / mw;
    const int rows = (dest.mHeight - 2 * ch + mh - 1) / mh;
    {
        // Clipping a copy cuts off the overhang of the last tile and leaves this object's own clip
        // unchanged.
        Graphics edges(*this);
        edges.ClipRect(dest.mX + cw, dest.mY, dest.mWidth - 2 * cw, dest.mHeight);
        for (int i = 0; i < columns; ++i)
        {
            const int x = dest.mX + cw + i * mw;
            edges.DrawImage(image, x, dest.mY, TRect<int>(src.mX + cw, src.mY, mw, ch));
            edges.DrawImage(image, x, bottom, TRect<int>(src.mX + cw, src.mY + ch + mh, mw, ch));
        }
    }
    {
        Graphics sides(*this);
        // Rows are cut here so that the last tile does not run over the lower corners, which are
        // already drawn.
        sides.ClipRect(dest.mX, dest.mY + ch, dest.mWidth, dest.mHeight - 2 * ch);
        for (int j = 0; j < rows; ++j)
        {
            const int y = dest.mY + ch + j * mh;
            sides.DrawImage(image, dest.mX, y, TRect<int>(src.mX, src.mY + ch, cw, mh));
            sides.DrawImage(image, right, y, TRect<int>(src.mX + cw + mw, src.mY + ch, cw, mh));
        }
    }
    // Centre tiles can overhang both to the right and below, onto finished edges, so this copy is
    // clipped in both directions.
    Graphics centre(*this);
    centre.ClipRect(dest.mX + cw, dest.mY + ch, dest.mWidth - 2 * cw, dest.mHeight - 2 * ch);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            centre.DrawImage(image, dest.mX + cw + i * mw, dest.mY + ch + j * mh,
                             TRect<int>(src.mX + cw, src.mY + ch, mw, mh));
}

// Cels count along rows: with 5 columns, cel 7 is column 2 of row 1. mNumCols must not be 0, since
// it divides before the range check is reached.
void Graphics::DrawImageCel(Image* image, int x, int y, int cel)
{
    DrawImageCel(image, x, y, cel % image->mNumCols, cel / image->mNumCols);
}

// A column or row outside the grid draws nothing. This also catches a negative cel, whose
// remainder or quotient is negative.
void Graphics::DrawImageCel(Image* image, int x, int y, int col, int row)
{
    if (col < 0 || col >= image->mNumCols || row < 0 || row >= image->mNumRows)
        return;
    DrawImage(image, x, y, image->GetCelRect(col, row));
}

void Graphics::DrawImageCel(Image* image, const TRect<int>& dest, int cel)
{
    DrawImageCel(image, dest, cel % image->mNumCols, cel / image->mNumCols);
}

void Graphics::DrawImageCel(Image* image, const TRect<int>& dest, int col, int row)
{
    if (col < 0 || col >= image->mNumCols || row < 0 || row >= image->mNumRows)
        return;
    const TRect<int> cel = image->GetCelRect(col, row);
    // A cel that already has the size of dest goes to the overload that takes a position, which
    // stretches only when a scale is on.
    if (dest.mWidth == cel.mWidth && dest.mHeight == cel.mHeight)
        DrawImage(image, dest.mX, dest.mY, cel);
    else
        DrawImage(image, dest, cel);
}

} // namespace Vask
