#pragma once

#include "platform/PlatformEnvironment.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselNetworkConnection.h"
#include "services/Base/TesselNetworkImpl.h"

#include "TesselTestEnvironment.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <thread>

namespace VaskTest
{

// The SDK against the loopback server: reachability set by the test, the probes aimed at the
// server ("/" and "/second" answer "ok"), the main loop pumped by hand on a fake clock.
class TesselServerTest : public TesselTestEnvironment
{
  protected:
    void SetUp() override
    {
        TesselTestEnvironment::SetUp();
        ASSERT_TRUE(Server().Ok());
        Server().Clear();
        Server().Control(R"({"path": "/", "body": "ok"})");
        Server().Control(R"({"path": "/second", "body": "ok"})");
        Vask::TesselNetworkImpl::setProbeUrls(Server().Url("/"), Server().Url("/second"));
        Vask::RunLoop::Main().SetClock(mClock);
    }
    void TearDown() override
    {
        TesselTestEnvironment::TearDown();
        Vask::RunLoop::Main().SetClock(nullptr);
        Vask::TesselNetworkImpl::setProbeUrls("", "");
        Vask::TesselNetworkConnection::setCaFile("");
    }

    static LoopbackServer& Server() { return LoopbackServer::Shared(); }

    static void SetRoute(bool up)
    {
        Vask::PlatformEnvironment::ReachabilityFlags flags;
        flags.reachable = up;
        Vask::PlatformEnvironment::SetReachability(flags);
    }

    // Makes the core and posts the launch; the components are set up and restored.
    static void LaunchCore(bool routeUp)
    {
        SetRoute(routeUp);
        Vask::TesselBaseCore::getInstance();
        Vask::NotificationCenter::Default().Post(Vask::ApplicationNotifications::kDidFinishLaunching);
    }

    // Waits up to 10 s for work on the network thread.
    template <class F> static bool Eventually(F condition)
    {
        for (int i = 0; i < 1000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    }

    std::shared_ptr<Vask::FakeRunLoopClock> mClock = std::make_shared<Vask::FakeRunLoopClock>();
};

} // namespace VaskTest
