/*
 * Checks the display that needs no window, its GL context, its event queue and the framebuffer
 * that stands for the screen. The display tests open one themselves and make its main context
 * current by hand, since opening leaves it current nowhere. Most of the screen tests use the
 * shared fixture, which has done both and bound a 320x480 screen, so they can draw at once and
 * read pixels back. A context belongs to one thread at a time and has to be released before
 * another thread can take it.
 */
#include "HostTestSupport.h"

#include "platform/host/GlApi.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"

#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Vask;

TEST(HeadlessDisplay, OpensAnEs11ContextThatIsCurrentNowhere)
{
    std::string error;
    auto display = HeadlessDisplay::Open(&error);
    ASSERT_TRUE(display) << error;
    EXPECT_FALSE(display->IsWindowed());
    EXPECT_FALSE(display->MainContext().IsCurrent());
    EXPECT_EQ(GlContext::Current(), nullptr);

    ASSERT_TRUE(display->MainContext().MakeCurrent());
    EXPECT_EQ(GlContext::Current(), &display->MainContext());
    // A null here would mean that no context is current, so it is checked before a string is built
    // from it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::string(version).find("OpenGL ES-CM 1.1"), std::string::npos) << version;
    display->MainContext().Release();
    EXPECT_EQ(GlContext::Current(), nullptr);
}

TEST(HeadlessDisplay, DoesNotDependOnTheEglPlatformVariable)
{
    // A platform variable naming something unusable must not stop the headless display.
    const char* savedPlatform = std::getenv("EGL_PLATFORM");
    const char* savedDisplay = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once setenv or unsetenv has
    // changed the environment.
    const std::string platform = savedPlatform != nullptr ? savedPlatform : "";
    const std::string x11Display = savedDisplay != nullptr ? savedDisplay : "";
    setenv("EGL_PLATFORM", "x11", 1);
    unsetenv("DISPLAY");
    std::string error;
    auto display = HeadlessDisplay::Open(&error);
    // Both variables are put back before the first assertion, which would leave the test on
    // failure and pass the changed environment on to later tests. One that was not set before ends
    // up unset again.
    if (savedPlatform != nullptr)
        setenv("EGL_PLATFORM", platform.c_str(), 1);
    else
        unsetenv("EGL_PLATFORM");
    if (savedDisplay != nullptr)
        setenv("DISPLAY", x11Display.c_str(), 1);
    ASSERT_TRUE(display) << error;
    EXPECT_TRUE(display->IsSurfaceless());
}

TEST(HeadlessDisplay, AContextHeldByOneThreadIsTakenByAnotherOnlyAfterRelease)
{
    std::string error;
    auto display = HeadlessDisplay::Open(&error);
    ASSERT_TRUE(display) << error;
    GlContext& main = display->MainContext();

    ASSERT_TRUE(main.MakeCurrent());
    // Starts as true so that the check passes only if the other thread tried and was refused.
    bool tookWhileHeld = true;
    std::thread([&] { tookWhileHeld = main.MakeCurrent(); }).join();
    EXPECT_FALSE(tookWhileHeld);

    main.Release();
    bool tookAfterRelease = false;
    bool currentThere = false;
    std::thread(
        [&]
        {
            tookAfterRelease = main.MakeCurrent();
            currentThere = main.IsCurrent();
            // Released before the thread ends, so that the main thread can take the context again
            // below.
            main.Release();
        })
        .join();
    EXPECT_TRUE(tookAfterRelease);
    EXPECT_TRUE(currentThere);
    EXPECT_FALSE(main.IsCurrent()); // currency is per thread
    EXPECT_TRUE(main.MakeCurrent());
    main.Release();
}

TEST(HeadlessDisplay, TwoDisplaysAtOnceShareTheEglDisplaySafely)
{
    std::string error;
    auto first = HeadlessDisplay::Open(&error);
    ASSERT_TRUE(first) << error;
    {
        // The inner scope closes the second display while the first is still open. EGL gives the
        // same display for the same platform, and terminating it would make the first one's
        // context unusable.
        auto second = HeadlessDisplay::Open(&error);
        ASSERT_TRUE(second) << error;
    }
    // Closing the second must not have terminated the display under the first.
    ASSERT_TRUE(first->MainContext().MakeCurrent());
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    first->MainContext().Release();
}

TEST(HeadlessDisplay, QueuedEventsComeBackInOrder)
{
    std::string error;
    auto display = HeadlessDisplay::Open(&error);
    ASSERT_TRUE(display) << error;
    HostEvent down;
    down.type = HostEvent::Type::PointerDown;
    down.x = 12.5f;
    HostEvent quit;
    quit.type = HostEvent::Type::Quit;
    // The down event carries a position, so the checks below show that the contents survive the
    // queue as well as the order.
    display->PushEvent(down);
    display->PushEvent(quit);

    HostEvent event;
    ASSERT_TRUE(display->PollEvent(event));
    EXPECT_EQ(event.type, HostEvent::Type::PointerDown);
    EXPECT_EQ(event.x, 12.5f);
    ASSERT_TRUE(display->PollEvent(event));
    EXPECT_EQ(event.type, HostEvent::Type::Quit);
    // An empty queue answers false at once and does not wait for an event.
    EXPECT_FALSE(display->PollEvent(event));
}

using ScreenTargetTest = VaskTest::HeadlessScreenTest;

TEST_F(ScreenTargetTest, IsAPortraitFramebufferThatTakesDrawing)
{
    EXPECT_EQ(mScreen->Width(), kShort);
    EXPECT_EQ(mScreen->Height(), kLong);
    GLint viewport[4] = {};
    // The viewport is x, y, width and height. Binding the screen has to set it, as nothing in this
    // test does.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kShort);
    EXPECT_EQ(viewport[3], kLong);

    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The last column and the bottom row, so the clear must have covered the screen to its far
    // corner.
    const auto corner = ProbePortrait(kShort - 1, kLong - 1);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 0);
    EXPECT_EQ(corner[3], 255);
}

TEST(ScreenTarget, RefusesWithoutAContextOrWithABadSize)
{
    std::string error;
    // Nothing is current on this thread yet, so creation must fail with a reason and not call GL
    // without a context.
    EXPECT_FALSE(ScreenTarget::Create(320, 480, &error));
    EXPECT_NE(error.find("no GL context"), std::string::npos) << error;

    auto display = HeadlessDisplay::Open(&error);
    ASSERT_TRUE(display) << error;
    ASSERT_TRUE(display->MainContext().MakeCurrent());
    // With a context current, only the size can be the cause: first a zero width, then a negative
    // height.
    EXPECT_FALSE(ScreenTarget::Create(0, 480, &error));
    EXPECT_FALSE(ScreenTarget::Create(320, -1, &error));
    display->MainContext().Release();
}

TEST_F(ScreenTargetTest, FramesDrawnUnderALockAndPresentedBackToBackShowTheLastOne)
{
    // As the application draws: each frame under its graphics lock, a scissored clear (and a quad
    // in the first and last), then a present that hands the frame to the driver's own threads
    // without waiting for them.
    std::mutex graphicsLock;
    // With both matrices at identity the quad's corners are clip coordinates: from -0.5 to 0.5 it
    // covers x from 80 to 240 and y from 120 to 360 of the screen.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    constexpr int kFrames = 300;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Held to the end of the loop body, so the present also happens under the lock.
        const std::lock_guard<std::mutex> hold(graphicsLock);
        // Even frames clear to blue and odd ones to black, so a screen that shows the frame before
        // the last has the wrong colour in its corner.
        const GLubyte shade = frame % 2 == 0 ? 255 : 0;
        glScissor(0, 0, kShort, kLong);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, shade / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        if (frame == 0 || frame == kFrames - 1)
        {
            // The first quad is red and the last green, so a quad left over from frame 0 cannot
            // pass for the last one.
            glColor4ub(shade, 255 - shade, 0, 255);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(2, GL_FLOAT, 0, quad);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        ASSERT_TRUE(mDisplay->Present(*mScreen, 3));
    }
    // The last frame is number 299, which is odd, so this is 0: the centre must be green and the
    // corner black.
    const GLubyte last = (kFrames - 1) % 2 == 0 ? 255 : 0;
    const auto centre = ProbePortrait(kShort / 2, kLong / 2);
    EXPECT_EQ(centre[0], last);
    EXPECT_EQ(centre[1], 255 - last);
    // Outside the quad, so it shows the clear colour alone.
    const auto corner = ProbePortrait(1, 1);
    EXPECT_EQ(corner[2], last);
}
