#pragma once

#include "framework/app/Color.h"
#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskMatrix3.h"

#include <list>

namespace Vask
{

class Image;
class MemoryImage;

// The drawing context: a GraphicsState plus a stack of saved states, drawing to the screen or to
// an off-screen image. Setters only store; every drawing operation takes GraphicsCritSect, makes
// the destination current (SetupDestContext) and feeds the vertex batch.
//
// One process-wide stack of matrices, the transform stack, bends fills, polygons and image blits
// while it is not empty.
class Graphics : public GraphicsState
{
public:
    // On dest, or on the screen when dest is null.
    explicit Graphics(MemoryImage* dest = nullptr);
    // Copies the current state; the saved-state stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    // A context on an image flushes the batch so its vertices reach the image.
    virtual ~Graphics();

    // A heap copy owned by the caller.
    Graphics* Create();

    void PushState();
    void PopState();

    // Pushes m, or m x top when concatenate is set and the stack is not empty.
    static void PushTransform(const VaskMatrix3& m, bool concatenate = true);
    static void PopTransform();
    static std::list<VaskMatrix3>& GetTransformStack();

    void SetupDestContext();

    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetDrawMode(int mode) { mDrawMode = mode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }
    void SetLinearBlend(bool linear) { mLinearBlend = linear; }
    bool GetLinearBlend() const { return mLinearBlend; }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }

    void ClearClipRect();
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const TRect<int>& rect);
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const TRect<int>& rect);
    void Translate(int dx, int dy);
    void SetScale(float sx, float sy, float cx, float cy);

    // Shapes.
    void Clear();
    void FillRect(int x, int y, int width, int height);
    void FillRect(const TRect<int>& rect);
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const TRect<int>& rect);
    void PolyFill(const TPoint<int>* points, int count);
    void DrawLine(int x1, int y1, int x2, int y2);

    // Textured triangles (positions moved by tx, ty; u, v fractions of the image).
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode, Image* image,
                          float tx, float ty, bool blend);
    void DrawTrianglesTex(Image* image, const TriVertex (*triangles)[3], int count);
    void DrawTriangleTex(const TriVertex& a, const TriVertex& b, const TriVertex& c, const Color& color,
                         int drawMode, Image* image, bool blend);
    void DrawTriangleTex(Image* image, const TriVertex& a, const TriVertex& b, const TriVertex& c);

    std::list<GraphicsState> mStateStack;
};

} // namespace Vask
