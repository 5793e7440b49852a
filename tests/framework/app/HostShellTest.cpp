// The host shell end to end, in this process and headless: the test application started by
// AppController through its entry points, driven frame by frame on the fixed clock.
#include "HostTestApp.h"
#include "framework/app/AppController.h"
#include "framework/app/VaskAppBase.h"
#include "platform/host/FramePacer.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/HostDisplay.h"
#include "platform/host/HostEvent.h"
#include "platform/host/ScreenTarget.h"
#include "platform/host/Screenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

using Vask::AppController;
using Vask::HostOptions;
using Vask::HostTestApp;
using Rgb = std::array<uint8_t, 3>;

class HostShell : public ::testing::Test
{
  protected:
    // Launches headless on the fixed clock with the script text, and waits for the loaded game.
    void Start(const std::string& script, int displayWidth = 960, int displayHeight = 640,
               int orientation = 3)
    {
        HostOptions options;
        options.headless = true;
        options.fixedClock = true;
        options.displayWidth = displayWidth;
        options.displayHeight = displayHeight;
        options.orientation = orientation;
        std::string error;
        ASSERT_TRUE(options.script.Parse(script, &error)) << error;
        mController = std::make_unique<AppController>(
            options, Vask::AppEntryPoints{Vask::HostTestAppMain, Vask::HostTestAppExit});
        ASSERT_TRUE(mController->Launch(&error)) << error;
        ASSERT_TRUE(mController->WaitForLoad(&error)) << error;
        ASSERT_NE(Vask::gHostTestApp, nullptr);
    }

    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(mController->RunFrame()) << "frame " << mController->FramesRun();
    }

    Vask::ScreenImage Capture()
    {
        Vask::ScreenImage image;
        const Vask::GameView* view = mController->EaglView();
        std::string error;
        EXPECT_TRUE(Vask::Screenshot::Capture(
            *view->Screen(), mController->EaglViewController()->InterfaceOrientation(), image, &error))
            << error;
        return image;
    }

    static Rgb At(const Vask::ScreenImage& image, int x, int y)
    {
        const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
        return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
    }

    void TearDown() override
    {
        if (mController)
            mController->Terminate();
        EXPECT_EQ(Vask::gHostTestApp, nullptr) << "the application object outlived the host";
        EXPECT_EQ(Vask::gVaskAppBase, nullptr);
        mController.reset();
    }

    std::unique_ptr<AppController> mController;
};

struct TouchCase
{
    int displayWidth;
    int displayHeight;
    int orientation;
    float x;
    float y;
};

class HostShellTouches : public HostShell, public ::testing::WithParamInterface<TouchCase>
{
};

// A touch scripted at landscape game pixel (x, y) goes through the portrait view points and comes
// back to the application as (x, y), before and after turning to the other orientation.
TEST_P(HostShellTouches, ScriptedTouchArrivesAtItsGamePixel)
{
    const TouchCase c = GetParam();
    const int other = c.orientation == 3 ? 4 : 3;
    Start("0 down " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n" + "1 move " +
              std::to_string(c.x + 7) + " " + std::to_string(c.y + 3) + "\n" + "2 up " +
              std::to_string(c.x + 7) + " " + std::to_string(c.y + 3) + "\n" +
              "3 key r\n"
              "20 down " +
              std::to_string(c.x) + " " + std::to_string(c.y) + "\n" + "21 up " + std::to_string(c.x) + " " +
              std::to_string(c.y) + "\n",
          c.displayWidth, c.displayHeight, c.orientation);
    RunFrames(22);

    const auto& touches = Vask::gHostTestApp->Touches();
    ASSERT_EQ(touches.size(), 5u);
    const struct
    {
        int phase;
        float x;
        float y;
        int orientation;
    } expected[] = {
        {0, c.x, c.y, c.orientation},
        {1, c.x + 7, c.y + 3, c.orientation},
        {3, c.x + 7, c.y + 3, c.orientation},
        {0, c.x, c.y, other},
        {3, c.x, c.y, other},
    };
    for (size_t i = 0; i < touches.size(); ++i)
    {
        SCOPED_TRACE("touch " + std::to_string(i));
        EXPECT_EQ(touches[i].phase, expected[i].phase);
        EXPECT_NEAR(touches[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(touches[i].y, expected[i].y, 1e-3);
        EXPECT_EQ(touches[i].orientation, expected[i].orientation);
        EXPECT_EQ(touches[i].tapCount, 1);
        if (i > 0)
        {
            EXPECT_GE(touches[i].timestamp, touches[i - 1].timestamp);
        }
    }
    // On the fixed clock a script's touches are stamped with their frames' times, not with how
    // long the machine took to draw them: a swipe has the same speed on any machine.
    EXPECT_NEAR(touches[1].timestamp - touches[0].timestamp, Vask::FramePacer::kInterval30, 1e-9);
    EXPECT_NEAR(touches[4].timestamp - touches[3].timestamp, Vask::FramePacer::kInterval30, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Displays, HostShellTouches,
                         ::testing::Values(TouchCase{480, 320, 3, 100, 50}, TouchCase{480, 320, 4, 100, 50},
                                           TouchCase{960, 640, 3, 860, 200},
                                           TouchCase{960, 640, 4, 12.5f, 600},
                                           TouchCase{1136, 640, 3, 1000, 30},
                                           TouchCase{1024, 768, 4, 333, 711}),
                         [](const ::testing::TestParamInfo<TouchCase>& info)
                         {
                             return std::to_string(info.param.displayWidth) + "x" +
                                    std::to_string(info.param.displayHeight) + "_orientation" +
                                    std::to_string(info.param.orientation);
                         });

// The loading thread's texture, made on its own context in the main context's share group, is
// drawn by the main context; the loading context went back to the free list.
TEST_F(HostShell, LoadingThreadTextureIsSampledOnTheMainContext)
{
    Start("");
    RunFrames(1);
    EXPECT_NE(Vask::gHostTestApp->LoadedTexture(), 0u);
    EXPECT_TRUE(Vask::gHostTestApp->mLoadingThreadCompleted);
    EXPECT_EQ(Vask::FreeGLContextCount(), 1u);
    EXPECT_EQ(Vask::GetCurrentGLContext(), Vask::GetMainGLContext());

    const Vask::ScreenImage image = Capture();
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 640);
    const int inside = HostTestApp::kTextureX + HostTestApp::kTextureSize / 2;
    EXPECT_EQ(At(image, inside, inside), HostTestApp::kTextureColour);
    EXPECT_EQ(At(image, 480, 320), HostTestApp::kPalette[0]);
}

// Turning 3 -> 4 sweeps the world rotation from 90 to -90 degrees over 300 ms; the application sees
// the new orientation half-way, and frames run the update again once the rotation has ended.
TEST_F(HostShell, RotationReportsTheOrientationHalfWay)
{
    Start("0 key r\n");
    int changedAt = -1;
    int endedAt = -1;
    for (int frame = 0; frame < 14; ++frame)
    {
        RunFrames(1);
        if (changedAt < 0 && Vask::gHostTestApp->mOrientation == 4)
            changedAt = frame;
        if (endedAt < 0 && frame > 0 && !mController->IsRotating())
            endedAt = frame;
    }
    // Frames are 1/30 s apart: 150 ms is passed in frame 5, 300 ms in frame 10.
    EXPECT_EQ(changedAt, 5);
    EXPECT_EQ(endedAt, 10);
    EXPECT_EQ(Vask::gHostTestApp->mWidth, 960);
    EXPECT_EQ(Vask::gHostTestApp->mHeight, 640);
    auto* graphics = static_cast<Vask::HostTestGraphics*>(Vask::gHostTestApp->GetGraphics());
    EXPECT_FLOAT_EQ(graphics->WorldRotation(), AppController::RotationTab[3][4][1]);
    EXPECT_FLOAT_EQ(AppController::RotationTab[3][4][1], -90.0f);
    EXPECT_FLOAT_EQ(AppController::RotationTab[4][3][0], -90.0f);
    EXPECT_FLOAT_EQ(AppController::RotationTab[4][3][1], 90.0f);
}

// Suspending resigns (focus lost, frames stop after one more) and enters the background;
// resuming brings focus and frames back. A rotation while suspended runs its own frames.
TEST_F(HostShell, SuspendResumeAndRotationWhileStopped)
{
    Start("2 key p\n6 key r\n30 key p\n");
    RunFrames(2);
    EXPECT_TRUE(Vask::gHostTestApp->mAudioSessionActive);
    const int drawnBefore = mController->FramesDrawn();
    RunFrames(4); // frames 2..5: suspended at 2
    EXPECT_FALSE(mController->IsAnimating());
    EXPECT_FALSE(Vask::gHostTestApp->mAudioSessionActive);
    EXPECT_EQ(mController->FramesDrawn(), drawnBefore + 1) << "resigning draws exactly one more frame";

    RunFrames(14); // frames 6..19: the rotation animates, then frames stop again
    EXPECT_FALSE(mController->IsRotating());
    EXPECT_FALSE(mController->IsAnimating());
    EXPECT_EQ(Vask::gHostTestApp->mOrientation, 4);
    const int drawnWhileStopped = mController->FramesDrawn();
    EXPECT_GT(drawnWhileStopped, drawnBefore + 1);

    RunFrames(12); // frames 20..31: resumed at 30
    EXPECT_TRUE(mController->IsAnimating());
    EXPECT_TRUE(Vask::gHostTestApp->mAudioSessionActive);
    EXPECT_GT(mController->FramesDrawn(), drawnWhileStopped);
}

// A scripted quit ends the loop; terminating runs AppExit, which deletes the application object
// (checked in TearDown).
TEST_F(HostShell, QuitEndsTheLoop)
{
    Start("3 quit\n");
    RunFrames(3);
    EXPECT_FALSE(mController->RunFrame());
    EXPECT_EQ(mController->FramesRun(), 3);
}

// An application that shuts itself down ends the loop on that frame, as a quit does.
TEST_F(HostShell, ApplicationShutdownEndsTheLoop)
{
    Start("");
    RunFrames(2);
    Vask::gHostTestApp->Shutdown();
    EXPECT_FALSE(mController->RunFrame());
    EXPECT_EQ(mController->FramesRun(), 3);
}

} // namespace

namespace
{

Vask::HostEvent WindowEvent(Vask::HostEvent::Type type)
{
    Vask::HostEvent event;
    event.type = type;
    return event;
}

// The window's focus and minimise events drive resign, background, foreground and activation;
// touches in progress are cancelled with the focus, and touches wait for it to come back.
TEST_F(HostShell, WindowFocusAndMinimiseDriveTheLifeCycle)
{
    using Type = Vask::HostEvent::Type;
    Start("");
    RunFrames(1);
    Vask::HostEvent down = WindowEvent(Type::PointerDown);
    down.x = 480;
    down.y = 320;
    down.windowWidth = 960;
    down.windowHeight = 640;
    down.pointer = 1;
    down.tapCount = 2;
    down.timestamp = mController->Display()->EventTime();
    mController->HandleEvent(down);
    ASSERT_EQ(Vask::gHostTestApp->Touches().size(), 1u);
    EXPECT_EQ(Vask::gHostTestApp->Touches()[0].tapCount, 2);

    mController->HandleEvent(WindowEvent(Type::FocusLost));
    EXPECT_FALSE(mController->IsAnimating());
    EXPECT_FALSE(Vask::gHostTestApp->mAudioSessionActive);
    // The touch was cancelled with the focus: its end finds no touch any more.
    Vask::HostEvent up = down;
    up.type = Type::PointerUp;
    mController->HandleEvent(up);
    mController->HandleEvent(down);
    EXPECT_EQ(Vask::gHostTestApp->Touches().size(), 1u) << "no touches without focus";

    mController->HandleEvent(WindowEvent(Type::Minimised));
    mController->HandleEvent(WindowEvent(Type::FocusGained)); // ignored while minimised
    EXPECT_FALSE(mController->IsAnimating());
    mController->HandleEvent(WindowEvent(Type::Restored));
    EXPECT_TRUE(mController->IsAnimating());
    EXPECT_TRUE(Vask::gHostTestApp->mAudioSessionActive);
    RunFrames(1);
}

// After the application asks for a fresh input time stamp, touches of events stamped earlier are
// dropped; later ones arrive.
TEST_F(HostShell, TouchesOlderThanTheInputTimeStampAreDropped)
{
    Start("");
    RunFrames(1);
    Vask::VaskAppBase::mUpdateAllowInputTimeStamp = true;
    Vask::HostTouch touch;
    touch.x = 10;
    touch.y = 10;
    touch.windowWidth = 960;
    touch.windowHeight = 640;
    touch.tapCount = 1;
    Vask::HostTouchEvent stale;
    stale.timestamp = 0.0;
    stale.touches.push_back(&touch);
    mController->TouchesBegan(stale.touches, &stale);
    EXPECT_TRUE(Vask::gHostTestApp->Touches().empty());

    Vask::HostTouchEvent fresh = stale;
    fresh.timestamp = Vask::VaskAppBase::Now() + 1.0;
    mController->TouchesEnded(fresh.touches, &fresh);
    ASSERT_EQ(Vask::gHostTestApp->Touches().size(), 1u);
    EXPECT_EQ(Vask::gHostTestApp->Touches()[0].phase, 3);
    EXPECT_DOUBLE_EQ(Vask::gHostTestApp->Touches()[0].timestamp, fresh.timestamp)
        << "an end carries its event's stamp";
}

} // namespace

namespace
{

// The splash picture chosen for a screen: the tall picture only on a 568-point screen and only
// when it exists; the plain one otherwise; nothing when neither exists.
TEST(SplashPicture, ChoosesByScreenLengthAndFallsBack)
{
    struct Case
    {
        bool tall;
        bool plain;
        float longSidePoints;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, 568.0f, "Default-568h@2x.png"},  {true, true, 480.0f, "Default.png"},
        {false, true, 568.0f, "Default.png"},         {true, false, 480.0f, ""},
        {true, false, 568.0f, "Default-568h@2x.png"}, {false, false, 568.0f, ""},
    };
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "splash-choice";
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        if (c.tall)
            std::ofstream(root / "Default-568h@2x.png") << "png";
        if (c.plain)
            std::ofstream(root / "Default.png") << "png";
        const std::string chosen = AppController::SplashImagePath(root.string(), c.longSidePoints);
        const std::string expected = *c.expected ? (root / c.expected).string() : std::string();
        EXPECT_EQ(chosen, expected) << "tall " << c.tall << ", plain " << c.plain << ", " << c.longSidePoints;
    }
    std::filesystem::remove_all(root);
}

} // namespace
