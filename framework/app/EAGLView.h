#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include <memory>

namespace Vask
{

class EAGLView;
class GlContext;
class HostDisplay;
class ScreenTarget;

class EAGLViewDelegate
{
  public:
    virtual ~EAGLViewDelegate() = default;
    virtual void DidResizeEAGLSurfaceForView(EAGLView* view) = 0;
};

// Colour formats a view may ask for. The screen here is always stored as RGBA 8888; the format
// is kept as asked.
enum EAGLColorFormat
{
    kEAGLColorFormatRGBA8 = 0,
    kEAGLColorFormatRGB565 = 1,
};

// The full-screen OpenGL ES 1.1 view: owns the surface (the portrait ScreenTarget the game draws
// into, an optional depth renderbuffer) and draws with the host display's main context, which it
// registers as the process's main GL context. Bounds are in view points; the surface has
// bounds x content scale factor pixels.
class EAGLView
{
  public:
    virtual ~EAGLView();

    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Makes a surface of size pixels (viewport, scissor box and depth buffer take that size);
    // false when the context cannot be made current or the colour buffer cannot be made, with the
    // GL bindings as before. The first surface stays bound with viewport and scissor set; a later
    // one leaves the previously bound framebuffer bound.
    bool CreateSurface(float width, float height);
    void DestroySurface();

    // Shows the surface: the display draws it turned for the present orientation. The previous
    // current context of the calling thread is current again afterwards.
    bool SwapBuffers();

    bool SetCurrentContext();
    bool IsCurrentContext() const;
    void ClearCurrentContext();

    TPoint<float> ConvertPointFromViewToSurface(const TPoint<float>& point) const;
    TRect<float> ConvertRectFromViewToSurface(const TRect<float>& rect) const;

    // A point of the window (its own units, with the window's size) in view points: the window
    // shows the portrait view turned for the present orientation.
    TPoint<float> LocationInView(float windowX, float windowY, float windowWidth, float windowHeight) const;

    EAGLViewDelegate* Delegate() const { return mDelegate; }
    void SetDelegate(EAGLViewDelegate* delegate) { mDelegate = delegate; }
    bool AutoresizesSurface() const { return mAutoresize; }
    void SetAutoresizesEAGLSurface(bool autoresize);
    TPoint<float> SurfaceSize() const { return mSize; }
    unsigned Framebuffer() const { return mFramebuffer; }
    int PixelFormat() const { return mFormat; }
    bool RetainedBacking() const { return mRetainedBacking; }
    unsigned DepthFormat() const { return mDepthFormat; }
    GlContext* Context() const { return mContext; }
    const ScreenTarget* Screen() const { return mScreen.get(); }

    const TRect<float>& Bounds() const { return mBounds; }
    virtual void SetBounds(const TRect<float>& bounds) { mBounds = bounds; }
    const TPoint<float>& Center() const { return mCenter; }
    virtual void SetCenter(const TPoint<float>& center) { mCenter = center; }
    float ContentScaleFactor() const { return mContentScale; }
    void SetContentScaleFactor(float scale);

    // The interface orientation the display turns the portrait surface to (3 or 4 in a landscape
    // window).
    int PresentOrientation() const { return mPresentOrientation; }
    void SetPresentOrientation(int orientation) { mPresentOrientation = orientation; }

  protected:
    EAGLView(HostDisplay& display, const TRect<float>& frame, int format, unsigned depthFormat,
             bool retained);
    // Takes the display's main context as the view's and makes it current on the calling thread.
    bool InitContext();
    void LayoutSubviews() {}

  private:
    HostDisplay& mDisplay;
    int mFormat;
    unsigned mDepthFormat;
    bool mRetainedBacking;
    bool mAutoresize = false;
    GlContext* mContext = nullptr;
    std::unique_ptr<ScreenTarget> mScreen;
    unsigned mFramebuffer = 0;
    unsigned mRenderbuffer = 0;
    unsigned mDepthBuffer = 0;
    TPoint<float> mSize;
    bool mHasBeenCurrent = false;
    EAGLViewDelegate* mDelegate = nullptr;
    TRect<float> mBounds;
    TPoint<float> mCenter;
    float mContentScale = 1.0f;
    int mPresentOrientation = 3;
};

} // namespace Vask
