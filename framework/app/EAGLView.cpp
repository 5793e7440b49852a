/*
 * Gives the game a portrait surface to draw into and shows it in the window through the host
 * display. InitContext has to succeed first, because the surface methods do nothing without
 * mContext; CreateSurface then makes the GL objects, SwapBuffers presents them and DestroySurface
 * frees them. Two units are in use: view points, measured by mBounds, and surface pixels, measured
 * by mSize. LocationInView turns window positions into view points, and the Convert methods turn
 * view points into pixels.
 */
#include "framework/app/EAGLView.h"

#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/GlContext.h"
#include "platform/host/HostDisplay.h"
#include "platform/host/OesFramebuffer.h"
#include "platform/host/ScreenOrientation.h"
#include "platform/host/ScreenTarget.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Vask
{

// No GL call is made here. The centre follows from the frame: 320 by 480 at the origin gives (160,
// 240).
EAGLView::EAGLView(HostDisplay& display, const TRect<float>& frame, int format, unsigned depthFormat,
                   bool retained)
    : mDisplay(display), mFormat(format), mDepthFormat(depthFormat), mRetainedBacking(retained),
      mBounds(frame), mCenter(frame.mX + frame.mWidth / 2.0f, frame.mY + frame.mHeight / 2.0f)
{
}

bool EAGLView::InitContext()
{
    // The next surface counts as the first again, so CreateSurface will leave it bound and set the
    // viewport.
    mHasBeenCurrent = false;
    mContext = &mDisplay.MainContext();
    if (!mContext->MakeCurrent())
    {
        // A null context is how the other methods know that there is nothing to draw with.
        mContext = nullptr;
        return false;
    }
    SetMainGLDisplay(&mDisplay);
    return true;
}

EAGLView::~EAGLView()
{
    // The surface goes first, while the context can still be made current to delete its GL
    // objects.
    DestroySurface();
    if (mContext != nullptr)
        mContext->Release();
}

void EAGLView::SetAutoresizesEAGLSurface(bool autoresize)
{
    mAutoresize = autoresize;
    if (autoresize)
        LayoutSubviews();
}

void EAGLView::SetContentScaleFactor(float scale)
{
    // Zero, negative, infinite and NaN scales are ignored and the old one stays, since the pixel
    // size is multiplied from it. A new scale shows at the next CreateSurface.
    if (scale > 0.0f && std::isfinite(scale))
        mContentScale = scale;
}

bool EAGLView::CreateSurface(float width, float height)
{
    if (mContext == nullptr || !mContext->MakeCurrent())
        return false;
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (!fbo.Available())
        return false;
    GLint oldFramebuffer = 0;
    GLint oldRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &oldRenderbuffer);

    // The colour buffer's size comes from the view: its bounds times the content scale.
    const int pixelWidth = int(std::lround(mBounds.mWidth * mContentScale));
    // 480 points at scale 2 give 960 pixels.
    const int pixelHeight = int(std::lround(mBounds.mHeight * mContentScale));
    std::string error;
    // The new target is made before the old one is given up, so a failure leaves the existing
    // surface usable.
    std::unique_ptr<ScreenTarget> screen = ScreenTarget::Create(pixelWidth, pixelHeight, &error);
    if (!screen)
    {
        std::printf("EAGLView: no colour buffer: %s\n", error.c_str());
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(oldFramebuffer));
        fbo.BindRenderbuffer(GL_RENDERBUFFER_OES, GLuint(oldRenderbuffer));
        return false;
    }
    // A surface made again replaces the one before.
    if (mDepthBuffer != 0)
    {
        fbo.DeleteRenderbuffers(1, &mDepthBuffer);
        mDepthBuffer = 0;
    }
    mScreen = std::move(screen);
    // These names belong to mScreen and are only copied here, so the view never deletes them
    // itself. The depth buffer is the one GL object it must delete.
    mFramebuffer = mScreen->Framebuffer();
    mRenderbuffer = mScreen->ColourTexture();

    // The depth buffer and viewport use the size passed in, while the colour buffer uses bounds
    // times scale. The two must agree, because OES framebuffer attachments need equal dimensions.
    const GLsizei w = GLsizei(width);
    const GLsizei h = GLsizei(height);
    if (mDepthFormat != 0)
    {
        fbo.GenRenderbuffers(1, &mDepthBuffer);
        fbo.BindRenderbuffer(GL_RENDERBUFFER_OES, mDepthBuffer);
        fbo.RenderbufferStorage(GL_RENDERBUFFER_OES, mDepthFormat, w, h);
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, mFramebuffer);
        fbo.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    mDepthBuffer);
    }
    mSize = TPoint<float>(width, height);
    if (!mHasBeenCurrent)
    {
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, mFramebuffer);
        glViewport(0, 0, w, h);
        glScissor(0, 0, w, h);
        mHasBeenCurrent = true;
    }
    else
    {
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(oldFramebuffer));
    }
    fbo.BindRenderbuffer(GL_RENDERBUFFER_OES, GLuint(oldRenderbuffer));
    // The delegate is told last, when the size, the names and the bindings are already those of
    // the new surface.
    if (mDelegate != nullptr)
        mDelegate->DidResizeEAGLSurfaceForView(this);
    return true;
}

void EAGLView::DestroySurface()
{
    if (mContext == nullptr)
        return;
    GlContext* previous = GlContext::Current();
    const bool wasCurrent = previous == mContext;
    if (!wasCurrent && !mContext->MakeCurrent())
    {
        // Another thread holds the context: the GL objects go with it.
        mScreen.reset();
        mFramebuffer = mRenderbuffer = mDepthBuffer = 0;
        mHasBeenCurrent = false;
        return;
    }
    // Deleting GL objects acts on the current context, which is why ours was made current above.
    if (mDepthBuffer != 0)
        OesFramebuffer::Get().DeleteRenderbuffers(1, &mDepthBuffer);
    mScreen.reset();
    mFramebuffer = mRenderbuffer = mDepthBuffer = 0;
    mHasBeenCurrent = false;
    // The calling thread gets back the context it had before the call.
    if (!wasCurrent)
    {
        mContext->Release();
        if (previous != nullptr)
            previous->MakeCurrent();
    }
}

bool EAGLView::SwapBuffers()
{
    if (mContext == nullptr || mScreen == nullptr)
        return false;
    GlContext* previous = GlContext::Current();
    // When our context is already current, no switch is made here or undone below.
    if (previous != mContext && !mContext->MakeCurrent())
        return false;
    const bool shown = mDisplay.Present(*mScreen, mPresentOrientation);
    if (previous != mContext)
    {
        mContext->Release();
        if (previous != nullptr)
            previous->MakeCurrent();
    }
    return shown;
}

bool EAGLView::SetCurrentContext()
{
    return mContext != nullptr && mContext->MakeCurrent();
}

bool EAGLView::IsCurrentContext() const
{
    return mContext != nullptr && mContext->IsCurrent();
}

void EAGLView::ClearCurrentContext()
{
    // This releases whatever context is current, even if it is not this view's.
    GlContext::ReleaseCurrent();
}

TPoint<float> EAGLView::ConvertPointFromViewToSurface(const TPoint<float>& point) const
{
    // With bounds 320 wide at x 0 and a surface 640 wide, x 80 becomes 80 / 320 * 640 = 160. The
    // bounds must not have a zero side.
    return TPoint<float>((point.mX - mBounds.mX) / mBounds.mWidth * mSize.mX,
                         (point.mY - mBounds.mY) / mBounds.mHeight * mSize.mY);
}

TRect<float> EAGLView::ConvertRectFromViewToSurface(const TRect<float>& rect) const
{
    // Only the corner is moved by the bounds' origin; width and height are lengths and are just
    // scaled.
    TPoint<float> corner = ConvertPointFromViewToSurface(TPoint<float>(rect.mX, rect.mY));
    return TRect<float>(corner.mX, corner.mY, rect.mWidth / mBounds.mWidth * mSize.mX,
                        rect.mHeight / mBounds.mHeight * mSize.mY);
}

TPoint<float> EAGLView::LocationInView(float windowX, float windowY, float windowWidth,
                                       float windowHeight) const
{
    // A window without a size would mean dividing by zero below.
    if (windowWidth <= 0.0f || windowHeight <= 0.0f)
        return TPoint<float>();
    // The window shows the view as the player sees it; that screen's size in points.
    const float shortSide = mBounds.mWidth;
    const float longSide = mBounds.mHeight;
    // With bounds of 320 by 480 in landscape, the player sees 480 by 320. A click at (480, 320) in
    // a 960 by 640 window is then the seen point (240, 160), which SeenToPortrait turns back to
    // the portrait view.
    float seenW = ScreenOrientation::IsLandscape(mPresentOrientation) ? longSide : shortSide;
    float seenH = ScreenOrientation::IsLandscape(mPresentOrientation) ? shortSide : longSide;
    float px = 0.0f;
    float py = 0.0f;
    if (!ScreenOrientation::SeenToPortrait(mPresentOrientation, windowX / windowWidth * seenW,
                                           windowY / windowHeight * seenH, shortSide, longSide, px, py))
        return TPoint<float>();
    // The turned point counts from the view's corner, so the origin of the bounds is added.
    return TPoint<float>(mBounds.mX + px, mBounds.mY + py);
}

} // namespace Vask
