#include "platform/host/HeadlessDisplay.h"

#include "platform/host/HostSupport.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <mutex>

namespace Vask
{

namespace
{

// EGL displays are process-wide and eglTerminate ends them for every user: displays opened at
// the same time share one initialisation, terminated when the last closes.
std::mutex gDisplayLock;
EGLDisplay gDisplay = EGL_NO_DISPLAY;
bool gDisplaySurfaceless = false;
int gDisplayUsers = 0;

EGLDisplay AcquireDisplay(bool& surfaceless, std::string* error)
{
    std::lock_guard<std::mutex> lock(gDisplayLock);
    if (gDisplayUsers > 0)
    {
        ++gDisplayUsers;
        surfaceless = gDisplaySurfaceless;
        return gDisplay;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    surfaceless = false;
    // The platform is asked for by name, so EGL_PLATFORM in the environment does not matter.
    if (ListHasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr)
        {
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE)
                surfaceless = true;
            else
                display = EGL_NO_DISPLAY;
        }
    }
    if (display == EGL_NO_DISPLAY)
    {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE)
        {
            SetHostError(error,
                         "no EGL display: neither the surfaceless platform nor the default display works");
            return EGL_NO_DISPLAY;
        }
    }
    gDisplay = display;
    gDisplaySurfaceless = surfaceless;
    gDisplayUsers = 1;
    return display;
}

void ReleaseDisplay()
{
    std::lock_guard<std::mutex> lock(gDisplayLock);
    if (gDisplayUsers > 0 && --gDisplayUsers == 0)
    {
        eglTerminate(gDisplay);
        gDisplay = EGL_NO_DISPLAY;
    }
}

bool ChooseConfig(EGLDisplay display, EGLConfig& config)
{
    // Pbuffer-capable, so the same config serves the 1x1 pbuffer fallback of GlContext.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES_BIT,
                                 EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    if (eglChooseConfig(display, attributes, &config, 1, &count) == EGL_TRUE && count > 0)
        return true;
    // Displays without any surface configs still make contexts without one.
    if (ListHasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context") &&
        ListHasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        config = static_cast<EGLConfig>(nullptr); // EGL_NO_CONFIG_KHR
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<HeadlessDisplay> HeadlessDisplay::Open(std::string* error)
{
    std::unique_ptr<HeadlessDisplay> result(new HeadlessDisplay);
    result->mDisplay = AcquireDisplay(result->mSurfaceless, error);
    if (result->mDisplay == EGL_NO_DISPLAY)
        return nullptr;

    EGLConfig config = nullptr;
    if (!ChooseConfig(result->mDisplay, config))
    {
        SetHostError(error, "the EGL display has no OpenGL ES config");
        return nullptr;
    }
    result->mMainContext = GlContext::Create(result->mDisplay, config, EGL_NO_CONTEXT, error);
    if (!result->mMainContext)
        return nullptr;

    // Check the API version with the context current here only briefly.
    GlContext* previous = GlContext::Current();
    if (!result->mMainContext->MakeCurrent())
    {
        SetHostError(error, EglErrorText("eglMakeCurrent"));
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string versionText = version != nullptr ? version : "";
    result->mMainContext->Release();
    if (previous != nullptr)
        previous->MakeCurrent();
    if (versionText.rfind("OpenGL ES-C", 0) != 0 || versionText.find(" 1.1") == std::string::npos)
    {
        SetHostError(error, "the EGL context is not OpenGL ES 1.1 (GL_VERSION \"" + versionText + "\")");
        return nullptr;
    }
    return result;
}

HeadlessDisplay::~HeadlessDisplay()
{
    mMainContext.reset();
    if (mDisplay != EGL_NO_DISPLAY)
        ReleaseDisplay();
}

bool HeadlessDisplay::Present(const ScreenTarget&, int)
{
    glFlush();
    return true;
}

double HeadlessDisplay::EventTime() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mOrigin).count();
}

} // namespace Vask
