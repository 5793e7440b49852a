/*
 * Keeps pictures as OpenGL textures and turns blits of them into batched, textured triangles. An
 * image either makes and owns a texture or, as a sub-image, points into its parent's, with offsets
 * and root sizes that GetTexCoord turns into texture coordinates. With an empty transform stack,
 * plain and mirrored blits go to FastBlt; other rectangle blits build a matrix and pass through
 * BltTransformed, which applies the stack's top, to TexBltTransformed, which maps the corners and
 * clips. These roads drop what reaches no pixel, then call SetupDraw before feeding the batch.
 * Triangle meshes use neither the stack nor the clip here.
 */
#include "framework/graphics/Image.h"

#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PolyClip.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/graphics/VaskVector3.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Vask
{

bool GetGLPixelFormat(int format, unsigned* glFormat, unsigned* glType)
{
    switch (format)
    {
    case PixelFormat_RGBA8888:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_BYTE;
        return true;
    case PixelFormat_RGBA4444:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_4_4_4_4;
        return true;
    case PixelFormat_RGBA5551:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_5_5_5_1;
        return true;
    case PixelFormat_RGB565:
        *glFormat = GL_RGB;
        *glType = GL_UNSIGNED_SHORT_5_6_5;
        return true;
    default:
        return false;
    }
}

namespace
{

// Stands in for an absent or whole-target clip on the transformed road: positions inside it fit
// the batch's 16-bit eighths of a pixel.
const TRect<int> ShortClipRect(-4095, -4095, 8189, 8189);

uint32_t PackColor(const Color& c)
{
    return (uint32_t(c.mAlpha) << 24) | (uint32_t(c.mRed) << 16) | (uint32_t(c.mGreen) << 8) |
           uint32_t(c.mBlue);
}

// The texture coordinates of the source rectangle's top-left and bottom-right corners, so the
// quad covers whole texels.
void SourceTexCoords(const Image& image, const TRect<int>& src, float* ua, float* va, float* ub, float* vb)
{
    image.GetTexCoord(src.mX, src.mY, ua, va);
    image.GetTexCoord(src.mX + src.mWidth, src.mY + src.mHeight, ub, vb);
}

} // namespace

// Holds no texture, so the destructor has none to delete. The root sizes are 0 and divide in
// GetTexCoord, so they must be set before coordinates are asked for.
Image::Image()
    : mWidth(0), mHeight(0), mNumRows(1), mNumCols(1), mAnimInfo(nullptr), mTexture(~0u), mMaxU(0.0f),
      mMaxV(0.0f), mTexOffsetX(0), mTexOffsetY(0), mPixelFormat(0), mIsSubImage(false), mFilePath(""),
      mParentImage(nullptr), mRootWidth(0), mRootHeight(0), mOwnsTexture(false), mLinearFilter(true)
{
}

// Borrows the parent's texture name as it is now and does not delete it, so the texture's owner
// must outlive this image. x and y count from the root image's corner, since the parent's own
// offset is not added.
Image::Image(Image* parent, int x, int y, int width, int height)
    : mWidth(width), mHeight(height), mNumRows(1), mNumCols(1), mAnimInfo(nullptr),
      mTexture(parent->mTexture), mMaxU(parent->mMaxU), mMaxV(parent->mMaxV), mTexOffsetX(x), mTexOffsetY(y),
      mPixelFormat(parent->mPixelFormat), mIsSubImage(true), mFilePath(""), mParentImage(parent),
      mRootWidth(parent->mRootWidth), mRootHeight(parent->mRootHeight), mOwnsTexture(false),
      mLinearFilter(parent->mLinearFilter)
{
}

Image::Image(PixelFormat format, int width, int height, void* pixels)
    : mWidth(width), mHeight(height), mNumRows(1), mNumCols(1), mAnimInfo(nullptr), mTexture(0), mMaxU(0.0f),
      mMaxV(0.0f), mTexOffsetX(0), mTexOffsetY(0), mPixelFormat(format), mIsSubImage(false), mFilePath(""),
      mParentImage(nullptr), mRootWidth(width), mRootHeight(height), mOwnsTexture(true), mLinearFilter(true)
{
    AutoCrit lock(GraphicsCritSect);
    int texWidth = width;
    int texHeight = height;
    if (!HasNonPowerOf2Textures())
    {
        texWidth = std::max(16, GetClosestPowerOf2Above(width));
        texHeight = std::max(16, GetClosestPowerOf2Above(height));
    }
    // An image may be created between draws, so the texture binding and the unpack alignment are
    // read here and put back at the end.
    GLint savedTexture = 0;
    GLint savedAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    // Rows are tightly packed: at GL's default alignment of 4, a row of three 16-bit pixels, 6
    // bytes, would be read as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // GL's default minifying filter wants mipmaps, and without them the texture would be
    // incomplete. Clamping is also what the limited non-power-of-two support requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    unsigned glFormat = 0;
    unsigned glType = 0;
    const bool known = GetGLPixelFormat(format, &glFormat, &glType);
    const bool exact = texWidth == width && texHeight == height;
    if (known && !exact && pixels != nullptr)
    {
        // The pixels go to the top-left corner of the larger texture in the allocating call
        // itself: the rest is cleared, and the driver's slow path of filling a part of freshly
        // allocated storage is never taken.
        const size_t bytesPerPixel = format == PixelFormat_RGBA8888 ? 4 : 2;
        // A 100 x 30 RGBA8888 image in a 128 x 32 texture has rows of 400 bytes inside rows of
        // 512: 112 bytes are cleared after each row and 1024 below the last.
        const size_t rowBytes = size_t(width) * bytesPerPixel;
        const size_t texRowBytes = size_t(texWidth) * bytesPerPixel;
        std::unique_ptr<unsigned char[]> padded(new unsigned char[texRowBytes * size_t(texHeight)]);
        const auto* source = static_cast<const unsigned char*>(pixels);
        for (int y = 0; y < height; ++y)
        {
            unsigned char* row = padded.get() + size_t(y) * texRowBytes;
            std::memcpy(row, source + size_t(y) * rowBytes, rowBytes);
            std::memset(row + rowBytes, 0, texRowBytes - rowBytes);
        }
        std::memset(padded.get() + size_t(height) * texRowBytes, 0, size_t(texHeight - height) * texRowBytes);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), texWidth, texHeight, 0, glFormat, glType,
                     padded.get());
    }
    else if (known)
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), texWidth, texHeight, 0, glFormat, glType,
                     exact ? pixels : nullptr);
    // The part of the texture that the picture covers: 100 of 128 texels give 0.78125.
    mMaxU = float(width) / float(texWidth);
    mMaxV = float(height) / float(texHeight);

    glBindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
}

Image::~Image()
{
    if (mOwnsTexture)
        glDeleteTextures(1, &mTexture);
    delete mAnimInfo;
}

namespace
{
bool PowerOf2TexturesForced = false;
} // namespace

bool Image::HasNonPowerOf2Textures()
{
    // The full extension of OpenGL ES allows all that the limited one does (clamped, unmipmapped
    // textures of any size) and more.
    return !PowerOf2TexturesForced && (IsGLExtensionSupported("GL_APPLE_texture_2D_limited_npot") ||
                                       IsGLExtensionSupported("GL_OES_texture_npot"));
}

void Image::ForcePowerOf2TexturesForTesting(bool forced)
{
    PowerOf2TexturesForced = forced;
}

// Cels run row by row: with 4 columns of 32 x 32 cels, cel 6 is column 2, row 1, at (64, 32). The
// number is not checked against the grid.
TRect<int> Image::GetCelRect(int cel) const
{
    const int w = GetCelWidth();
    const int h = GetCelHeight();
    return TRect<int>(w * (cel % mNumCols), h * (cel / mNumCols), w, h);
}

TRect<int> Image::GetCelRect(int col, int row) const
{
    const int w = GetCelWidth();
    const int h = GetCelHeight();
    return TRect<int>(w * col, h * row, w, h);
}

int Image::GetAnimCel(int time) const
{
    return mAnimInfo != nullptr ? mAnimInfo->GetCel(time) : 0;
}

// Pixels of this image become pixels of the root, then a fraction of the used part of the texture.
// With offset 20, a root 100 wide and mMaxU 0.78125, x 30 gives 50 / 100 * 0.78125 = 0.390625,
// which is texel 50 of 128.
void Image::GetTexCoord(int x, int y, float* u, float* v) const
{
    *u = float(x + mTexOffsetX) / float(mRootWidth) * mMaxU;
    *v = float(y + mTexOffsetY) / float(mRootHeight) * mMaxV;
}

void Image::GetTexCoordF(float fx, float fy, float* u, float* v) const
{
    // The fraction is cut to a whole pixel first: 0.5 of a width of 33 gives 16.
    GetTexCoord(int(fx * float(mWidth)), int(fy * float(mHeight)), u, v);
}

void Image::Blt(int x, int y, const TRect<int>& src, const Color& color, int drawMode)
{
    BltF(float(x), float(y), src, color, drawMode);
}

void Image::BltF(float x, float y, const TRect<int>& src, const Color& color, int drawMode)
{
    if (color.mAlpha == 0)
        return;
    if (Graphics::GetTransformStack().empty())
    {
        FastBlt(x, y, src, color, drawMode, false);
        return;
    }
    VaskTransform2D transform;
    transform.Translate(x, y);
    BltTransformed(nullptr, color, drawMode, src, transform, mLinearFilter, 0.0f, 0.0f, false);
}

void Image::BltMirror(int x, int y, const TRect<int>& src, const Color& color, int drawMode)
{
    if (color.mAlpha == 0)
        return;
    if (Graphics::GetTransformStack().empty())
    {
        FastBlt(float(x), float(y), src, color, drawMode, true);
        return;
    }
    // Each step applies after the one before. For a source 10 wide drawn at x 100, the left edge
    // goes 0, -10, 10, 110 and the right edge 10, 0, 0, 100, so the picture is flipped within the
    // same box.
    VaskTransform2D transform;
    transform.Translate(float(-src.mWidth), 0.0f);
    transform.Scale(-1.0f, 1.0f);
    transform.Translate(float(x), float(y));
    BltTransformed(nullptr, color, drawMode, src, transform, mLinearFilter, 0.0f, 0.0f, false);
}

void Image::FastBlt(float x, float y, const TRect<int>& src, const Color& color, int drawMode, bool mirror)
{
    const float x2 = x + float(src.mWidth);
    const float y2 = y + float(src.mHeight);
    if (ReachesNoPixel(x, y, x2, y2))
        return;
    SetupDraw(this, drawMode, mLinearFilter);
    BeginPrimitive(6, GL_TRIANGLES);
    const uint32_t c = PremultiplyColor(color);
    float ua, va, ub, vb;
    SourceTexCoords(*this, src, &ua, &va, &ub, &vb);
    if (mirror)
        std::swap(ua, ub);
    // Two separate triangles share the edge from top right to bottom left; a list, unlike a strip,
    // lets unrelated quads follow in one batch. The six vertices must match the count given to
    // BeginPrimitive.
    AddVertex(x, y, c, ua, va);
    AddVertex(x2, y, c, ub, va);
    AddVertex(x, y2, c, ua, vb);
    AddVertex(x2, y, c, ub, va);
    AddVertex(x, y2, c, ua, vb);
    AddVertex(x2, y2, c, ub, vb);
}

void Image::StretchBlt(const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip,
                       const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    if (color.mAlpha == 0)
        return;
    const float sx = float(dest.mWidth) / float(src.mWidth);
    const float sy = float(dest.mHeight) / float(src.mHeight);
    VaskTransform2D transform;
    if (mirror)
    {
        // As in BltMirror, but the flip carries the scale: a source 10 wide stretched to 30 at x
        // 100 has its left edge at 130 and its right edge at 100.
        transform.Translate(float(-src.mWidth), 0.0f);
        transform.Scale(-sx, sy);
    }
    else
    {
        transform.Scale(sx, sy);
    }
    transform.Translate(float(dest.mX), float(dest.mY));
    BltTransformed(&clip, color, drawMode, src, transform, !fastStretch, 0.0f, 0.0f, false);
}

// Moves the pivot, given from the source's top-left corner, to the origin, turns, and moves it
// back, so the pivot stays at (x + centerX, y + centerY). Filtering is linear whatever the last
// argument says.
void Image::BltRotated(float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                       int drawMode, double angle, float centerX, float centerY, bool)
{
    if (color.mAlpha == 0)
        return;
    VaskTransform2D transform;
    transform.Translate(-centerX, -centerY);
    transform.RotateRad(float(angle));
    transform.Translate(x + centerX, y + centerY);
    BltTransformed(&clip, color, drawMode, src, transform, true, 0.0f, 0.0f, false);
}

// Centring the source makes the matrix work about the picture's middle; (x, y) is added after it,
// so matrix neither scales nor turns that offset.
void Image::BltMatrix(float x, float y, const VaskMatrix3& matrix, const TRect<int>& clip, const Color& color,
                      int drawMode, const TRect<int>& src, bool linear)
{
    BltTransformed(&clip, color, drawMode, src, matrix, linear, x, y, true);
}

void Image::BltTransformed(const TRect<int>* clip, const Color& color, int drawMode, const TRect<int>& src,
                           const VaskMatrix3& matrix, bool linear, float x, float y, bool center)
{
    if (color.mAlpha == 0)
        return;
    const auto& stack = Graphics::GetTransformStack();
    if (stack.empty())
    {
        TexBltTransformed(matrix, src, color, drawMode, linear, clip, x, y, center);
        return;
    }
    // T x (matrix x p + (x, y)).
    VaskTransform2D own(matrix);
    // The offset goes in before the stack's matrix, so the stack acts on it too: under a scale of
    // 2, an x of 10 lands at 20. It is then used up, hence the zeros passed on.
    own.Translate(x, y);
    const VaskMatrix3 composite = stack.back() * own;
    TexBltTransformed(composite, src, color, drawMode, linear, clip, 0.0f, 0.0f, center);
}

void Image::TexBltTransformed(const VaskMatrix3& matrix, const TRect<int>& src, const Color& color,
                              int drawMode, bool linear, const TRect<int>* clip, float x, float y,
                              bool center)
{
    const float w = float(src.mWidth);
    const float h = float(src.mHeight);
    const float left = center ? -w / 2.0f : 0.0f;
    const float top = center ? -h / 2.0f : 0.0f;
    float ua, va, ub, vb;
    SourceTexCoords(*this, src, &ua, &va, &ub, &vb);

    const float corners[4][2] = {{left, top}, {left + w, top}, {left, top + h}, {left + w, top + h}};
    float px[4];
    float py[4];
    for (int i = 0; i < 4; ++i)
    {
        const VaskVector3 p = matrix * VaskVector3(corners[i][0], corners[i][1], 1.0f);
        px[i] = p.x + x;
        py[i] = p.y + y;
    }

    // ShortClipRect reaches from -4095 to 4094, which in eighths is -32760 to 32752, within a
    // signed 16-bit number.
    if (clip == nullptr || IsFullScreenClip(clip))
        clip = &ShortClipRect;
    const float cl = float(clip->mX);
    const float ct = float(clip->mY);
    const float cr = float(clip->mX + clip->mWidth);
    const float cb = float(clip->mY + clip->mHeight);
    // Right and bottom edges are excluded, so a corner exactly on them sends the quad to the
    // clipper. Four corners inside mean the whole quad is inside, as the clip rectangle is convex.
    bool inside = true;
    for (int i = 0; i < 4; ++i)
        inside = inside && px[i] >= cl && px[i] < cr && py[i] >= ct && py[i] < cb;
    const auto [minX, maxX] = std::minmax({px[0], px[1], px[2], px[3]});
    const auto [minY, maxY] = std::minmax({py[0], py[1], py[2], py[3]});
    if (ReachesNoPixel(minX, minY, maxX, maxY, clip))
        return;

    SetupDraw(this, drawMode, linear);
    if (inside)
    {
        BeginPrimitive(6, GL_TRIANGLES);
        const uint32_t c = PremultiplyColor(color);
        AddVertex(px[0], py[0], c, ua, va);
        AddVertex(px[1], py[1], c, ub, va);
        AddVertex(px[2], py[2], c, ua, vb);
        AddVertex(px[1], py[1], c, ub, va);
        AddVertex(px[2], py[2], c, ua, vb);
        AddVertex(px[3], py[3], c, ub, vb);
        return;
    }
    // The list is static and keeps its contents between calls, so it must be cleared first and
    // calls must not overlap.
    static VertexList polygon;
    polygon.clear();
    const uint32_t packed = PackColor(color);
    polygon.push_back(VERTEX{px[0], py[0], packed, ua, va});
    polygon.push_back(VERTEX{px[1], py[1], packed, ub, va});
    // Corner 3 comes before corner 2 so that the points walk round the outline; in array order the
    // polygon would cross itself.
    polygon.push_back(VERTEX{px[3], py[3], packed, ub, vb});
    polygon.push_back(VERTEX{px[2], py[2], packed, ua, vb});
    DrawPolyClipped(clip, polygon);
}

// There is no early return for alpha 0 as in the other blits, because vertices may bring colours
// of their own.
void Image::BltTrianglesTex(const TriVertex (*triangles)[3], int count, const TRect<int>&, const Color& color,
                            int drawMode, float tx, float ty, bool linear)
{
    if (count <= 0)
        return;
    float minX = triangles[0][0].x, maxX = minX, minY = triangles[0][0].y, maxY = minY;
    for (int i = 0; i < count; ++i)
        for (const TriVertex& vertex : triangles[i])
        {
            minX = std::min(minX, vertex.x);
            maxX = std::max(maxX, vertex.x);
            minY = std::min(minY, vertex.y);
            maxY = std::max(maxY, vertex.y);
        }
    if (ReachesNoPixel(minX + tx, minY + ty, maxX + tx, maxY + ty))
        return;
    SetupDraw(this, drawMode, linear);
    BeginPrimitive(3 * count, GL_TRIANGLES);
    const uint32_t c = PremultiplyColor(color);
    for (int i = 0; i < count; ++i)
    {
        for (const TriVertex& vertex : triangles[i])
        {
            float u = 0.0f;
            float v = 0.0f;
            GetTexCoordF(vertex.u, vertex.v, &u, &v);
            // A vertex colour of 0 means none, and the draw's colour is used instead; opaque
            // black, 0xFF000000, is not 0 and is kept.
            const uint32_t vc = vertex.color != 0 ? PremultiplyColor(uint32_t(vertex.color)) : c;
            AddVertex(vertex.x + tx, vertex.y + ty, vc, u, v);
        }
    }
}

} // namespace Vask
