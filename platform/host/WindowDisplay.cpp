/*
 * Opens an SDL window with an OpenGL ES 1.1 context and shows finished frames in it, while the
 * host draws in a separate main context. Open builds the object in stages, and the destructor
 * undoes whichever stages were reached. Present and ShowPicture each hand a drawing callback to
 * DrawWindowFrame, which swaps the caller's context for the window's, fits the picture between
 * black bands and puts the caller's context back. PollWindowEvent subtracts the same fit that
 * Present draws with, so drawing and input must keep using the same picture size.
 */
#include "platform/host/WindowDisplay.h"

#include "platform/host/GlApi.h"
#include "platform/host/HostSupport.h"
#include "platform/host/PictureFit.h"
#include "platform/host/ScreenOrientation.h"
#include "platform/host/ScreenTarget.h"
#include "platform/host/Screenshot.h"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <png.h>
#include <vector>

namespace Vask
{

namespace
{

// Reads the bound default framebuffer into an RGB image with rows top-down.
void ReadWindow(int width, int height, ScreenImage& image)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // RGBA with unsigned bytes is the pair glReadPixels must accept in OpenGL ES. At four bytes a
    // pixel each row is a multiple of 4, so the pack alignment adds no padding and the row offsets
    // below hold.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
    {
        // GL's first row is the bottom one, so the rows are taken in reverse: with height 640,
        // image row 0 comes from GL row 639 and row 639 from GL row 0.
        const uint8_t* from =
            rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        uint8_t* to = image.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x)
        {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that exists but is empty counts as not set, so an empty DISPLAY is treated like a
    // missing one.
    return value != nullptr && value[0] != '\0';
}

std::string NoDisplay(const std::string& why)
{
    return "no display found (" + why + "); run with --headless to play without a window";
}

} // namespace

bool WindowDisplay::ShowError(const std::string& title, const std::string& message)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const WindowOptions& options, std::string* error)
{
    std::unique_ptr<WindowDisplay> result(new WindowDisplay);
    // Without a display SDL falls back to its off-screen driver: a run that shows nothing.
    const bool driverAsked = IsSet("SDL_VIDEODRIVER");
    if (!driverAsked && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    {
        SetHostError(error, NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return nullptr;
    }
    // An X display alone: X11 only, not Wayland's default socket nor the fallbacks.
    if (!driverAsked && !IsSet("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Open later takes the display, surface and config from EGL, so a context made through GLX on
    // X11 would fail the isEgl check below.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL reads the window's identity from the environment when its video starts.
    if (!options.windowClass.empty())
        setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    if (!options.appId.empty())
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        // Unless a driver was asked for, the check above has made sure that one of the two
        // variables is set, so display is not null where it is put into the message. With a driver
        // asked for it may be null, but then only SDL's own error is used.
        const char* display = std::getenv(IsSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
        SetHostError(error, driverAsked
                                ? std::string("no video display: ") + SDL_GetError()
                                : NoDisplay(std::string("the display ") + display + " cannot be reached"));
        return nullptr;
    }
    // Set as soon as the subsystem runs, so that the early returns below make the destructor shut
    // it down again.
    result->mVideoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can report success with a driver that shows nothing. That is an error here unless
    // SDL_VIDEODRIVER was set, in which case the caller gets the driver that was asked for.
    if (!driverAsked && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    {
        SetHostError(error, NoDisplay("only SDL's off-screen driver started"));
        return nullptr;
    }
    // SDL starts with text input on; the host's text field turns it on while it edits.
    SDL_StopTextInput();

    // These attributes are global to SDL and are read when the window and its context are created,
    // so they must be set before SDL_CreateWindow. The reset drops whatever an earlier window left
    // behind.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window only receives a flat quad, drawn with the depth test off, so it needs no depth
    // buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // This size fixes the aspect for Present and for pointer events; later resizes of the window
    // do not change it. Each side falls back on its own, so a width of 1136 with height 0 gives
    // 1136 by the window's initial height.
    result->mPictureWidth = options.pictureWidth > 0 ? options.pictureWidth : options.width;
    result->mPictureHeight = options.pictureHeight > 0 ? options.pictureHeight : options.height;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    result->mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (result->mWindow == nullptr)
    {
        SetHostError(error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // A failed icon does not stop Open; it only leaves mHasIcon false.
    if (!options.iconPath.empty())
        result->mHasIcon = result->SetIcon(options.iconPath);
    result->mWindowContext = SDL_GL_CreateContext(result->mWindow);
    if (result->mWindowContext == nullptr)
    {
        SetHostError(error, std::string("no OpenGL ES 1.1 context for the window: ") + SDL_GetError());
        return nullptr;
    }

    if (!LoadGl(error))
        return nullptr;
    KeepGlDriverLoaded();
    // SDL made its context current through EGL: take the display, surface and config from there.
    result->mDisplay = eglGetCurrentDisplay();
    result->mSurface = eglGetCurrentSurface(EGL_DRAW);
    EGLContext windowContext = eglGetCurrentContext();
    // The string is copied now because glGetString needs a current context, and the window's is
    // released before the version is checked.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string versionText = version != nullptr ? version : "";
    EGLint configId = 0;
    EGLConfig config = nullptr;
    EGLint count = 0;
    const bool isEgl = result->mDisplay != EGL_NO_DISPLAY && windowContext != EGL_NO_CONTEXT &&
                       result->mSurface != EGL_NO_SURFACE &&
                       eglQueryContext(result->mDisplay, windowContext, EGL_CONFIG_ID, &configId) == EGL_TRUE;
    if (isEgl)
    {
        // EGL ignores other attributes when a config id is given, so this finds the one config the
        // window's context was made with. The main context is then created from that same config.
        // On failure count stays 0 and is caught below.
        const EGLint attributes[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        eglChooseConfig(result->mDisplay, attributes, &config, 1, &count);
        eglSwapInterval(result->mDisplay, 0); // frames are paced by the host, not by vertical sync
    }
    // The window's context is let go here; DrawWindowFrame binds it again for each frame.
    SDL_GL_MakeCurrent(result->mWindow, nullptr);
    if (!isEgl || count < 1)
    {
        SetHostError(error, "the window's GL context is not an EGL context");
        return nullptr;
    }
    // rfind at position 0 is a prefix test. "OpenGL ES-CM 1.1" passes, while "OpenGL ES 3.2" fails
    // at the prefix, since the "-C" marks the 1.x profiles.
    if (versionText.rfind("OpenGL ES-C", 0) != 0 || versionText.find(" 1.1") == std::string::npos)
    {
        SetHostError(error, "the window's context is not OpenGL ES 1.1 (GL_VERSION \"" + versionText + "\")");
        return nullptr;
    }

    result->mMainContext = GlContext::Create(result->mDisplay, config, windowContext, error);
    if (!result->mMainContext)
        return nullptr;
    return result;
}

bool WindowDisplay::SetIcon(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The read call above filled in the file's own format; overwriting it makes libpng convert to
    // four bytes a pixel while it decodes.
    image.format = PNG_FORMAT_RGBA;
    // A window icon is small: anything past 1024 pixels a side is not one.
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024)
    {
        // Leaving before png_image_finish_read means the reader has to be freed by hand. The
        // finishing call frees it itself, on failure too.
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which matches the pitch of width * 4 given to
    // the surface below.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return false;
    // The surface borrows the pixel buffer without copying it, so pixels must outlive it. SDL
    // keeps its own copy of the icon, which is why both can go once SDL_SetWindowIcon returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), int(image.width), int(image.height), 32, int(image.width) * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    SDL_SetWindowIcon(mWindow, surface);
    SDL_FreeSurface(surface);
    return true;
}

WindowDisplay::~WindowDisplay()
{
    // Teardown runs in the reverse order of Open: the main context that shares with the window's,
    // then the window's context, the window and SDL's video. The checks let it run on an object
    // that Open gave up on halfway.
    mMainContext.reset();
    if (mWindowContext != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mWindowContext));
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
    if (mVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace
{

// Draws the texture's (s, t) corners at the four vertices, as a strip, with the texture's colours.
void DrawTexturedQuad(GLuint texture, const GLfloat vertices[8], const GLfloat texCoords[8])
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Replace mode takes the texel as it is, so the current GL colour cannot tint the picture.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    // The strip needs its vertices in the order top left, top right, bottom left, bottom right, as
    // both callers give them. The arrays are client memory and only have to live until this call
    // returns.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

bool WindowDisplay::DrawWindowFrame(int pictureWidth, int pictureHeight, const std::function<void()>& draw)
{
    GlContext* previous = GlContext::Current();
    if (previous != nullptr)
    {
        glFlush(); // what the caller drew is complete before the window's context samples it
        previous->Release();
    }
    const EGLContext windowContext = static_cast<EGLContext>(mWindowContext);
    if (eglMakeCurrent(mDisplay, mSurface, mSurface, windowContext) != EGL_TRUE)
    {
        // The caller's context is restored on failure too, so a frame that could not be shown does
        // not leave the caller without one.
        if (previous != nullptr)
            previous->MakeCurrent();
        return false;
    }

    int width = 0;
    int height = 0;
    // Asked for on each frame, because the window may have been resized or switched to full screen
    // since the last one.
    SurfacePixels(width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The clear covers the bands; the picture goes in its place (GL counts rows from the bottom).
    glViewport(0, 0, width, height);
    // glClear is not limited by the viewport, so it would reach the bands in any case; the full
    // viewport is replaced as soon as the fit is known.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const PictureFit fit = PictureFit::In(width, height, pictureWidth, pictureHeight);
    // fit.y counts from the top and GL from the bottom. In a window 700 high, a picture 640 high
    // at y 20 gets its lower edge at 700 - 20 - 640 = 40.
    glViewport(fit.x, height - fit.y - fit.height, fit.width, fit.height);
    // With both matrices at identity the callbacks give their vertices directly in the range -1..1
    // across the fitted viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw();
    if (mCapture != nullptr)
    {
        // The read must come before the swap, after which the back buffer's contents are
        // undefined. Clearing the pointer makes the capture last one frame; the image must stay
        // alive until then. A frame that failed to bind its context leaves the request pending.
        ReadWindow(width, height, *mCapture);
        mCapture = nullptr;
    }
    const bool swapped = eglSwapBuffers(mDisplay, mSurface) == EGL_TRUE;

    // The window's context is unbound even when the swap failed, so the caller's context can be
    // made current again.
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (previous != nullptr)
        previous->MakeCurrent();
    return swapped;
}

bool WindowDisplay::Present(const ScreenTarget& screen, int orientation)
{
    if (!ScreenOrientation::IsValid(orientation))
        return false;
    return DrawWindowFrame(mPictureWidth, mPictureHeight,
                           [&]
                           {
                               // Corners of the window in (u, v), 0..1 with v down; each samples the
                               // portrait texture at the point the orientation puts there (texture t
                               // runs up, the portrait frame's y down).
                               static const float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
                               GLfloat vertices[8];
                               GLfloat texCoords[8];
                               for (int i = 0; i < 4; ++i)
                               {
                                   const float u = kCorners[i][0];
                                   const float v = kCorners[i][1];
                                   float pu = 0.0f;
                                   float pv = 0.0f;
                                   ScreenOrientation::SeenToPortrait(orientation, u, v, 1.0f, 1.0f, pu, pv);
                                   // Maps 0..1 to -1..1 and turns v over, since GL's y runs up:
                                   // the lower left corner (0, 1) becomes (-1, -1).
                                   vertices[i * 2] = 2.0f * u - 1.0f;
                                   vertices[i * 2 + 1] = 1.0f - 2.0f * v;
                                   texCoords[i * 2] = pu;
                                   // The portrait point's y runs down and t runs up, so a pv of
                                   // 0.25 samples at t 0.75.
                                   texCoords[i * 2 + 1] = 1.0f - pv;
                               }
                               DrawTexturedQuad(screen.ColourTexture(), vertices, texCoords);
                           });
}

bool WindowDisplay::ShowPicture(const uint32_t* rgba, int width, int height)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
        return false;
    // The bands follow this picture's own size, not the one Open stored for Present.
    return DrawWindowFrame(width, height,
                           [&]
                           {
                               // The texture lives for this one frame only, and the upload copies
                               // the pixels, so rgba need not outlive the call.
                               GLuint texture = 0;
                               glGenTextures(1, &texture);
                               glBindTexture(GL_TEXTURE_2D, texture);
                               // The default minifying filter expects mipmaps. With only level 0
                               // uploaded, the texture would be incomplete and would not be drawn.
                               glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                               glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                               // The default is to repeat, which would let linear filtering blend
                               // opposite edges of the picture into each other.
                               glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                               glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                               glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                               glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA,
                                            GL_UNSIGNED_BYTE, rgba);
                               // Rows run top-down in the picture: its first row at the top.
                               static const GLfloat kVertices[8] = {-1, 1, 1, 1, -1, -1, 1, -1};
                               // The first uploaded row lies at t 0, so the top vertices take t 0
                               // and nothing is turned over, unlike in Present.
                               static const GLfloat kTexCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
                               DrawTexturedQuad(texture, kVertices, kTexCoords);
                               glDeleteTextures(1, &texture);
                           });
}

double WindowDisplay::EventTime() const
{
    // The 64-bit counter is used because SDL's 32-bit milliseconds wrap after about 49 days.
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

void WindowDisplay::RequestQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    event.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void WindowDisplay::PostMouseButton(bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = SDL_GetWindowID(mWindow);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    // The point is in window units with the bands included. PollWindowEvent takes the band off
    // later: with a left band of 120, an x of 150 comes back as 30.
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void WindowDisplay::SurfacePixels(int& width, int& height) const
{
    EGLint w = 0;
    EGLint h = 0;
    // Both sides must be known and positive before either is used, so the result never mixes an
    // EGL width with an SDL height.
    if (eglQuerySurface(mDisplay, mSurface, EGL_WIDTH, &w) == EGL_TRUE &&
        eglQuerySurface(mDisplay, mSurface, EGL_HEIGHT, &h) == EGL_TRUE && w > 0 && h > 0)
    {
        width = w;
        height = h;
        return;
    }
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

void WindowDisplay::ShownSize(int& width, int& height) const
{
    int sdlWidth = 0, sdlHeight = 0, sdlPixelsWide = 0, sdlPixelsHigh = 0;
    SDL_GetWindowSize(mWindow, &sdlWidth, &sdlHeight);
    SDL_GL_GetDrawableSize(mWindow, &sdlPixelsWide, &sdlPixelsHigh);
    SurfacePixels(width, height);
    // Pixels to window units at SDL's own ratio of the two (1 but on high-density displays).
    if (sdlPixelsWide > 0 && sdlPixelsHigh > 0)
    {
        // With a window 960 units wide that SDL draws at 1920 pixels, a surface of 1600 pixels
        // gives 1600 * 960 / 1920 = 800 units. If SDL reports no drawable size, the pixel values
        // stand as they are.
        width = static_cast<int>(std::lround(double(width) * sdlWidth / sdlPixelsWide));
        height = static_cast<int>(std::lround(double(height) * sdlHeight / sdlPixelsHigh));
    }
}

void WindowDisplay::SetSize(int width, int height)
{
    SDL_SetWindowSize(mWindow, width, height);
}

bool WindowDisplay::PollWindowEvent(HostEvent& out)
{
    SDL_Event event;
    // Events that the translator turns down are dropped and the loop goes on, so false means that
    // the queue is empty.
    while (SDL_PollEvent(&event) == 1)
    {
        // F11 presses are handled here and do not reach the host. Repeats are swallowed without
        // acting, or holding the key would flip full screen back and forth.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11)
        {
            if (event.key.repeat == 0)
                SetFullscreen(!IsFullscreen());
            continue;
        }
        int width = 0;
        int height = 0;
        // Measured again for each event, since an F11 press earlier in this loop may have changed
        // the size.
        ShownSize(width, height);
        if (!mTranslator.Translate(event, static_cast<float>(width), static_cast<float>(height), out))
            continue;
        if (out.type == HostEvent::Type::PointerDown || out.type == HostEvent::Type::PointerMove ||
            out.type == HostEvent::Type::PointerUp)
        {
            // Window units to the picture's: the bands are outside it.
            const PictureFit fit = PictureFit::In(width, height, mPictureWidth, mPictureHeight);
            // Points on the bands are passed on rather than clamped: with a left band of 120, a
            // pointer at x 100 comes out as -20, and one on the right band lies past windowWidth.
            out.x -= static_cast<float>(fit.x);
            out.y -= static_cast<float>(fit.y);
            out.windowWidth = static_cast<float>(fit.width);
            out.windowHeight = static_cast<float>(fit.height);
        }
        return true;
    }
    return false;
}

void WindowDisplay::SetFullscreen(bool fullscreen)
{
    SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool WindowDisplay::IsFullscreen() const
{
    // SDL's desktop flag contains the plain full-screen bit as well, so a window in either mode
    // counts as full screen.
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowDisplay::StartTextInput()
{
    SDL_StartTextInput();
}

void WindowDisplay::StopTextInput()
{
    SDL_StopTextInput();
}

} // namespace Vask
