#pragma once

#include "platform/host/GlApi.h"
#include <memory>
#include <string>

namespace Vask
{

// An OpenGL ES 1.1 context on an EGL display, current on at most one thread at a time.
// EGL refuses to make a context current while another thread holds it: the holder calls Release
// first. A context is bound without a window surface (EGL_KHR_surfaceless_context) or, where the
// display lacks that, with a private 1x1 pbuffer; its drawing goes to framebuffer objects.
class GlContext
{
  public:
    // A new context of the given config, in shareWith's share group unless that is EGL_NO_CONTEXT.
    // With usePbuffer it is bound with a 1x1 pbuffer even where the display needs none.
    // Returns null and sets error when EGL refuses.
    static std::unique_ptr<GlContext> Create(EGLDisplay display, EGLConfig config, EGLContext shareWith,
                                             std::string* error = nullptr, bool usePbuffer = false);
    // A new context in this context's share group (textures made in one are seen by the other),
    // bound the same way as this one.
    std::unique_ptr<GlContext> CreateShared(std::string* error = nullptr) const;

    ~GlContext(); // releases it first when current on the calling thread

    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Binds the context to the calling thread. Fails (false) when another thread holds it.
    bool MakeCurrent();
    // Unbinds the context when it is current on the calling thread; otherwise does nothing.
    void Release();
    bool IsCurrent() const;

    // The GlContext current on the calling thread (made current through this class), or null.
    static GlContext* Current();
    // Unbinds whatever context is current on the calling thread.
    static void ReleaseCurrent();

    EGLDisplay Display() const { return mDisplay; }
    EGLConfig Config() const { return mConfig; }
    EGLContext Handle() const { return mContext; }
    bool UsesPbuffer() const { return mPbuffer != EGL_NO_SURFACE; }

  private:
    GlContext(EGLDisplay display, EGLConfig config, EGLContext context, EGLSurface pbuffer);

    EGLDisplay mDisplay;
    EGLConfig mConfig;
    EGLContext mContext;
    EGLSurface mPbuffer; // EGL_NO_SURFACE when the display binds contexts without a surface
};

// A description of the last EGL error, for messages.
std::string EglErrorText(const char* call);

} // namespace Vask
