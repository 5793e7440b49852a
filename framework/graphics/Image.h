#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"

#include <cstdint>
#include <vector>

namespace Vask
{

class AnimInfo;
class VaskMatrix3;

// A picture in texture memory: a root image owns a GL texture made from pixels; a sub-image names
// a rectangle of a root image's texture (an atlas entry) and owns nothing.
//
// The blits turn a source rectangle into textured triangles in the vertex batch. Callers hold
// GraphicsCritSect and have made the destination current; positions are final target pixels.
class Image
{
  public:
    // Empty: no texture (all bits set), size 0 x 0.
    Image();
    // The rectangle (x, y, width, height) of parent's texture, counted in the pixels of the image
    // that owns the texture. No GL call.
    Image(Image* parent, int x, int y, int width, int height);
    // A root image with a new texture; pixels (may be null) are in the GL layout of format, rows
    // top-down, no padding. Takes GraphicsCritSect; the texture binding is restored.
    Image(PixelFormat format, int width, int height, void* pixels);
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCelWidth() const { return mWidth / mNumCols; }
    int GetCelHeight() const { return mHeight / mNumRows; }
    TRect<int> GetCelRect(int cel) const;
    TRect<int> GetCelRect(int col, int row) const;
    int GetAnimCel(int time) const;
    void GetTexCoord(int x, int y, float* u, float* v) const;
    void GetTexCoordF(float fx, float fy, float* u, float* v) const;

    // Blits.
    void Blt(int x, int y, const TRect<int>& src, const Color& color, int drawMode);
    void BltF(float x, float y, const TRect<int>& src, const Color& color, int drawMode);
    void BltMirror(int x, int y, const TRect<int>& src, const Color& color, int drawMode);
    void FastBlt(float x, float y, const TRect<int>& src, const Color& color, int drawMode, bool mirror);
    void StretchBlt(const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                    int drawMode, bool fastStretch, bool mirror);
    void BltRotated(float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                    int drawMode, double angle, float centerX, float centerY, bool fastStretch);
    void BltMatrix(float x, float y, const VaskMatrix3& matrix, const TRect<int>& clip, const Color& color,
                   int drawMode, const TRect<int>& src, bool linear);
    void BltTransformed(const TRect<int>* clip, const Color& color, int drawMode, const TRect<int>& src,
                        const VaskMatrix3& matrix, bool linear, float x, float y, bool center);
    void TexBltTransformed(const VaskMatrix3& matrix, const TRect<int>& src, const Color& color, int drawMode,
                           bool linear, const TRect<int>* clip, float x, float y, bool center);
    void BltTrianglesTex(const TriVertex (*triangles)[3], int count, const TRect<int>& clip,
                         const Color& color, int drawMode, float tx, float ty, bool linear);

    // The alpha of the source rectangle's pixels (this image's pixels), src.mWidth a row from its
    // top row down, read back from the texture; false when it cannot be read (no framebuffer
    // objects, no texture, a rectangle outside the image). Takes GraphicsCritSect and flushes the
    // vertex batch first, so pending drawing into the texture is in it.
    bool ReadAlpha(const TRect<int>& src, std::vector<uint8_t>& alpha) const;

    // Brings the texture the blits sample up to date with drawing done into the image; nothing
    // for an image that is no drawing destination. Callers hold GraphicsCritSect.
    virtual void UpdateTexture() {}

    // Whether textures may have any size (otherwise powers of two, at least 16).
    static bool HasNonPowerOf2Textures();
    // Tests draw through padded power-of-two textures on a device that has the extension.
    static void ForcePowerOf2TexturesForTesting(bool forced);

    int mWidth;
    int mHeight;
    int mNumRows;
    int mNumCols;
    AnimInfo* mAnimInfo;
    unsigned mTexture;
    float mMaxU;
    float mMaxV;
    int mTexOffsetX;
    int mTexOffsetY;
    int mPixelFormat;
    bool mIsSubImage;
    const char* mFilePath;
    Image* mParentImage;
    int mRootWidth;
    int mRootHeight;
    bool mOwnsTexture;
    bool mLinearFilter;
};

} // namespace Vask
