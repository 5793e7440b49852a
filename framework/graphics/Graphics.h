#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskMatrix3.h"

#include <list>
#include <string>

namespace Vask
{

struct ArtDraw;
class Image;
class MemoryImage;
class Transform;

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
    // Limits drawing into the screen to rect, in screen pixels, or lifts the limit (null); see
    // LimitScreenDrawing. Takes GraphicsCritSect.
    static void LimitScreen(const TRect<int>* rect);

    void SetupDestContext();

    // Whether drawing goes through the hardware renderer, where effects may scale and rotate
    // images; true unless a software target or a test reports otherwise. Process-wide.
    static bool Is3D() { return m3D; }
    static void Set3D(bool on) { m3D = on; }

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
    bool ScaleIsOn() const { return mScaleX != 1.0f || mScaleY != 1.0f; }

    // Shapes.
    void Clear();
    void FillRect(int x, int y, int width, int height);
    void FillRect(const TRect<int>& rect);
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const TRect<int>& rect);
    void PolyFill(const TPoint<int>* points, int count);
    void DrawLine(int x1, int y1, int x2, int y2);

    // Textured triangles (positions moved by tx, ty; u, v fractions of the image).
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                          Image* image, float tx, float ty, bool blend);
    void DrawTrianglesTex(Image* image, const TriVertex (*triangles)[3], int count);
    void DrawTriangleTex(const TriVertex& a, const TriVertex& b, const TriVertex& c, const Color& color,
                         int drawMode, Image* image, bool blend);
    void DrawTriangleTex(Image* image, const TriVertex& a, const TriVertex& b, const TriVertex& c);

    // Images. The blit colour is mColor when mColorizeImages is set, else opaque white. The plain
    // forms cut the source to the clip and take the fast blit; stretched, rotated, matrix and
    // transformed draws (and every draw under the transform stack) take the transformed road.
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const TRect<int>& src);
    void DrawImage(Image* image, const TRect<int>& dest, const TRect<int>& src);
    // Stretched into (x, y, width, height); the context's scale is not applied.
    void DrawImage(Image* image, int x, int y, int width, int height);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const TRect<int>& src);
    void DrawImageMirror(Image* image, int x, int y, bool mirror);
    void DrawImageMirror(Image* image, int x, int y, const TRect<int>& src, bool mirror);
    void DrawImageMirror(Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror);
    // Turned by angle (radians, counter-clockwise) about the source's centre, or about (cx, cy) of
    // the source; the unrotated top-left corner is at (x, y). A null src is the whole image.
    void DrawImageRotated(Image* image, int x, int y, double angle, const TRect<int>* src = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, int cx, int cy,
                          const TRect<int>* src = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, const TRect<int>* src = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float cx, float cy,
                           const TRect<int>* src = nullptr);
    // The source centred on the matrix's input origin, mapped, then moved to (x, y).
    void DrawImageMatrix(Image* image, const VaskMatrix3& matrix, const TRect<int>& src, float x, float y);
    void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransform(Image* image, const Transform& transform, const TRect<int>& src, float x,
                            float y);
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransformF(Image* image, const Transform& transform, const TRect<int>& src, float x,
                             float y);
    void DrawImageTransformHelper(Image* image, const Transform& transform, const TRect<int>& src, float x,
                                  float y, bool floatPlacement);
    // Nine-slice box: corners drawn once, edges and centre tiled (never stretched) and cut by the
    // box.
    void DrawImageBox(const TRect<int>& dest, Image* image);
    void DrawImageBox(const TRect<int>& dest, const TRect<int>& src, Image* image);
    // One cel of the image's grid, numbered row by row; nothing for a cel outside the grid.
    void DrawImageCel(Image* image, int x, int y, int cel);
    void DrawImageCel(Image* image, int x, int y, int col, int row);
    void DrawImageCel(Image* image, const TRect<int>& dest, int cel);
    void DrawImageCel(Image* image, const TRect<int>& dest, int col, int row);

    // Text, with the current font. Justification: 0 centred in width, 1 right-aligned, any other
    // value left-aligned at x. Colours passed as ints are packed 0xAARRGGBB, -1 for none.
    // Without a font nothing is drawn and every width and height is 0.
    int StringWidth(const std::wstring& text);
    // Baseline at y; skipped when the baseline is above the clip or the line starts below it.
    void DrawString(const wchar_t* text, int x, int y);
    void DrawString(const std::wstring& text, int x, int y);
    // Draws (or only measures) characters offset .. offset + length - 1 of text; a negative or
    // too long length goes to the end. With mWriteColoredString set, "^RRGGBB^" switches the
    // colour (alpha kept, left set after the call), "^oldclr^" goes back to oldColor (the
    // current colour when -1) and "^^" is a literal '^'. Returns the width written.
    int WriteString(const std::wstring& text, int x, int y, int width = -1, int justification = -1,
                    bool drawString = true, int offset = 0, int length = -1, int oldColor = -1);
    int DrawStringColor(const std::wstring& text, int x, int y, int oldColor = -1);
    // When set, maps every "^RRGGBB^" colour (0xRRGGBB) to the one drawn, so a program can keep
    // its texts' colour codes within its own palette.
    static inline int (*mColorCodeMap)(int rgb) = nullptr;
    // Word-wraps line into rect (first baseline at rect.y + ascent - ascent padding) and draws
    // the first maxChars characters (all when negative). lineSpacing -1 is the font's. Returns
    // the distance from rect.y to the bottom of the last line. lastWidth in: the x offset of the
    // first line; out: the width of the last line. maxWidth: the widest line; lineCount: lines.
    int WriteWordWrapped(const TRect<int>& rect, const std::wstring& line, int lineSpacing = -1,
                         int justification = -1, int* maxWidth = nullptr, int maxChars = -1,
                         int* lastWidth = nullptr, int* lineCount = nullptr);
    // The height WriteWordWrapped would return for that width, drawing nothing visible.
    int GetWordWrappedHeight(int width, const std::wstring& line, int lineSpacing = -1,
                             int* maxWidth = nullptr, int maxChars = -1);

    std::list<GraphicsState> mStateStack;
    static inline bool m3D = true;

  private:
    // Fonts' DrawString calls under way: the images they draw are glyphs, not art.
    static inline int mTextDepth = 0;

    Color ImageColor() const { return mColorizeImages ? mColor : Color::White; }
    TRect<int> ScaledRect(const TRect<int>& r) const;
    // Tells the text draw observer of an image (null: a rectangle filled with the colour) whose
    // source lands on dest in screen pixels, when it is drawn on the screen and no text is drawing.
    // Under a transform that moves and scales (a camera) dest is mapped through it; under one
    // that turns, the image is told as turned art. A picture that reads as words is told as its
    // label too, unless drawn additively.
    void ReportArt(Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror) const;
    // Tells the observer of an image drawn turned or scaled whose source's corners land on corners
    // (screen pixels).
    void ReportTurnedArt(Image* image, const VaskVector2 (&corners)[4], const TRect<int>& src) const;
    // Fills in what the colour and the draw mode make of art and tells the observer of it.
    void TellArt(ArtDraw& art) const;
    // Tells the observer of an image drawn turned or scaled, and of its label when it has one:
    // its source's corners land on corners (pixels of this graphics, before its translation and
    // the transforms).
    void ReportTurned(Image* image, const VaskVector2 (&corners)[4], const TRect<int>& src) const;
    // Tells the observer of a label over the box of corners (screen pixels before the transforms).
    void ReportLabelAt(const std::wstring& label, const VaskVector2 (&corners)[4]) const;

  public:
    // Tells the text draw observer that the part of a picture whose corners land on corners
    // (pixels of this graphics) reads as label: the part's box on the screen, cut by the clip.
    void ReportLabel(const std::wstring& label, const VaskVector2 (&corners)[4]) const;
};

// One line of the word wrapper: WriteString of the span cut at maxChars; -1 without drawing when
// the span starts at or beyond maxChars.
int WriteWordWrappedHelper(Graphics* g, const wchar_t* text, int x, int y, int width, int justification,
                           bool drawString, int offset, int length, int oldColor, int maxChars);

} // namespace Vask
