// The host posts the platform's life-cycle notifications, in the order the events happen, and
// pumps the main run loop with its frames.
#include "framework/app/AppController.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

TestApp* gNoticeApp = nullptr;

// Returns only once loading has finished, so the frames of the test start with a loaded
// application.
void NoticeAppMain()
{
    gNoticeApp = new TestApp();
    gNoticeApp->Init();
    gNoticeApp->Start();
    gNoticeApp->WaitForLoadingThread();
}

void NoticeAppExit()
{
    gNoticeApp->Shutdown();
    delete gNoticeApp;
    gNoticeApp = nullptr;
}

TEST(HostNotifications, LifeCycleIsPostedInOrderAndTheMainLoopRunsWithFrames)
{
    TempDir home;
    IsolatePlatform(home);
    HostOptions options;
    options.headless = true;
    options.fixedClock = true;
    std::string error;
    // The first "p" sends the host to the background and the second brings it back, which accounts
    // for the four notices in the middle of the expected list.
    ASSERT_TRUE(options.script.Parse("2 key p\n4 key p\n", &error)) << error;
    auto controller = std::make_unique<AppController>(options, AppEntryPoints{NoticeAppMain, NoticeAppExit});

    std::vector<std::string> posted;
    // Registered before Launch, since the launch itself posts the first notices expected.
    auto token = NotificationCenter::Default().AddObserver(
        "", controller.get(), [&](const Notification& notification) { posted.push_back(notification.name); });
    int fired = 0;
    // A one-shot timer with no delay: it has to fire once, and only once, over all six frames.
    auto timer = RunLoopTimer::Schedule(RunLoop::Main(), 0.0, false, [&](RunLoopTimer&) { ++fired; });

    ASSERT_TRUE(controller->Launch(&error)) << error;
    ASSERT_TRUE(controller->WaitForLoad(&error)) << error;
    // Frames 0 to 5 take in both key presses.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(controller->RunFrame());
    controller->Terminate();
    controller.reset();
    // The observer stays until the controller is gone, so the notice of termination is still
    // recorded.
    NotificationCenter::Default().RemoveObserver(token);
    RestorePlatform();

    namespace N = ApplicationNotifications;
    const std::vector<std::string> expected = {
        N::kDidFinishLaunching,  N::kDidBecomeActive, N::kWillResignActive, N::kDidEnterBackground,
        N::kWillEnterForeground, N::kDidBecomeActive, N::kWillTerminate};
    EXPECT_EQ(posted, expected);
    EXPECT_EQ(fired, 1);
}

} // namespace
