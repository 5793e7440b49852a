#pragma once

#include "platform/host/HostDisplay.h"
#include "platform/host/SdlEventTranslator.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace Vask
{

struct ScreenImage;

struct WindowOptions
{
    std::string title = "Skelvander";
    // Size of the landscape window in window coordinates (the unit of pointer events).
    int width = 960;
    int height = 640;
    bool hidden = false;     // for tests: no window shown on screen
    bool fullscreen = false; // the whole screen at the desktop's resolution
    // The picture's shape: it keeps this aspect in a window of any size, with bands around it.
    // 0: the window's initial size.
    int pictureWidth = 0;
    int pictureHeight = 0;
    // A PNG file of the window's icon; none, or one that cannot be read, leaves the default.
    std::string iconPath;
    // The window's X11 class (WM_CLASS, the desktop entry's StartupWMClass) and its Wayland app
    // id (the desktop entry's name); SDL_VIDEO_X11_WMCLASS and SDL_VIDEO_WAYLAND_WMCLASS set by
    // the user win. The first window of a process decides.
    std::string windowClass = "skelvander";
    std::string appId = "org.vask.Skelvander";
};

// An SDL2 window with an OpenGL ES 1.1 context through EGL. The main context shares textures with
// the window's own context, and is bound with no surface like every other context. Present draws
// the screen target's colour texture as one textured quad in the window's context, turned for the
// orientation, as large as the window allows at the picture's aspect (black bands around it),
// then swaps; pointer events come in the picture's coordinates. The window may be resized, and F11
// turns full screen on and off; the renderer's GL state in the main context is
// never touched. Open, PollEvent and Present belong on the main thread.
class WindowDisplay : public HostDisplay
{
  public:
    // Null and error set when there is no video display or no OpenGL ES 1.1 context. With no
    // display (no DISPLAY or WAYLAND_DISPLAY, or only SDL's off-screen driver reached) the error
    // says so and names --headless, unless SDL_VIDEODRIVER asks for a driver.
    static std::unique_ptr<WindowDisplay> Open(const WindowOptions& options, std::string* error = nullptr);
    // The desktop's error message box, with one OK button; returns once it is closed. Needs no
    // window nor started video. False when no box could be shown (no display).
    static bool ShowError(const std::string& title, const std::string& message);
    ~WindowDisplay() override;

    bool IsWindowed() const override { return true; }
    bool Present(const ScreenTarget& screen, int orientation) override;
    bool ShowPicture(const uint32_t* rgba, int width, int height) override;
    double EventTime() const override;
    // SDL's text input; off until asked for, so that keys are only keys.
    void StartTextInput() override;
    void StopTextInput() override;

    // The next Present also reads the window's pixels, as drawn before the swap, into image
    // (rows top-down, drawable size). For checks of what the window shows.
    void CaptureNextPresent(ScreenImage* image) { mCapture = image; }

    // Posts a quit request to the window's event queue (it comes back as a Quit event).
    void RequestQuit();
    // Posts a left mouse button press or release at window point (x, y) to the window's event
    // queue: it comes back through PollEvent as a pointer event in the picture's coordinates.
    void PostMouseButton(bool down, int x, int y);
    // Asks the window system for a window of width x height window units; it may take a few
    // frames to arrive.
    void SetSize(int width, int height);

    SDL_Window* Window() const { return mWindow; }
    // Turns full screen on or off.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // The window shows the icon of WindowOptions::iconPath.
    bool HasIcon() const { return mHasIcon; }

  protected:
    bool PollWindowEvent(HostEvent& event) override;

  private:
    // One frame on the window: takes the window's context from the caller's (given back after),
    // clears, sets the viewport to the place of a pictureWidth x pictureHeight picture fitted with
    // bands and identity matrices, runs draw, captures if asked, and swaps.
    bool DrawWindowFrame(int pictureWidth, int pictureHeight, const std::function<void()>& draw);

    WindowDisplay() = default;
    // The window surface's real size in pixels (SDL's drawable size when EGL cannot tell). The
    // window system may not have given the window the size SDL reports: during a resize, or full
    // screen without a window manager.
    void SurfacePixels(int& width, int& height) const;
    // The same in window units, the unit of pointer events.
    void ShownSize(int& width, int& height) const;
    // Sets the window's icon from a PNG file; false when it cannot be read.
    bool SetIcon(const std::string& path);

    SDL_Window* mWindow = nullptr;
    bool mHasIcon = false;
    void* mWindowContext = nullptr; // SDL_GLContext of the window (an EGLContext)
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLSurface mSurface = EGL_NO_SURFACE;
    bool mVideoStarted = false;
    SdlEventTranslator mTranslator;
    ScreenImage* mCapture = nullptr;
    int mPictureWidth = 960;
    int mPictureHeight = 640;
};

} // namespace Vask
