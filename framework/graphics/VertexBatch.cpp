/*
 * Collects 2-D vertices in one static array and draws them with as few GL calls as it can, while
 * mirroring GL's state in file-level variables so that unchanged state is not set again. SetupDraw
 * settles texture, filter and blending, BeginPrimitive makes room, AddVertex encodes, and
 * FlushGraphics issues the draw; changing the texture, filter, blending or target flushes first.
 * Targets are switched by SelectRenderTarget and SwitchToMainContext, which also re-map the
 * screen's scissor box. The mirrors hold only for the context they were built on, so a new one
 * needs ForgetGLState and then InitGraphics.
 */
#include "framework/graphics/VertexBatch.h"

#include "framework/core/AutoCrit.h"
#include "framework/core/Color.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vask
{

BatchVertex Vertices[kMaxBatchVertices];
uint32_t VertexColors[kMaxBatchVertices];
int VertexCount = 0;
int ColorsCount = 0;
uint32_t GlobalColor = 0xFFFFFFFF;
int CurrentPrimitive = -1;

unsigned LastDrawTarget = 0;
int NextId = 1;
int CurrentRenderTargetLogicalWidth = 0;
int CurrentRenderTargetLogicalHeight = 0;

namespace
{

// Also set to true when a cached binding can no longer be relied on, for instance after a target
// switch; CurrentTexture then means nothing and the next BindTexture binds again.
bool NoTextureBound = true;
unsigned CurrentTexture = 0;
bool gGLTextureEnabled = false;
bool gGLColorArrayEnabled = false;
uint32_t glGLGlobalColor = 0xFFFFFFFF;
int CurrentDrawingMode = 0;
// Additive drawing into the screen goes through the alpha blend with a source alpha of 0
// (dst + src either way), so it joins the batch around it; only the screen's alpha, which no
// picture shows, is left as it was.
bool AdditiveAsAlpha = false;

bool gDrawStatesWarm = false; // WarmUpDrawStates ran on the current context

float WorldRotation = 0.0f;
bool NeedToSetWorldRotation = false;

RenderStats gStats;

// The screen's drawing limit (LimitScreenDrawing) and whether GL's scissor test is on.
bool gScreenLimited = false;
TRect<int> gScreenLimit;
bool gGLScissorOn = false;
// GL's scissor box while the test is on, in the window's pixels (origin at the bottom left).
int gScissorBox[4] = {0, 0, 0, 0};

// The screen in logical pixels as the application sees it (landscape: wider than high).
int gScreenWidth = 0;
int gScreenHeight = 0;

void ScreenSize(int* width, int* height)
{
    *width = gScreenWidth;
    *height = gScreenHeight;
}

void SetGLColor(uint32_t c)
{
    if (c == glGLGlobalColor)
        return;
    glColor4ub(GLubyte(c & 255), GLubyte((c >> 8) & 255), GLubyte((c >> 16) & 255), GLubyte(c >> 24));
    glGLGlobalColor = c;
    ++gStats.colorChanges;
}

void BindTexture(unsigned texture)
{
    if (!NoTextureBound && texture == CurrentTexture)
        return;
    // The waiting vertices were added for the old texture, so they must be drawn before the
    // binding changes.
    FlushGraphics();
    glBindTexture(GL_TEXTURE_2D, texture);
    CurrentTexture = texture;
    NoTextureBound = false;
    ++gStats.textureBinds;
}

void BindNoTexture()
{
    if (NoTextureBound)
        return;
    FlushGraphics();
    glBindTexture(GL_TEXTURE_2D, 0);
    NoTextureBound = true;
}

// GL applies these to a vertex in reverse order: eighths of a pixel are scaled to pixels, the
// screen's centre is moved to the origin, turned, and moved to the centre of the upright s by l
// window. With a 480 x 320 screen turned by 90 degrees, point (0, 0) becomes (-240, -160), then
// (160, -240), then (320, 0), the window's top right corner.
void ApplyWorldRotation()
{
    int w = 0;
    int h = 0;
    ScreenSize(&w, &h);
    const int s = w < h ? w : h;
    const int l = w < h ? h : w;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(float(s / 2), float(l / 2), 0.0f);
    glRotatef(WorldRotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(float((-w) / 2), float((-h) / 2), 0.0f);
    glScalef(0.125f, 0.125f, 1.0f);
}

// The viewport is upright, short side across, whatever the logical orientation; the projection
// puts y = 0 at the top.
void SetupMainRenderTarget()
{
    int w = 0;
    int h = 0;
    ScreenSize(&w, &h);
    CurrentRenderTargetLogicalWidth = w;
    CurrentRenderTargetLogicalHeight = h;
    const int s = w < h ? w : h;
    const int l = w < h ? h : w;
    glViewport(0, 0, s, l);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0.0f, float(s), float(l), 0.0f, 1.0f, -1.0f);
    ApplyWorldRotation();
}

void SetRenderTargetToMainFrameBuffer()
{
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (fbo.Available())
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, GetMainFrameBuffer());
    SetupMainRenderTarget();
}

void SetRenderTarget(unsigned framebuffer, int width, int height)
{
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (fbo.Available())
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    CurrentRenderTargetLogicalWidth = width;
    CurrentRenderTargetLogicalHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Row 0 of the image is y = 0, the texture's first row.
    glOrthof(0.0f, float(width), 0.0f, float(height), 1.0f, -1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.125f, 0.125f, 1.0f);
}

// Sets GL's scissor test for the current target: the screen's limit mapped through the world
// rotation into the window's pixels (origin at the bottom left), or off.
void ApplyScreenLimit()
{
    bool on = gScreenLimited && LastDrawTarget == 0;
    int x = 0, y = 0, width = 0, height = 0;
    if (on)
    {
        int w = 0, h = 0;
        ScreenSize(&w, &h);
        const int s = w < h ? w : h;
        const int l = w < h ? h : w;
        const double radians = double(WorldRotation) * 3.14159265358979323846 / 180.0;
        const double c = std::cos(radians), n = std::sin(radians);
        // Rounding gives the exact 0, 1 or -1 of a right angle; if cosine or sine is further than
        // 1e-6 from that, no axis-aligned box matches and the test stays off.
        const int ci = int(std::lround(c)), ni = int(std::lround(n));
        on = std::abs(c - ci) < 1e-6 && std::abs(n - ni) < 1e-6;
        // A point of the screen goes through the modelview of ApplyWorldRotation, then the
        // projection's flip of y.
        const auto map = [&](int px, int py, int* wx, int* wy)
        {
            // Coordinates are doubled so that the offset from the centre stays a whole number for
            // odd sides too.
            const int dx = 2 * px - w, dy = 2 * py - h;
            *wx = (ci * dx - ni * dy + s) / 2;
            *wy = l - (ni * dx + ci * dy + l) / 2;
        };
        const TRect<int>& r = gScreenLimit;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        map(r.mX, r.mY, &x0, &y0);
        map(r.mX + r.mWidth, r.mY + r.mHeight, &x1, &y1);
        // Turning may swap the corners, so the smaller coordinate of each pair is the origin. At
        // 90 degrees on a 480 x 320 screen, rect (0, 0, 100, 50) maps its corners to (320, 480)
        // and (270, 380), which gives the box x 270, y 380, width 50, height 100.
        x = x0 < x1 ? x0 : x1;
        y = y0 < y1 ? y0 : y1;
        width = r.mWidth <= 0 || r.mHeight <= 0 ? 0 : (x0 < x1 ? x1 - x0 : x0 - x1);
        height = r.mWidth <= 0 || r.mHeight <= 0 ? 0 : (y0 < y1 ? y1 - y0 : y0 - y1);
    }
    if (on)
    {
        gScissorBox[0] = x;
        gScissorBox[1] = y;
        gScissorBox[2] = width;
        gScissorBox[3] = height;
        glScissor(x, y, width, height);
        if (!gGLScissorOn)
            glEnable(GL_SCISSOR_TEST);
    }
    else if (gGLScissorOn)
        glDisable(GL_SCISSOR_TEST);
    gGLScissorOn = on;
}

void InitializeContext()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_BLEND);
    // GL keeps these addresses and reads the static arrays at each glDrawArrays, so setting them
    // once per context is enough.
    glVertexPointer(2, GL_SHORT, sizeof(BatchVertex), &Vertices[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(uint32_t), VertexColors);
    glTexCoordPointer(2, GL_SHORT, sizeof(BatchVertex), &Vertices[0].u);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Undoes EncodeTexCoord: the translation applies to the coordinate first, then the scale, so
    // -30720 becomes 2048 and then 1.0.
    glScalef(1.0f / 2048.0f, 1.0f / 2048.0f, 1.0f);
    glTranslatef(32768.0f, 32768.0f, 0.0f);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    CurrentDrawingMode = 0;
    NoTextureBound = true;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gGLTextureEnabled = false;
    glDisable(GL_SCISSOR_TEST);
    gGLScissorOn = false;
    gScreenLimited = false;
}

} // namespace

// Truncation works on the scaled value: 10.3 gives 82, which is 10.25 pixels. Results fit from
// about -4096 up to 4095.875; 4096 wraps round to -4096.
int16_t EncodePosition(float p)
{
    return int16_t(uint16_t(uint32_t(int32_t(p * 8.0f))));
}

// The offset spends the whole 16-bit range on coordinates from 0 up to just under 32: 0 gives
// -32768, 1 gives -30720.
int16_t EncodeTexCoord(float t)
{
    return int16_t(uint16_t(uint32_t(int32_t(t * 2048.0f - 32768.0f))));
}

// A power of two is returned unchanged: 5 gives 8, 8 gives 8, and 0 or less gives 1. n must not
// exceed 2^30, the largest power of two an int holds.
int GetClosestPowerOf2Above(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// A name containing a space could match across two entries, so it is refused, as is an empty one.
// A hit inside a longer word is skipped: looking for GL_A in "GL_AB GL_A" rejects the first hit
// because B follows and accepts the second.
bool IsExtensionInList(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    const char* search = list;
    while (const char* hit = std::strstr(search, name))
    {
        const bool starts = hit == list || hit[-1] == ' ';
        const char after = hit[length];
        if (starts && (after == ' ' || after == '\0'))
            return true;
        search = hit + 1;
    }
    return false;
}

bool IsGLExtensionSupported(const char* name)
{
    return IsExtensionInList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

void SetScreenSize(int width, int height)
{
    gScreenWidth = width;
    gScreenHeight = height;
}

void GetScreenSize(int* width, int* height)
{
    ScreenSize(width, height);
}

void InitGraphics()
{
    AutoCrit lock(GraphicsCritSect);
    SwitchToMainContext();
    // SwitchToMainContext does nothing when the screen is already the target, so the set-up is
    // repeated here to pick up a new screen size.
    SetupMainRenderTarget();
    InitializeContext();
}

// Resets the mirrors to what a fresh context holds once InitGraphics has run. Screen size,
// rotation angle, ids and counters are not GL state and stay; the pending rotation flag can go
// because InitGraphics applies the stored angle.
void ForgetGLState()
{
    VertexCount = 0;
    ColorsCount = 0;
    CurrentPrimitive = -1;
    GlobalColor = 0xFFFFFFFF;
    glGLGlobalColor = 0xFFFFFFFF;
    NoTextureBound = true;
    CurrentTexture = 0;
    gGLTextureEnabled = false;
    gGLColorArrayEnabled = false;
    CurrentDrawingMode = 0;
    AdditiveAsAlpha = false;
    LastDrawTarget = 0;
    NeedToSetWorldRotation = false;
    gDrawStatesWarm = false;
    gScreenLimited = false;
    gGLScissorOn = false;
}

void SetWorldRotation(float degrees)
{
    WorldRotation = degrees;
    NeedToSetWorldRotation = true;
}

void SwitchToMainContext()
{
    if (LastDrawTarget == 0)
        return;
    FlushGraphics();
    glFlush();
    NoTextureBound = true;
    SetRenderTargetToMainFrameBuffer();
    LastDrawTarget = 0;
    ApplyScreenLimit();
    ++gStats.targetSwitches;
}

void WarmUpDrawStates()
{
    AutoCrit lock(GraphicsCritSect);
    // When the context or framebuffer objects are lacking, the flag stays unset and a later call
    // tries again.
    if (gDrawStatesWarm || glGetString(GL_RENDERER) == nullptr || !OesFramebuffer::Get().Available())
        return;
    gDrawStatesWarm = true;
    SwitchToMainContext();
    // Sources: images made from pixels are clamped and exactly sized (power-of-two or not); the
    // pictures of drawing destinations repeat and have power-of-two sides.
    const uint8_t texels[4 * 4 * 4] = {255, 255, 255, 255};
    Image npot8888(PixelFormat_RGBA8888, 3, 3, const_cast<uint8_t*>(texels));
    Image pot8888(PixelFormat_RGBA8888, 4, 4, const_cast<uint8_t*>(texels));
    Image npot4444(PixelFormat_RGBA4444, 3, 3, const_cast<uint8_t*>(texels));
    Image pot4444(PixelFormat_RGBA4444, 4, 4, const_cast<uint8_t*>(texels));
    MemoryImage picture8888;
    picture8888.Create(4, 4, PixelFormat_RGBA8888);
    MemoryImage picture4444;
    picture4444.Create(4, 4, PixelFormat_RGBA4444);
    Image* const sources[] = {nullptr, &npot8888, &pot8888, &npot4444, &pot4444, &picture8888, &picture4444};
    // Destinations: the screen's format is the 8888 one.
    MemoryImage target8888;
    target8888.Create(4, 4, PixelFormat_RGBA8888);
    MemoryImage target4444;
    target4444.Create(4, 4, PixelFormat_RGBA4444);
    for (MemoryImage* target : {&target8888, &target4444})
    {
        SelectRenderTarget(unsigned(target->mRenderTargetId), target->mFrameBuffer, target->mTexWidth,
                           target->mTexHeight);
        // Each target gets 8 draws without a picture (2 blend modes, 2 colourings, 2 primitives)
        // and 24 with one (6 pictures, 2 modes, 2 colourings), so 64 in all.
        for (Image* source : sources)
            for (int drawMode = 0; drawMode < 2; ++drawMode)
                for (bool perVertex : {false, true})
                    for (unsigned primitive : {GLenum(GL_TRIANGLES), GLenum(GL_LINES)})
                    {
                        // Lines are drawn without a texture only.
                        if (source != nullptr && primitive == GL_LINES)
                            continue;
                        SetupDraw(source, drawMode, true);
                        const int count = primitive == GL_TRIANGLES ? 3 : 2;
                        BeginPrimitive(count, primitive);
                        for (int i = 0; i < count; ++i)
                            AddVertex(float(i % 2), float(i / 2),
                                      perVertex && i == 1 ? 0x80FFFFFF : 0xFFFFFFFF, float(i % 2),
                                      float(i / 2));
                        FlushGraphics();
                    }
    }
    // Runs before the local images are destroyed at the end of the scope, so none of them is still
    // the target then.
    SwitchToMainContext();
}

// Selects no target and flushes nothing, so the screen must already be the target and the batch
// empty, as EndFrame leaves it.
void BeginFrame()
{
    // The previous frame's picture is finished before this one is drawn (its update ran while the
    // driver drew it): at most one frame waits in the driver, so the driver's per-frame memory is
    // that of one frame, not of a backlog that grows while drawing lags behind.
    glFinish();
    if (NeedToSetWorldRotation)
    {
        ApplyWorldRotation();
        NeedToSetWorldRotation = false;
    }
    // glClear obeys the scissor test, so a limit left from the previous frame has to go before the
    // clear.
    gScreenLimited = false;
    ApplyScreenLimit();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    NoTextureBound = true;
}

void EndFrame()
{
    FlushGraphics();
}

void SelectRenderTarget(unsigned id, unsigned framebuffer, int width, int height)
{
    if (id == LastDrawTarget)
        return;
    FlushGraphics();
    glFlush();
    NoTextureBound = true;
    if (id != 0)
        SetRenderTarget(framebuffer, width, height);
    else
        SetRenderTargetToMainFrameBuffer();
    LastDrawTarget = id;
    ApplyScreenLimit();
    ++gStats.targetSwitches;
}

// Comparing first keeps a repeated limit from splitting the batch. Otherwise the waiting vertices
// are drawn under the old limit before the new one is stored.
void LimitScreenDrawing(const TRect<int>* rect)
{
    const bool limited = rect != nullptr;
    const TRect<int>& old = gScreenLimit;
    if (limited == gScreenLimited &&
        (!limited || (rect->mX == old.mX && rect->mY == old.mY && rect->mWidth == old.mWidth &&
                      rect->mHeight == old.mHeight)))
        return;
    FlushGraphics();
    gScreenLimited = limited;
    if (limited)
        gScreenLimit = *rect;
    ApplyScreenLimit();
}

// Whole primitives stay within one draw as long as the announced count is right: with 8094
// triangle vertices waiting, 3 more would make 8097, above 8096, so the batch is flushed first.
void BeginPrimitive(int vertexCount, unsigned primitive)
{
    if (int(primitive) == CurrentPrimitive && VertexCount + vertexCount <= kMaxBatchVertices)
        return;
    FlushGraphics();
    CurrentPrimitive = int(primitive);
}

void AddVertex(float x, float y, uint32_t color, float u, float v)
{
    // A caller that adds more than it announced would run past the arrays: flush instead.
    if (VertexCount >= kMaxBatchVertices)
    {
        const int primitive = CurrentPrimitive;
        FlushGraphics();
        // FlushGraphics closes the primitive, but the caller is still in the middle of it.
        CurrentPrimitive = primitive;
    }
    if (AdditiveAsAlpha)
        color &= 0x00FFFFFFu;
    if (ColorsCount >= 1)
    {
        VertexColors[ColorsCount++] = color;
    }
    else if (color != GlobalColor)
    {
        if (VertexCount == 0)
        {
            GlobalColor = color;
        }
        else
        {
            // First differing colour: with 5 vertices waiting, entries 0 to 4 receive the shared
            // colour, entry 5 the new one, and ColorsCount becomes 6.
            for (int i = 0; i < VertexCount; ++i)
                VertexColors[i] = GlobalColor;
            VertexColors[VertexCount] = color;
            ColorsCount = VertexCount + 1;
        }
    }
    BatchVertex& vertex = Vertices[VertexCount];
    vertex.x = EncodePosition(x);
    vertex.y = EncodePosition(y);
    // Without a texture the coordinates are left stale, as FlushGraphics turns their array off.
    if (!NoTextureBound)
    {
        vertex.u = EncodeTexCoord(u);
        vertex.v = EncodeTexCoord(v);
    }
    ++VertexCount;
}

// Texture and colour array switches are made here, at the last moment, so state that is chosen but
// never drawn with costs no such call. An empty batch issues nothing yet still closes the
// primitive, so BeginPrimitive must follow any call that may flush.
void FlushGraphics()
{
    if (VertexCount > 0)
    {
        if (!NoTextureBound && !gGLTextureEnabled)
        {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLTextureEnabled = true;
        }
        else if (NoTextureBound && gGLTextureEnabled)
        {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLTextureEnabled = false;
        }
        if (ColorsCount < 1)
        {
            if (gGLColorArrayEnabled)
            {
                glDisableClientState(GL_COLOR_ARRAY);
                gGLColorArrayEnabled = false;
            }
            SetGLColor(GlobalColor);
        }
        else if (!gGLColorArrayEnabled)
        {
            glEnableClientState(GL_COLOR_ARRAY);
            gGLColorArrayEnabled = true;
            SetGLColor(0xFFFFFFFF);
        }
        glDrawArrays(GLenum(CurrentPrimitive), 0, VertexCount);
        ++gStats.drawCalls;
        VertexCount = 0;
        ColorsCount = 0;
    }
    CurrentPrimitive = -1;
}

// Must come before BeginPrimitive, because a change of texture, filter or blending flushes and
// closes the primitive.
void SetupDraw(Image* image, int drawMode, bool linear)
{
    bool filterChange = false;
    Image* root = nullptr;
    if (image != nullptr)
    {
        root = image->mParentImage != nullptr ? image->mParentImage : image;
        // A drawing destination's picture is brought up to date before it is bound.
        root->UpdateTexture();
        BindTexture(image->mTexture);
        filterChange = root->mLinearFilter != linear;
    }
    else
    {
        BindNoTexture();
    }
    // Alpha is zeroed as vertices are added, so switching this needs no flush: vertices already
    // waiting keep the alpha they got.
    AdditiveAsAlpha = drawMode == 1 && LastDrawTarget == 0;
    if (AdditiveAsAlpha)
        drawMode = 0;
    const bool modeChange = CurrentDrawingMode != drawMode;
    if (modeChange || filterChange)
        FlushGraphics();
    // glTexParameteri acts on the bound texture, which is why BindTexture comes first.
    if (filterChange)
    {
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        root->mLinearFilter = linear;
        image->mLinearFilter = linear;
        ++gStats.filterChanges;
    }
    if (modeChange)
    {
        glBlendFunc(GL_ONE, drawMode == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        CurrentDrawingMode = drawMode;
        ++gStats.blendChanges;
    }
}

// Errs towards false: a box touching an edge still counts as reaching. On a 64 x 64 image a box
// from x 64 to 70 gives false, one from 65 to 70 true.
bool ReachesNoPixel(float left, float top, float right, float bottom, const TRect<int>* clip)
{
    // Strict comparisons: a vertex stands up to an eighth of a pixel from where it was asked
    // (EncodePosition), and a pixel is covered only when its centre is inside.
    if (clip != nullptr && (right < float(clip->mX) || left > float(clip->mX + clip->mWidth) ||
                            bottom < float(clip->mY) || top > float(clip->mY + clip->mHeight)))
        return true;
    // What the target lets drawing reach, in its window's pixels.
    float x0 = left, y0 = top, x1 = right, y1 = bottom;
    float reach[4] = {0.0f, 0.0f, float(CurrentRenderTargetLogicalWidth),
                      float(CurrentRenderTargetLogicalHeight)};
    if (LastDrawTarget == 0)
    {
        // The screen's pixels are the logical ones turned by the world rotation (ApplyWorldRotation),
        // a box to a box only by right angles; a rotation still to be applied leaves it unknown.
        if (NeedToSetWorldRotation)
            return false;
        const double radians = double(WorldRotation) * 3.14159265358979323846 / 180.0;
        const double c = std::cos(radians), n = std::sin(radians);
        const int ci = int(std::lround(c)), ni = int(std::lround(n));
        if (std::abs(c - ci) >= 1e-6 || std::abs(n - ni) >= 1e-6)
            return false;
        int w = 0, h = 0;
        ScreenSize(&w, &h);
        const float s = float(w < h ? w : h), l = float(w < h ? h : w);
        const auto map = [&](float px, float py, float* wx, float* wy)
        {
            const float dx = px - float(w) / 2.0f, dy = py - float(h) / 2.0f;
            *wx = float(ci) * dx - float(ni) * dy + s / 2.0f;
            *wy = l - (float(ni) * dx + float(ci) * dy + l / 2.0f);
        };
        float ax = 0, ay = 0, bx = 0, by = 0;
        map(left, top, &ax, &ay);
        map(right, bottom, &bx, &by);
        x0 = std::min(ax, bx);
        x1 = std::max(ax, bx);
        y0 = std::min(ay, by);
        y1 = std::max(ay, by);
        reach[2] = s;
        reach[3] = l;
        if (gGLScissorOn)
        {
            reach[0] = std::max(reach[0], float(gScissorBox[0]));
            reach[1] = std::max(reach[1], float(gScissorBox[1]));
            reach[2] = std::min(reach[2], float(gScissorBox[0] + gScissorBox[2]));
            reach[3] = std::min(reach[3], float(gScissorBox[1] + gScissorBox[3]));
        }
    }
    // The last two tests catch an empty limit, under which no box reaches anything.
    return x1 < reach[0] || x0 > reach[2] || y1 < reach[1] || y0 > reach[3] || reach[2] <= reach[0] ||
           reach[3] <= reach[1];
}

bool IsFullScreenClip(const TRect<int>* rect)
{
    return rect->mWidth == CurrentRenderTargetLogicalWidth &&
           rect->mHeight == CurrentRenderTargetLogicalHeight && rect->mX == 0 && rect->mY == 0;
}

bool ClearTargetIfCovered(const TRect<int>& rect, uint32_t color)
{
    if (rect.mX != 0 || rect.mY != 0 || rect.mWidth != CurrentRenderTargetLogicalWidth ||
        rect.mHeight != CurrentRenderTargetLogicalHeight || rect.mWidth <= 0 || rect.mHeight <= 0 ||
        gGLScissorOn || NeedToSetWorldRotation)
        return false;
    if (LastDrawTarget == 0)
    {
        // The screen's rotation about its centre maps the logical rectangle onto the whole
        // viewport only by right angles, and only whole pixels for even sides.
        const float quarter = WorldRotation / 90.0f;
        // 90 degrees gives 1 and passes, 45 gives 0.5 and fails.
        if (quarter != float(int(quarter)) || rect.mWidth % 2 != 0 || rect.mHeight % 2 != 0)
            return false;
    }
    // Waiting vertices were asked for before the fill and must not land on top of it.
    FlushGraphics();
    // The viewport is the part of the framebuffer drawing reaches.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // glClear ignores the viewport, so the scissor test confines it instead.
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(float(color & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                 float((color >> 16) & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Restores the state gGLScissorOn records, which the check above required to be off.
    glDisable(GL_SCISSOR_TEST);
    return true;
}

uint32_t PremultiplyColor(const Color& c)
{
    const int a = c.mAlpha;
    return (uint32_t(a) << 24) | (uint32_t(c.mBlue * a / 255) << 16) | (uint32_t(c.mGreen * a / 255) << 8) |
           uint32_t(c.mRed * a / 255);
}

// Swaps red and blue as well: 0x80FF0000 has alpha 128 and red 255, so red becomes 255 * 128 / 255
// = 128 and the result is 0x80000080.
uint32_t PremultiplyColor(uint32_t c)
{
    uint32_t a = c >> 24;
    if (a == 0)
        a = 255;
    const uint32_t r = (c >> 16) & 255;
    const uint32_t g = (c >> 8) & 255;
    const uint32_t b = c & 255;
    return (a << 24) | ((b * a / 255) << 16) | ((g * a / 255) << 8) | (r * a / 255);
}

const RenderStats& GetRenderStats()
{
    return gStats;
}

void ResetRenderStats()
{
    gStats = RenderStats();
}

} // namespace Vask
