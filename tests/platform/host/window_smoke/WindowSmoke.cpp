// Smoke run of the window display: the window's icon from a PNG file; open, draw and present 30 paced frames,
// then resize the window and go full screen (the picture keeps its aspect between bands, a click lands on the
// picture's point), then quit through the window's event queue. Exits 0 when everything worked, 1 with a
// message otherwise.
#include "platform/host/FramePacer.h"
#include "platform/host/GlApi.h"
#include "platform/host/MonotonicClock.h"
#include "platform/host/ScreenTarget.h"
#include "platform/host/Screenshot.h"
#include "platform/host/WindowDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

int Fail(const std::string& message)
{
    std::fprintf(stderr, "window smoke: %s\n", message.c_str());
    return 1;
}

using Rgb = std::array<uint8_t, 3>;

Rgb PixelAt(const Vask::ScreenImage& image, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// Blue screen with a red block at the game's top-left corner (120 x 80 of a 480 x 320 game),
// drawn through the world rotation of the orientation as the renderer sets it up.
void DrawMarker(int orientation)
{
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0.0f, 320.0f, 480.0f, 0.0f, 1.0f, -1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(160.0f, 240.0f, 0.0f);
    glRotatef(orientation == 3 ? 90.0f : -90.0f, 0.0f, 0.0f, 1.0f);
    glTranslatef(-240.0f, -160.0f, 0.0f);
    const GLfloat vertices[] = {0, 0, 120, 0, 0, 80, 120, 80};
    glColor4ub(255, 0, 0, 255);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The window (twice the game's size) must show what the screenshot shows: the block upright at the
// top-left.
std::string CheckWindow(const Vask::ScreenImage& window, const Vask::ScreenImage& shot)
{
    if (window.width != 2 * shot.width || window.height != 2 * shot.height)
        return "window image is " + std::to_string(window.width) + "x" + std::to_string(window.height);
    const int probes[][2] = {{60, 40}, {10, 10}, {300, 40}, {60, 250}, {470, 310}, {470, 10}, {10, 310}};
    for (const auto& p : probes)
    {
        const Rgb seen = PixelAt(window, 2 * p[0] + 1, 2 * p[1] + 1);
        if (seen != PixelAt(shot, p[0], p[1]))
            return "window and screenshot differ at game point " + std::to_string(p[0]) + "," +
                   std::to_string(p[1]);
    }
    if (PixelAt(shot, 60, 40) != Rgb{255, 0, 0} || PixelAt(shot, 300, 40) != Rgb{0, 0, 255})
        return "the marker is not at the top-left";
    return "";
}

// Polls the window's events until the drawable has the size (or a second has passed); the pointer
// event seen meanwhile, if any, goes to pointer.
bool SettleAt(Vask::WindowDisplay& display, int width, int height, Vask::HostEvent* pointer = nullptr)
{
    for (int tries = 0; tries < 100; ++tries)
    {
        Vask::HostEvent event;
        while (display.PollEvent(event))
            if (pointer != nullptr && event.type == Vask::HostEvent::Type::PointerDown)
                *pointer = event;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(display.Window(), &w, &h);
        if (w == width && h == height)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string CheckFittedOnce(Vask::WindowDisplay& display, Vask::ScreenTarget& screen, int width, int height,
                            int left, int top, double scale);

// The window at width x height shows the 960x640 picture (twice the 480x320 shot) at (left, top),
// scaled by scale, with black bands beside it. A loaded machine's window system may hand the new
// size to the surface many frames late, so frames are looked at for up to five seconds.
std::string CheckFitted(Vask::WindowDisplay& display, Vask::ScreenTarget& screen, int width, int height,
                        int left, int top, double scale)
{
    std::string problem;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        problem = CheckFittedOnce(display, screen, width, height, left, top, scale);
        if (problem.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return problem;
}

std::string CheckFittedOnce(Vask::WindowDisplay& display, Vask::ScreenTarget& screen, int width, int height,
                            int left, int top, double scale)
{
    std::string error;
    screen.Bind();
    DrawMarker(3);
    Vask::ScreenImage shot, window;
    if (!Vask::Screenshot::Capture(screen, 3, shot, &error))
        return error;
    // One frame first: the window system may hand the new size to the surface a frame late.
    if (!display.Present(screen, 3))
        return "presenting failed";
    screen.Bind();
    display.CaptureNextPresent(&window);
    if (!display.Present(screen, 3))
        return "presenting failed";
    if (window.width != width || window.height != height)
        return "the window image is " + std::to_string(window.width) + "x" + std::to_string(window.height);
    if (left > 2 && (PixelAt(window, 1, height / 2) != Rgb{0, 0, 0} ||
                     PixelAt(window, width - 2, height / 2) != Rgb{0, 0, 0}))
        return "no black bands left and right";
    if (top > 2 && (PixelAt(window, width / 2, 1) != Rgb{0, 0, 0} ||
                    PixelAt(window, width / 2, height - 2) != Rgb{0, 0, 0}))
        return "no black bands above and below";
    const int probes[][2] = {{60, 40}, {10, 10}, {300, 40}, {60, 250}, {470, 310}, {470, 10}, {10, 310}};
    for (const auto& p : probes)
    {
        const int x = left + int((2 * p[0] + 1) * scale), y = top + int((2 * p[1] + 1) * scale);
        if (PixelAt(window, x, y) != PixelAt(shot, p[0], p[1]))
        {
            const Rgb seen = PixelAt(window, x, y);
            return "the fitted picture differs from the shot at game point " + std::to_string(p[0]) + "," +
                   std::to_string(p[1]) + " (window " + std::to_string(x) + "," + std::to_string(y) + ": " +
                   std::to_string(seen[0]) + " " + std::to_string(seen[1]) + " " + std::to_string(seen[2]) +
                   ")";
        }
    }
    return "";
}

// Resized wider, the picture keeps its aspect between bands and a click on a point of the picture
// arrives as that point; F11 goes full screen and back.
std::string CheckResizeAndFullscreen(Vask::WindowDisplay& display, Vask::ScreenTarget& screen)
{
    SDL_SetWindowSize(display.Window(), 1200, 640);
    if (!SettleAt(display, 1200, 640))
        return "the window did not take the size 1200x640";
    std::string problem = CheckFitted(display, screen, 1200, 640, 120, 0, 1.0);
    if (!problem.empty())
        return "resized: " + problem;

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(display.Window());
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.clicks = 1;
    click.button.x = 120 + 600;
    click.button.y = 160;
    SDL_PushEvent(&click);
    Vask::HostEvent pointer;
    SettleAt(display, 1200, 640, &pointer);
    if (pointer.type != Vask::HostEvent::Type::PointerDown || pointer.x != 600.0f || pointer.y != 160.0f ||
        pointer.windowWidth != 960.0f || pointer.windowHeight != 640.0f)
        return "the click at window point 720,160 did not arrive as picture point 600,160 of 960x640";

    // F11 turns full screen on and off. (Without a window manager the X window keeps its size, so
    // only the state is checked; the picture is fitted to whatever size the window has.)
    for (const bool expected : {true, false})
    {
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.windowID = SDL_GetWindowID(display.Window());
        f11.key.state = SDL_PRESSED;
        f11.key.keysym.sym = SDLK_F11;
        f11.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&f11);
        Vask::HostEvent event;
        while (display.PollEvent(event))
            if (event.type == Vask::HostEvent::Type::KeyDown)
                return "F11 reached the game";
        if (display.IsFullscreen() != expected)
            return expected ? "F11 did not go full screen" : "a second F11 did not leave full screen";
    }
    return "";
}

// The StartupWMClass line of a desktop entry file; empty when there is none.
std::string StartupWmClass(const std::string& path)
{
    std::ifstream in(path);
    const std::string key = "StartupWMClass=";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return "";
}

// The window's WM_CLASS as the X server has it: "name/class", or why it cannot be read.
std::string WindowClass(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return "(not an X11 window)";
    XClassHint hint{};
    if (XGetClassHint(info.info.x11.display, info.info.x11.window, &hint) == 0)
        return "(no WM_CLASS)";
    const std::string result =
        std::string(hint.res_name ? hint.res_name : "") + "/" + (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 30;
    std::string desktopEntry;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--desktop-entry") == 0 && i + 1 < argc)
            desktopEntry = argv[++i];
    }
    if (frames <= 0)
        return Fail("--frames needs a positive count");

    std::string error;
    // The window's icon from a PNG file; a file that cannot be read leaves the default icon.
    Vask::ScreenImage icon;
    icon.width = icon.height = 32;
    icon.rgb.assign(32 * 32 * 3, 200);
    const std::string iconPath = "window-smoke-icon.png";
    if (!Vask::Screenshot::WritePng(iconPath, icon, &error))
        return Fail(error);
    for (const std::string& path : {std::string("no-such-icon.png"), iconPath})
    {
        Vask::WindowOptions options;
        options.title = "window smoke";
        options.hidden = true;
        options.iconPath = path;
        auto display = Vask::WindowDisplay::Open(options, &error);
        if (!display)
            return Fail(error);
        if (display->HasIcon() != (path == iconPath))
            return Fail("the icon " + path + (display->HasIcon() ? " was set" : " was not set"));
    }
    std::remove(iconPath.c_str());

    Vask::WindowOptions options;
    options.title = "window smoke";
    auto display = Vask::WindowDisplay::Open(options, &error);
    if (!display)
        return Fail(error);
    // Docks tie the window to its launcher by the class: both halves of WM_CLASS are the entry's
    // StartupWMClass.
    if (!desktopEntry.empty())
    {
        const std::string expected = StartupWmClass(desktopEntry);
        if (expected.empty())
            return Fail("no StartupWMClass in " + desktopEntry);
        const std::string seen = WindowClass(display->Window());
        if (seen != expected + "/" + expected)
            return Fail("WM_CLASS " + seen + ", the desktop entry's StartupWMClass " + expected);
        std::printf("window smoke: WM_CLASS %s\n", seen.c_str());
    }
    if (!display->MainContext().MakeCurrent())
        return Fail("the main context cannot be made current");
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::printf("window smoke: %s\n", version != nullptr ? version : "(no GL_VERSION)");
    auto screen = Vask::ScreenTarget::Create(320, 480, &error);
    if (!screen)
        return Fail(error);

    // A loading-thread context of the window's share group works on another thread.
    auto loader = display->CreateSharedContext(&error);
    if (!loader)
        return Fail(error);
    bool loaderWorked = false;
    std::thread(
        [&]
        {
            loaderWorked = loader->MakeCurrent() && glGetString(GL_VERSION) != nullptr;
            glFinish();
            loader->Release();
        })
        .join();
    loader.reset();
    if (!loaderWorked)
        return Fail("a shared context could not be made current on another thread");

    // A picture shown on its own keeps its aspect: a 2:1 red picture in the 3:2 window leaves black
    // bands above and below it.
    {
        const std::vector<uint32_t> red(8, 0xFF0000FFu); // bytes R, G, B, A in memory
        Vask::ScreenImage picture;
        display->CaptureNextPresent(&picture);
        if (!display->ShowPicture(red.data(), 4, 2))
            return Fail("showing a picture failed");
        if (!display->MainContext().IsCurrent())
            return Fail("the main context was not current after showing a picture");
        const int w = picture.width;
        const int h = picture.height;
        if (w <= 0 || h <= 0)
            return Fail("the shown picture was not captured");
        if (PixelAt(picture, w / 2, h / 2) != Rgb{255, 0, 0} ||
            PixelAt(picture, w / 2, h / 20) != Rgb{0, 0, 0} ||
            PixelAt(picture, w / 2, h - 1 - h / 20) != Rgb{0, 0, 0} ||
            PixelAt(picture, 2, h / 2) != Rgb{255, 0, 0})
            return Fail("the picture does not fill the window's width between two bands");
    }

    Vask::MonotonicClock clock;
    Vask::FramePacer pacer(clock);
    bool quit = false;
    int presented = 0;
    // A few frames of grace for the quit request to come back through the queue.
    for (int frame = 0; frame < frames + 30 && !quit; ++frame)
    {
        pacer.WaitForNextFrame();
        Vask::HostEvent event;
        while (display->PollEvent(event))
        {
            if (event.type == Vask::HostEvent::Type::Quit)
                quit = true;
        }
        if (quit)
            break;
        screen->Bind();
        const int orientation = frame < frames / 2 ? 3 : 4;
        const bool checked = frame == frames / 2 - 1 || frame == frames - 1;
        Vask::ScreenImage windowImage;
        Vask::ScreenImage shot;
        if (checked)
        {
            DrawMarker(orientation);
            if (!Vask::Screenshot::Capture(*screen, orientation, shot, &error))
                return Fail(error);
            display->CaptureNextPresent(&windowImage);
        }
        else
        {
            const float shade = static_cast<float>(frame % frames) / static_cast<float>(frames);
            glClearColor(shade, 0.3f, 1.0f - shade, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (!display->Present(*screen, orientation))
            return Fail("presenting frame " + std::to_string(frame) + " failed");
        if (checked)
        {
            const std::string problem = CheckWindow(windowImage, shot);
            if (!problem.empty())
                return Fail("orientation " + std::to_string(orientation) + ": " + problem);
        }
        if (!display->MainContext().IsCurrent())
            return Fail("the main context was not current after presenting");
        if (glGetError() != GL_NO_ERROR)
            return Fail("GL error in frame " + std::to_string(frame));
        if (++presented == frames)
        {
            const std::string problem = CheckResizeAndFullscreen(*display, *screen);
            if (!problem.empty())
                return Fail(problem);
            display->RequestQuit();
        }
    }
    if (!quit)
        return Fail("the quit request never came back");
    screen.reset();
    display->MainContext().Release();
    display.reset();
    std::printf("window smoke: %d frames presented, quit cleanly\n", presented);
    return presented == frames ? 0 : Fail("presented " + std::to_string(presented) + " frames");
}
