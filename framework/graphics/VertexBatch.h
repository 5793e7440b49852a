#pragma once

#include "framework/graphics/TRect.h"

#include <cstdint>

namespace Vask
{

class Color;
class Image;

// The process-wide vertex batch over OpenGL ES 1.1 and the render-target and GL state caches.
// Everything here is used only by a thread that holds GraphicsCritSect.
//
// Drawing: select the target (Graphics::SetupDestContext), SetupDraw, BeginPrimitive(n, prim),
// then exactly n AddVertex calls with positions in target pixels. The batch reaches GL with one
// glDrawArrays when the primitive, texture, blend mode, filter or target changes, when it is full,
// or at the end of the frame.

constexpr int kMaxBatchVertices = 8096;

// One batched vertex: positions in eighths of a pixel, texture coordinates as u * 2048 - 32768.
struct BatchVertex
{
    int16_t x;
    int16_t y;
    int16_t u;
    int16_t v;
};
static_assert(sizeof(BatchVertex) == 8);

// The batch itself. Colours are in the batch format: red in bits 0-7, green 8-15, blue 16-23,
// alpha 24-31, premultiplied.
extern BatchVertex Vertices[kMaxBatchVertices];
extern uint32_t VertexColors[kMaxBatchVertices];
extern int VertexCount;
// 0 while every vertex has GlobalColor; otherwise VertexCount (one colour per vertex).
extern int ColorsCount;
extern uint32_t GlobalColor;
// GL_TRIANGLES or GL_LINES, -1 when no primitive is open.
extern int CurrentPrimitive;

// Render-target state: 0 is the screen; off-screen images take ids from NextId (never 0, never
// reused).
extern unsigned LastDrawTarget;
extern int NextId;
extern int CurrentRenderTargetLogicalWidth;
extern int CurrentRenderTargetLogicalHeight;

// Fixed-point encodings of the batch (truncation toward zero, low 16 bits kept, no saturation).
int16_t EncodePosition(float p);
int16_t EncodeTexCoord(float t);

int GetClosestPowerOf2Above(int n);
// Whole-word search of the GL extension string of the current context.
bool IsGLExtensionSupported(const char* name);
// The same search in a given list.
bool IsExtensionInList(const char* list, const char* name);

// The screen's size in logical pixels, as the application is laid out (0 x 0 until set). The
// screen target, its projection and a context's full clip rectangle follow it.
void SetScreenSize(int width, int height);
void GetScreenSize(int* width, int* height);
// (Re)initialises the screen target for the screen size and the GL state of the batch; takes
// GraphicsCritSect.
void InitGraphics();
// Empties the batch and forgets every GL cache, for a context that has never been drawn with
// (the caches otherwise describe the context that was current before). Call before InitGraphics.
void ForgetGLState();
// Recorded for the next BeginFrame (or screen-target set-up).
void SetWorldRotation(float degrees);
// Flushes and returns to the screen when an image was the target.
void SwitchToMainContext();
// Draws a few pixels in each combination of the states the game draws with (no texture, or a
// linear-filtered texture of either format, power-of-two sized or not, clamped or repeating; each
// blend mode; one colour or a colour a vertex; triangles, and lines without a texture) into
// throwaway off-screen images of the screen's format and of the drawing destinations' formats,
// so the driver builds its programs for them now instead of in the middle of play. Once per
// context; nothing without a context or framebuffer objects. Takes GraphicsCritSect and leaves
// the screen the target.
void WarmUpDrawStates();
// Applies a pending rotation, clears the screen to transparent black, forgets the bound texture.
void BeginFrame();
// Flushes the batch.
void EndFrame();

void BeginPrimitive(int vertexCount, unsigned primitive);
void AddVertex(float x, float y, uint32_t color, float u, float v);
void FlushGraphics();
// Binds image's texture (or none), sets the blend function for drawMode (1 additive, anything
// else premultiplied alpha) and the texture filter (linear or nearest) of the image's root.
// Additive drawing into the screen keeps the alpha blend and adds its vertices with alpha 0:
// the colours come out the same, the screen's alpha is left as it was.
void SetupDraw(Image* image, int drawMode, bool linear);
// Whether a shape inside the box (logical pixels of the current target) covers no pixel that
// drawing reaches now: none of the target's, of the screen's limit (LimitScreenDrawing) or of
// clip, when given. Such a shape changes nothing: it need not bind its picture nor flush the
// batch. False when that is not known.
bool ReachesNoPixel(float left, float top, float right, float bottom, const TRect<int>* clip = nullptr);
bool IsFullScreenClip(const TRect<int>* rect);
// Fills the current target with the colour (batch format: premultiplied, with its alpha) by a
// clear, when rect (logical pixels of the target) covers exactly what drawing reaches: the whole
// target, drawn straight or turned by right angles, and not limited. The pixels are those an
// opaque fill of rect would give. False, with nothing done, otherwise.
bool ClearTargetIfCovered(const TRect<int>& rect, uint32_t color);

// Colour to batch format: channels times alpha / 255.
uint32_t PremultiplyColor(const Color& color);
// Packed 0xAARRGGBB (an alpha byte of 0 is opaque) to batch format.
uint32_t PremultiplyColor(uint32_t packed);

// Limits drawing into the screen to rect (logical screen pixels, as the application is laid out):
// pixels outside it are left as they are; null lifts the limit. Off-screen targets are never
// limited, and the limit is lifted at each BeginFrame. Under a world rotation that is no multiple
// of a right angle nothing is limited, so callers limit only drawing that is covered outside rect
// later in the frame. Flushes the batch when the limit changes.
void LimitScreenDrawing(const TRect<int>* rect);

// Makes GL draw into render target id: 0 the screen, else an off-screen framebuffer of the given
// texture size. Nothing happens while id is already the target.
void SelectRenderTarget(unsigned id, unsigned framebuffer, int width, int height);

// Counts of the GL calls the batch makes, for tests and benchmarks.
struct RenderStats
{
    long drawCalls = 0;
    long textureBinds = 0;
    long blendChanges = 0;
    long filterChanges = 0;
    long targetSwitches = 0;
    long colorChanges = 0;
};
const RenderStats& GetRenderStats();
void ResetRenderStats();

} // namespace Vask
