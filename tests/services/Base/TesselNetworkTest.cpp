/*
 * Runs the network component against a loopback server, from plain answers through cancels,
 * downloads and status detection to shutdown. Network() launches the core and runs what it queued
 * on the main loop; Get() sends one request and blocks until it has ended. Transfers run on the
 * component's own thread, so tests either poll with Eventually or have the server hold an answer
 * under a name and release it later, which fixes the order of events without sleeping.
 * Clock-driven work such as pings moves only when a test advances the fake clock and runs the main
 * loop.
 */
#include "platform/PlatformEnvironment.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselHttpResponse.h"
#include "services/Base/TesselNetworkConnection.h"
#include "services/Base/TesselNetworkImpl.h"
#include "services/Base/TesselNetworkReachability.h"

#include "TesselServerTest.h"
#include "support/FileContents.h"
#include "support/LoopbackServer.h"
#include "support/TestCa.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

// Tests wait for the status to become OK before they send: a request sent while it is NONE is
// refused at once, and the first probe could otherwise mix with the requests under test.
class TesselNetworkTest : public VaskTest::TesselServerTest
{
  protected:
    // A launched SDK whose network component has run its first detection.
    TesselNetworkImpl& Network(bool routeUp = true)
    {
        // The launch leaves a detection queued on the main loop, and nothing else runs that loop
        // here, so it has to be run by hand.
        LaunchCore(routeUp);
        RunLoop::Main().RunPending();
        auto* network = dynamic_cast<TesselNetworkImpl*>(TesselNetwork::getComponent());
        EXPECT_NE(network, nullptr);
        return *network;
    }

    // Sends a GET without a callback and returns once it has ended, so the response can be read
    // straight away. Without a target the body stays in memory; policy 0 replaces an existing
    // target file.
    static TesselConnectionPtr Get(TesselNetworkImpl& network, const std::string& url, double timeout = 30.0,
                                   std::optional<std::string> target = std::nullopt, int policy = 0)
    {
        auto request = TesselHttpRequest::requestWithURL(url);
        request->setTimeout(timeout);
        request->setTargetFilePath(target);
        request->setOverwritePolicy(policy);
        TesselConnectionPtr handle = network.sendRequest(request, nullptr);
        handle->wait();
        return handle;
    }

    static std::string Body(const TesselHttpResponse& response)
    {
        return std::string(response.data().begin(), response.data().end());
    }
};

TEST_F(TesselNetworkTest, AnswersEndWithTheirStatusBodyOrError)
{
    TesselNetworkImpl& network = Network();
    // An empty queue means that the launch's probe has ended too, so the requests recorded below
    // are this test's own.
    ASSERT_TRUE(Eventually([&] { return network.queueSize() == 0; }));
    EXPECT_EQ(network.getNetworkStatus(), TESSEL_NETWORK_OK);
    EXPECT_TRUE(network.isNetworkWifi());

    Server().WriteFile("hello.json", R"({"a":1})");
    TesselConnectionPtr ok = Get(network, Server().Url("/hello.json"));
    EXPECT_FALSE(ok->response().error());
    EXPECT_EQ(ok->response().statusCode(), 200);
    EXPECT_EQ(Body(ok->response()), R"({"a":1})");
    EXPECT_EQ(ok->response().expectedContentLength(), 7);

    // A status of 404 ends as an error whose code is the status itself, yet the body that came
    // with it is still kept.
    TesselConnectionPtr missing = Get(network, Server().Url("/nothing"));
    ASSERT_TRUE(missing->response().error());
    EXPECT_EQ(missing->response().error()->domain(), "HttpError");
    EXPECT_EQ(missing->response().error()->code(), 404);
    EXPECT_EQ(Body(missing->response()), "not found\n");
    EXPECT_EQ(CountLines("is responded with http status 404"), 2) << "at the head and in the error";

    // A plain bool is enough because wait returns only after the callback has run.
    bool called = false;
    TesselConnectionPtr posted = network.sendPostRequest(
        Server().Url("/hello.json"), {'x', '=', '1'}, [&](TesselNetworkConnectionHandle&) { called = true; });
    posted->wait();
    EXPECT_TRUE(called);
    std::vector<VaskTest::RecordedRequest> requests = Server().Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_EQ(requests.back().body, "x=1");

    // Verbose logs show the exchange but no secret.
    Log().setThresholdLevel(TESSEL_LOG_VERBOSE);
    // One secret travels in the body and another in the query, so the masking is checked on both
    // ways into the log.
    std::string secret = R"({"clientSecret":"very-secret-value"})";
    network
        .sendPostRequest(Server().Url("/hello.json?aut=another-secret"), {secret.begin(), secret.end()},
                         nullptr)
        ->wait();
    // One exchange is logged in two blocks, and the body is masked in both.
    EXPECT_EQ(CountLines("CONNECTION ID"), 2);
    EXPECT_EQ(CountLines("very-secret-value"), 0);
    EXPECT_EQ(CountLines("another-secret"), 0);
    EXPECT_EQ(CountLines("\"clientSecret\":\"<hidden>\""), 2);
}

TEST_F(TesselNetworkTest, BodiesInMemoryAreCappedAtOneMebibyte)
{
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    // The cap is inclusive: 1,048,576 bytes are accepted, and one byte more ends the request with
    // code 1004.
    Server().WriteFile("exact", std::string(1048576, 'e'));
    Server().WriteFile("over", std::string(1048577, 'o'));
    EXPECT_FALSE(Get(network, Server().Url("/exact"))->response().error());
    EXPECT_EQ(Get(network, Server().Url("/exact"))->response().data().size(), 1048576u);
    TesselConnectionPtr over = Get(network, Server().Url("/over"));
    ASSERT_TRUE(over->response().error());
    EXPECT_EQ(over->response().error()->code(), 1004);

    // Without a Content-Length the size is unknown when the head arrives, so the cap has to be
    // enforced on the bytes as they come in.
    Server().Control(R"({"path": "/over", "content_length": "missing"})");
    TesselConnectionPtr unannounced = Get(network, Server().Url("/over"));
    ASSERT_TRUE(unannounced->response().error());
    EXPECT_EQ(unannounced->response().error()->code(), 1004);
}

TEST_F(TesselNetworkTest, TimeOutsCancelsAndLateFailures)
{
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    Server().WriteFile("slow", "late");
    // The hold applies to the first request only, so the later fetch of the same path in this test
    // is answered at once.
    Server().Control(R"({"path": "/slow", "hold": "slow", "times": 1})");
    TesselConnectionPtr slow = Get(network, Server().Url("/slow"), 1.0);
    // The client has already given up here; the release lets the server finish the answer it was
    // holding.
    Server().Control(R"({"release": "slow"})");
    ASSERT_TRUE(slow->response().error());
    EXPECT_EQ(slow->response().error()->code(), 1007);
    EXPECT_EQ(slow->response().error()->reason(), "Network request timeout");

    Server().WriteFile("slower", "later");
    Server().Control(R"({"path": "/slower", "hold": "slower"})");
    TesselConnectionPtr pending = network.sendGetRequest(Server().Url("/slower"), nullptr);
    // Cancelling does not drop the request: it still ends, with code 1005, so wait returns.
    pending->cancel();
    pending->wait();
    Server().Control(R"({"release": "slower"})");
    ASSERT_TRUE(pending->response().error());
    EXPECT_EQ(pending->response().error()->code(), 1005);

    TesselConnectionPtr done = Get(network, Server().Url("/slow"));
    EXPECT_FALSE(done->response().error());
    ClearLines();
    // A connection ends only once. A cancel after the end is logged as skipped and leaves the
    // successful response as it was.
    done->cancel();
    EXPECT_FALSE(done->response().error());
    EXPECT_EQ(CountLines("skipped an error TesselError(1005)"), 1);
    EXPECT_EQ(CountLines("failed for error"), 0);
}

TEST_F(TesselNetworkTest, SuspendCancelsPlainRequestsButNotBackgroundOnes)
{
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    Server().WriteFile("slower", "later");
    // No "times" here, so both requests for this path are held and neither can end by an answer
    // before the suspend.
    Server().Control(R"({"path": "/slower", "hold": "slower"})");
    TesselConnectionPtr plain = network.sendGetRequest(Server().Url("/slower"), nullptr);
    auto request = TesselHttpRequest::requestWithURL(Server().Url("/slower"));
    request->setRunInBackground(true);
    TesselConnectionPtr background = network.sendRequest(request, nullptr);
    network.suspend();
    plain->wait();
    EXPECT_EQ(plain->response().error()->code(), 1005);
    // The answer is still held, so an end at this point could only have come from the suspend.
    EXPECT_FALSE(background->response().isCompleted());
    Server().Control(R"({"release": "slower"})");
    background->wait();
    EXPECT_FALSE(background->response().error());
    EXPECT_EQ(Body(background->response()), "later");
}

TEST_F(TesselNetworkTest, DownloadsToAFileFollowTheOverwritePolicy)
{
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    std::string target = mHome / "downloads/big.bin";
    // Larger than the one-mebibyte cap on bodies in memory, which does not apply when the body
    // goes to a file.
    std::string body(1500000, 'b');
    Server().WriteFile("big.bin", body);
    TesselConnectionPtr fetched = Get(network, Server().Url("/big.bin"), 30.0, target);
    EXPECT_FALSE(fetched->response().error());
    EXPECT_EQ(VaskTest::ReadFile(target), body);
    EXPECT_TRUE(fetched->response().data().empty());

    // An overwrite policy, the headers the server adds, and whether the existing file must
    // survive.
    struct Case
    {
        int policy;
        const char* headers;
        bool skipped;
    };
    // Policy 2 compares dates: the file written just now is newer than 2014, so it stays, and
    // older than 2090, so it is fetched again. Policy 4 compares sizes, and the 3 bytes of "old"
    // differ from the 1,500,000 announced. Policy 0 fetches whatever the date says.
    const Case cases[] = {
        {2, R"({"Last-Modified": "Mon, 29 Dec 2014 10:00:00 GMT"})", true},
        {2, R"({"Last-Modified": "Mon, 29 Dec 2090 10:00:00 GMT"})", false},
        {4, R"({})", false},
        {0, R"({"Last-Modified": "Mon, 29 Dec 2014 10:00:00 GMT"})", false},
    };
    for (const Case& c : cases)
    {
        // Written anew in each round, because a completed fetch replaces the content and the date
        // policy needs a fresh modification time.
        VaskTest::WriteFile(target, "old");
        Server().Control(std::string(R"({"path": "/big.bin", "headers": )") + c.headers + "}");
        TesselConnectionPtr handle = Get(network, Server().Url("/big.bin"), 30.0, target, c.policy);
        // A skipped download ends without an error, so callers cannot tell it from a fetched one
        // by the error alone.
        EXPECT_FALSE(handle->response().error()) << c.policy;
        EXPECT_EQ(VaskTest::ReadFile(target) == "old", c.skipped) << c.policy << c.headers;
    }
    // Same size as announced: skipped with policy 4.
    VaskTest::WriteFile(target, std::string(1500000, 'x'));
    Server().Control(R"({"path": "/big.bin", "headers": {}})");
    EXPECT_FALSE(Get(network, Server().Url("/big.bin"), 30.0, target, 4)->response().error());
    EXPECT_EQ(VaskTest::ReadFile(target), std::string(1500000, 'x'));

    // A 304 counts as an error with its status as the code, and the file on disk is left untouched
    // even under policy 0.
    Server().Control(R"({"path": "/big.bin", "status": 304, "body": ""})");
    TesselConnectionPtr unchanged = Get(network, Server().Url("/big.bin"), 30.0, target);
    ASSERT_TRUE(unchanged->response().error());
    EXPECT_EQ(unchanged->response().error()->code(), 304);
    EXPECT_EQ(VaskTest::ReadFile(target), std::string(1500000, 'x'));
}

TEST_F(TesselNetworkTest, ASkippedDownloadLivesThroughItsCallbackAfterItsLastHandleGoes)
{
    // The policy ends the connection inside the transport's head callback (with the first bytes of
    // the body, or at the end of an empty one); its completion waits there until the caller has
    // dropped its handle, so the queue's reference is the last one.
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    fs::create_directories(mHome / "downloads");
    std::string target = mHome / "downloads/same.bin";
    // The two sizes take the two ways to the end named above: 1,000 bytes end with the first of
    // the body, 0 bytes at the end of the transfer. File and answer have equal length but
    // different letters, so a wrong overwrite would show.
    for (size_t size : {size_t(1000), size_t(0)})
    {
        VaskTest::WriteFile(target, std::string(size, 'x'));
        Server().WriteFile("same.bin", std::string(size, 'y'));
        Server().Control(R"({"path": "/same.bin", "headers": {}})");
        auto request = TesselHttpRequest::requestWithURL(Server().Url("/same.bin"));
        request->setTargetFilePath(target);
        request->setOverwritePolicy(TesselHttpRequest::kSkipWhenSameSize);
        // Two signals in opposite directions: the first tells the callback that the caller's
        // handle is gone, the second brings the result back to the test.
        std::promise<void> released;
        std::shared_future<void> handleGone = released.get_future().share();
        std::promise<bool> ended;
        std::future<bool> endedWithoutError = ended.get_future();
        TesselConnectionPtr handle =
            network.sendRequest(request,
                                [&, handleGone](TesselNetworkConnectionHandle& connection)
                                {
                                    handleGone.wait();
                                    ended.set_value(!connection.response().error());
                                });
        // The order matters: were the callback let go first, the connection could finish while
        // this handle still kept it alive, and the case would not be tested.
        handle.reset();
        released.set_value();
        // The wait is bounded, so a callback that never comes fails the test and does not hang it.
        ASSERT_EQ(endedWithoutError.wait_for(std::chrono::seconds(30)), std::future_status::ready) << size;
        EXPECT_TRUE(endedWithoutError.get()) << size;
        EXPECT_EQ(VaskTest::ReadFile(target), std::string(size, 'x'));
        // The network thread has left the transfer's callbacks once a second request is answered.
        EXPECT_FALSE(Get(network, Server().Url("/same.bin"))->response().error()) << size;
    }
}

TEST_F(TesselNetworkTest, StatusFollowsRouteProbesAndPings)
{
    // The first probe is held until the send has been tried, so the status is still NONE then.
    Server().Control(R"({"path": "/", "body": "ok", "hold": "first probe", "times": 1})");
    TesselNetworkImpl& network = Network(false);
    // Without a route the status starts as NONE and stays so while the probe is open.
    EXPECT_EQ(network.getNetworkStatus(), TESSEL_NETWORK_NONE);
    // A plain bool read right after the send: a refused request runs its callback on the calling
    // thread, before sendGetRequest returns.
    bool ended = false;
    TesselConnectionPtr refused = network.sendGetRequest(Server().Url("/"), [&](auto&) { ended = true; });
    EXPECT_TRUE(ended) << "completed before the send returned";
    ASSERT_TRUE(refused->response().error());
    EXPECT_EQ(refused->response().error()->code(), 1002);
    EXPECT_EQ(refused->response().error()->reason(),
              "No network connection, network status TESSEL_NETWORK_NONE");
    // The probe still goes out; it succeeds, so the network is OK after all.
    Server().Control(R"({"release": "first probe"})");
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));

    // From here on the test works with a second launch and its own component.
    TesselBaseCore::resetForTesting();
    // Held until the launch's queued detection has found this pass running and left it alone.
    Server().Control(R"({"path": "/", "status": 500, "hold": "dead", "times": 1})");
    // The second address fails as well. A failed first probe alone does not settle the matter; the
    // status becomes DEAD after both have failed.
    Server().Control(R"({"path": "/second", "status": 500})");
    // Atomic because the verdict of a probe can be announced from the network thread. The observer
    // is added before the launch so that the first OK is counted too.
    std::atomic<int> announced{0};
    auto token = NotificationCenter::Default().AddObserver(TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, nullptr,
                                                           [&](const Notification&) { ++announced; });
    TesselNetworkImpl& dead = Network(true);
    Server().Control(R"({"release": "dead"})");
    // Pinging starts when detection has given up, so waiting for it also waits for the DEAD status
    // checked next.
    ASSERT_TRUE(Eventually([&] { return dead.isPinging(); }));
    EXPECT_EQ(dead.getNetworkStatus(), TESSEL_NETWORK_DEAD);
    EXPECT_FALSE(dead.isNetworkStatusProvisional());
    std::vector<VaskTest::RecordedRequest> requests = Server().Requests();
    int seconds = 0;
    // Counts the HEAD requests to the second address: it is tried exactly once in a pass.
    for (const auto& request : requests)
        seconds += request.path == "/second" && request.method == "HEAD" ? 1 : 0;
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(announced.load(), 2) << "OK at once, then DEAD";

    // Pings every 60 s on the main loop until one succeeds.
    Server().Clear();
    mClock->Advance(60.0);
    RunLoop::Main().RunPending();
    // The server records a request before the client has dealt with the answer; the empty queue
    // shows that the failed ping is over and the status may be read.
    ASSERT_TRUE(Eventually([&] { return Server().Requests().size() == 1u && dead.queueSize() == 0; }));
    EXPECT_EQ(dead.getNetworkStatus(), TESSEL_NETWORK_DEAD);
    // Now the address answers, so the next ping turns the status to OK and ends the pinging.
    Server().Control(R"({"path": "/", "body": "ok"})");
    mClock->Advance(60.0);
    RunLoop::Main().RunPending();
    ASSERT_TRUE(Eventually([&] { return dead.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    EXPECT_FALSE(dead.isPinging());
    // The observer refers to a local counter and so must not outlive the test.
    NotificationCenter::Default().RemoveObserver(token);
}

// An OK taken from the route stands provisional until the first probe answers; that verdict is
// announced although the status stays OK, so a waiting observer hears it.
TEST_F(TesselNetworkTest, AnOkFromTheRouteIsProvisionalUntilTheProbeAnswers)
{
    // Holding the probe keeps the provisional state open long enough to be looked at.
    Server().Control(R"({"path": "/", "body": "ok", "hold": "first probe", "times": 1})");
    std::atomic<int> announced{0};
    auto token = NotificationCenter::Default().AddObserver(TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, nullptr,
                                                           [&](const Notification&) { ++announced; });
    TesselNetworkImpl& network = Network(true);
    EXPECT_EQ(network.getNetworkStatus(), TESSEL_NETWORK_OK);
    EXPECT_TRUE(network.isNetworkStatusProvisional());
    // Already announced once during the launch, before any probe has answered.
    EXPECT_EQ(announced.load(), 1);
    Server().Control(R"({"release": "first probe"})");
    ASSERT_TRUE(Eventually([&] { return !network.isDetecting(); }));
    EXPECT_EQ(network.getNetworkStatus(), TESSEL_NETWORK_OK);
    EXPECT_FALSE(network.isNetworkStatusProvisional());
    EXPECT_EQ(announced.load(), 2);

    // A later pass on a known OK is no provisional one and a confirmed OK is no news.
    Server().Control(R"({"path": "/", "body": "ok"})");
    // Starts another pass while the status is a confirmed OK; the count below must stay at 2.
    network.forceRedetectNetworkStatus();
    ASSERT_TRUE(Eventually([&] { return !network.isDetecting(); }));
    EXPECT_EQ(announced.load(), 2);
    // Clean-up also withdraws the provisional mark.
    network.cleanup();
    EXPECT_FALSE(network.isNetworkStatusProvisional());
    NotificationCenter::Default().RemoveObserver(token);
}

// Each change of the platform's reachability is announced once and runs one detection (one
// probe); setting the same answer again is no change; a stopped component hears nothing.
TEST_F(TesselNetworkTest, ReachabilityChangesRunADetectionEach)
{
    // Starts with the route down, so that the first step up is a real change, and waits until
    // detection is over so that its probe is not counted.
    TesselNetworkImpl& network = Network(false);
    ASSERT_TRUE(Eventually(
        [&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK && !network.isDetecting(); }));
    // No atomic needed: SetRoute announces the change before it returns, on the test's own thread.
    int announced = 0;
    auto token = NotificationCenter::Default().AddObserver(
        TesselNetworkReachability::kChangeNotification, nullptr, [&](const Notification&) { ++announced; });
    // A detection shows at the server as one HEAD request for the root path.
    const auto probes = [&]
    {
        int n = 0;
        for (const auto& request : Server().Requests())
            n += request.path == "/" && request.method == "HEAD" ? 1 : 0;
        return n;
    };
    Server().Clear();
    Server().Control(R"({"path": "/", "body": "ok"})");
    struct Step
    {
        bool up;
        // The total expected so far, for announcements and probes alike. The second step repeats
        // "up" and leaves it at 1.
        int announced;
    } const steps[] = {{true, 1}, {true, 1}, {false, 2}, {true, 3}};
    for (const Step& step : steps)
    {
        SetRoute(step.up);
        EXPECT_EQ(announced, step.announced) << step.up;
        // Waits for the pass to end before the next change, because a detection asked for while
        // another runs is left out, and its probe would then be missing from the count.
        ASSERT_TRUE(Eventually([&] { return probes() == step.announced && !network.isDetecting(); }))
            << step.announced;
    }
    EXPECT_EQ(network.getNetworkStatus(), TESSEL_NETWORK_OK);

    network.cleanup();
    // The route does change here, but the component has stopped listening, so the total stays at
    // 3.
    SetRoute(false);
    EXPECT_EQ(announced, 3);
    NotificationCenter::Default().RemoveObserver(token);
}

TEST_F(TesselNetworkTest, CleanupStopsTheThreadAndSetupDetectsAgain)
{
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    Server().WriteFile("slow", "late");
    Server().Control(R"({"path": "/slow", "hold": "slow", "times": 1})");
    TesselConnectionPtr pending = network.sendGetRequest(Server().Url("/slow"), nullptr);
    // Blocks until the thread is gone. The checks below therefore need no polling, and the held
    // request has already ended with the cancel code 1005.
    network.cleanup();
    Server().Control(R"({"release": "slow"})");
    EXPECT_EQ(network.getNetworkStatus(), TESSEL_NETWORK_UNKNOWN);
    EXPECT_EQ(network.queueSize(), 0u);
    EXPECT_FALSE(network.hasNetworkThread());
    EXPECT_EQ(pending->response().error()->code(), 1005);

    // The component can be used again after a clean-up: setup starts a new thread and detects from
    // UNKNOWN.
    network.setup();
    EXPECT_TRUE(network.hasNetworkThread());
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));

    // A thread stopped before it ever ran its loop.
    auto fresh = std::make_unique<TesselNetworkImpl>();
    fresh->initialDetect();
    fresh->cleanup();
    EXPECT_FALSE(fresh->hasNetworkThread());
}

TEST_F(TesselNetworkTest, RequestsSentWhileStoppingEndAtOnce)
{
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));
    Server().WriteFile("slow", "late");
    Server().Control(R"({"path": "/slow", "hold": "slow", "times": 1})");
    // The held request's end (cancelled by the clean-up) sends the next request, as a chain of
    // calls does; that one ends at once instead of being dropped unended.
    int followCode = 0;
    // Declared ahead of the first request because that request's callback assigns it.
    TesselConnectionPtr follow;
    TesselConnectionPtr held = network.sendGetRequest(
        Server().Url("/slow"),
        [&](TesselNetworkConnectionHandle&)
        {
            // Runs while the component is stopping. The new request gets its own callback with
            // code 1005, so a caller waiting on the chain is not left hanging.
            follow = network.sendGetRequest(Server().Url("/slow"), [&](TesselNetworkConnectionHandle& handle)
                                            { followCode = handle.response().error()->code(); });
        });
    // Waits until the server has seen the request, so that the clean-up cancels one in flight and
    // not one still in the queue.
    ASSERT_TRUE(Eventually(
        []
        {
            for (const VaskTest::RecordedRequest& request : Server().Requests())
                if (request.path == "/slow")
                    return true;
            return false;
        }));
    network.cleanup();
    Server().Control(R"({"release": "slow"})");
    EXPECT_EQ(held->response().error()->code(), 1005);
    // Shows that the first callback ran within the clean-up; the handle would be empty otherwise.
    ASSERT_TRUE(follow);
    EXPECT_TRUE(follow->response().isCompleted());
    EXPECT_EQ(followCode, 1005);
}

// Global because an exit handler takes no arguments.
TesselNetworkImpl* gExitingNetwork = nullptr;

// Registered before the network thread starts, so it runs after the SDK's own exit work.
void CheckNetworkThreadJoinedAtExit()
{
    // Exit handlers run in reverse order of registration. Calling _exit from the last one sets the
    // code the parent sees: 0 when the network thread is gone and 3 when it is not, whatever
    // std::exit was given.
    _exit(gExitingNetwork && !gExitingNetwork->hasNetworkThread() ? 0 : 3);
}

TEST_F(TesselNetworkTest, ProcessExitJoinsTheNetworkThreadFirst)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // statement, which avoids forking while other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(CheckNetworkThreadJoinedAtExit);
            SetRoute(true);
            // Left alive to the end, as the core's components are, with its first probe in flight.
            gExitingNetwork = new TesselNetworkImpl;
            gExitingNetwork->initialDetect();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(TesselNetworkTest, HttpsTrustsOnlyTheConfiguredAuthority)
{
    // Creates an authority and a server certificate issued by it; the second server below uses
    // them for HTTPS.
    VaskTest::TestCa ca;
    ASSERT_TRUE(ca.Ok());
    VaskTest::LoopbackServer::Options options;
    options.certFile = ca.ServerCert();
    options.keyFile = ca.ServerKey();
    options.caFile = ca.CaCert();
    VaskTest::LoopbackServer secure(options);
    ASSERT_TRUE(secure.Ok());
    secure.WriteFile("s.txt", "secret");
    TesselNetworkImpl& network = Network();
    ASSERT_TRUE(Eventually([&] { return network.getNetworkStatus() == TESSEL_NETWORK_OK; }));

    // The authority file is static and shared by connections, and it is taken up by the next
    // request without restarting the component.
    TesselNetworkConnection::setCaFile(ca.CaCert());
    TesselConnectionPtr trusted = Get(network, secure.Url("/s.txt"));
    EXPECT_FALSE(trusted->response().error());
    EXPECT_EQ(Body(trusted->response()), "secret");

    // An authority that did not issue the server's certificate. The same URL that worked a moment
    // ago now has to fail.
    VaskTest::TestCa other;
    ASSERT_TRUE(other.Ok());
    TesselNetworkConnection::setCaFile(other.CaCert());
    TesselConnectionPtr untrusted = Get(network, secure.Url("/s.txt"));
    ASSERT_TRUE(untrusted->response().error());
    // The failure comes from the transport, before there is an HTTP answer, so its domain is
    // CurlError and not HttpError.
    EXPECT_EQ(untrusted->response().error()->domain(), "CurlError");
}

} // namespace
