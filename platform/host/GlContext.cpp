/*
 * Creates EGL contexts and binds them to threads. Each thread keeps its current GlContext in a
 * thread-local pointer, set only after EGL accepts the binding and cleared by Release, so
 * MakeCurrent can skip a repeated bind and Current needs no EGL call. The object owns its context
 * and its pbuffer, if it has one, and destroys both.
 */
#include "platform/host/GlContext.h"

#include "platform/host/HostSupport.h"

#include <cstdio>

namespace Vask
{

namespace
{

thread_local GlContext* tCurrentContext = nullptr;

} // namespace

std::string EglErrorText(const char* call)
{
    char text[96];
    // eglGetError also resets the stored error, so call this once, straight after the call that
    // failed.
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", call,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

GlContext::GlContext(EGLDisplay display, EGLConfig config, EGLContext context, EGLSurface pbuffer)
    : mDisplay(display), mConfig(config), mContext(context), mPbuffer(pbuffer)
{
}

std::unique_ptr<GlContext> GlContext::Create(EGLDisplay display, EGLConfig config, EGLContext shareWith,
                                             std::string* error, bool usePbuffer)
{
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
    {
        SetHostError(error, EglErrorText("eglBindAPI(EGL_OPENGL_ES_API)"));
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, shareWith, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        SetHostError(error, EglErrorText("eglCreateContext"));
        return nullptr;
    }

    // Stays EGL_NO_SURFACE when no pbuffer is needed; MakeCurrent passes it as both draw and read
    // surface.
    EGLSurface pbuffer = EGL_NO_SURFACE;
    if (usePbuffer ||
        !ListHasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        pbuffer = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (pbuffer == EGL_NO_SURFACE)
        {
            // The message is made before the cleanup, because eglDestroyContext sets the last EGL
            // error anew.
            SetHostError(error, EglErrorText("eglCreatePbufferSurface"));
            eglDestroyContext(display, context);
            return nullptr;
        }
    }
    return std::unique_ptr<GlContext>(new GlContext(display, config, context, pbuffer));
}

std::unique_ptr<GlContext> GlContext::CreateShared(std::string* error) const
{
    return Create(mDisplay, mConfig, mContext, error, UsesPbuffer());
}

GlContext::~GlContext()
{
    // Clears this thread's pointer, which would otherwise dangle, and lets EGL destroy the context
    // at once: one that is still current is only marked for deletion.
    Release();
    eglDestroyContext(mDisplay, mContext);
    if (mPbuffer != EGL_NO_SURFACE)
        eglDestroySurface(mDisplay, mPbuffer);
}

bool GlContext::MakeCurrent()
{
    if (tCurrentContext == this)
        return true;
    if (eglMakeCurrent(mDisplay, mPbuffer, mPbuffer, mContext) != EGL_TRUE)
        return false;
    tCurrentContext = this;
    return true;
}

void GlContext::Release()
{
    if (tCurrentContext != this)
        return;
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    tCurrentContext = nullptr;
}

bool GlContext::IsCurrent() const
{
    return tCurrentContext == this;
}

GlContext* GlContext::Current()
{
    return tCurrentContext;
}

void GlContext::ReleaseCurrent()
{
    if (tCurrentContext != nullptr)
        tCurrentContext->Release();
}

} // namespace Vask
