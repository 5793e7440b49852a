/*
 * Opens an OpenGL ES 1.1 context with no window by picking an EGL display, choosing a config,
 * creating the main context and testing its version string before the object is handed out. Users
 * of an EGL display are counted in a process-wide map, so several objects can share one handle. An
 * object holds one count from the moment mDisplay is set until its destructor runs, so an early
 * return from Open gives the count back through the unique_ptr.
 */
#include "platform/host/HeadlessDisplay.h"

#include "platform/host/GlApi.h"
#include "platform/host/HostSupport.h"

#include <map>
#include <mutex>

namespace Vask
{

namespace
{

// EGL displays are process-wide and eglTerminate ends a display for every user: each display
// handle counts its users and is terminated when the last closes.
std::mutex gDisplayLock;
// Read and changed only under gDisplayLock; once the lock is free, an entry's count is at least 1.
std::map<EGLDisplay, int> gDisplayUsers;

EGLDisplay SurfacelessPlatformDisplay()
{
    // The platform is asked for by name, so EGL_PLATFORM in the environment does not matter.
    if (!ListHasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// Initialises the display for one more user; false when EGL refuses it.
bool AcquireDisplay(EGLDisplay display)
{
    if (display == EGL_NO_DISPLAY)
        return false;
    std::lock_guard<std::mutex> lock(gDisplayLock);
    // A missing entry is created with count 0, so the first user is the one that initialises the
    // display. If EGL refuses, the entry is erased again and leaves no zero count behind.
    int& users = gDisplayUsers[display];
    if (users == 0 && eglInitialize(display, nullptr, nullptr) != EGL_TRUE)
    {
        gDisplayUsers.erase(display);
        return false;
    }
    ++users;
    // Comes after eglInitialize because only libraries that are already loaded can be kept.
    KeepGlDriverLoaded();
    return true;
}

void ReleaseDisplay(EGLDisplay display)
{
    std::lock_guard<std::mutex> lock(gDisplayLock);
    auto found = gDisplayUsers.find(display);
    if (found == gDisplayUsers.end())
        return;
    if (--found->second == 0)
    {
        // Erasing and terminating happen under one lock. Otherwise another thread could initialise
        // the display in between and then have it terminated under it.
        gDisplayUsers.erase(found);
        eglTerminate(display);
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
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested too.
    if (eglChooseConfig(display, attributes, &config, 1, &count) == EGL_TRUE && count > 0)
        return true;
    // Displays without any surface configs still make contexts without one.
    if (ListHasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context") &&
        ListHasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        // Both extensions are needed: one to create a context without a config, the other to bind
        // it, since without a config no pbuffer can be made.
        config = static_cast<EGLConfig>(nullptr); // EGL_NO_CONFIG_KHR
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<HeadlessDisplay> HeadlessDisplay::Open(std::string* error)
{
    return Open(HeadlessOptions(), error);
}

std::unique_ptr<HeadlessDisplay> HeadlessDisplay::Open(const HeadlessOptions& options, std::string* error)
{
    if (!LoadGl(error))
        return nullptr;
    std::unique_ptr<HeadlessDisplay> result(new HeadlessDisplay);
    EGLDisplay display = options.useSurfacelessPlatform ? SurfacelessPlatformDisplay() : EGL_NO_DISPLAY;
    // EGL_NO_DISPLAY is refused by AcquireDisplay, so a missing platform and a caller who did not
    // want it both end in the default display below.
    result->mSurfaceless = AcquireDisplay(display);
    if (!result->mSurfaceless)
    {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (!AcquireDisplay(display))
        {
            SetHostError(error,
                         "no EGL display: neither the surfaceless platform nor the default display works");
            return nullptr;
        }
    }
    // Set only once the display is acquired; until then the destructor sees EGL_NO_DISPLAY and
    // releases nothing.
    result->mDisplay = display;

    EGLConfig config = nullptr;
    if (!ChooseConfig(result->mDisplay, config))
    {
        SetHostError(error, "the EGL display has no OpenGL ES config");
        return nullptr;
    }
    result->mMainContext =
        GlContext::Create(result->mDisplay, config, EGL_NO_CONTEXT, error, options.pbufferContexts);
    if (!result->mMainContext)
        return nullptr;

    // Check the API version with the context current here only briefly.
    GlContext* previous = GlContext::Current();
    if (!result->mMainContext->MakeCurrent())
    {
        SetHostError(error, EglErrorText("eglMakeCurrent"));
        return nullptr;
    }
    // glGetString needs a current context, so the text is copied before Release. A null result
    // becomes empty text, which fails the test below.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string versionText = version != nullptr ? version : "";
    result->mMainContext->Release();
    if (previous != nullptr)
        previous->MakeCurrent();
    // rfind with position 0 is a prefix test. "OpenGL ES-CM 1.1" passes, while "OpenGL ES 3.2"
    // fails at the prefix.
    if (versionText.rfind("OpenGL ES-C", 0) != 0 || versionText.find(" 1.1") == std::string::npos)
    {
        SetHostError(error, "the EGL context is not OpenGL ES 1.1 (GL_VERSION \"" + versionText + "\")");
        return nullptr;
    }
    return result;
}

HeadlessDisplay::~HeadlessDisplay()
{
    // The context belongs to the display, so it goes first: ReleaseDisplay may terminate the
    // display. Left to the base class, it would be destroyed only after that.
    mMainContext.reset();
    if (mDisplay != EGL_NO_DISPLAY)
        ReleaseDisplay(mDisplay);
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
