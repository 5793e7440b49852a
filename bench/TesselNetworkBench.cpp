// 200 sequential 1 KiB GETs from the loopback server through the services SDK's network
// component, beside the same GETs on one reused libcurl easy handle (the floor the SDK's
// thread hand-over and bookkeeping are measured against).
#include "platform/PlatformEnvironment.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselHttpResponse.h"
#include "services/Base/TesselLogImpl.h"
#include "services/Base/TesselNetworkImpl.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{

constexpr int kRequests = 200;

// Built on first use and shared by both benchmarks. It is never deleted, so no static destructor
// stops it at exit.
VaskTest::LoopbackServer& Server()
{
    static VaskTest::LoopbackServer* server = []
    {
        VaskTest::LoopbackServer::Options options;
        // Well above the need: two benchmarks of 5 iterations with 200 requests make 2,000, plus
        // the network component's probes.
        options.maxRequests = 100000;
        auto* made = new VaskTest::LoopbackServer(options);
        made->WriteFile("kib", std::string(1024, 'k'));
        // Answers the probes, whose URLs Network() points at "/".
        made->Control(R"({"path": "/", "body": "ok"})");
        return made;
    }();
    return *server;
}

// Brings the component up once. Folders, reachability and probe URLs are set before getInstance,
// so they are in place when the services start; the launch notification and the pending run loop
// work follow. The result is null if the component is not a TesselNetworkImpl.
Vask::TesselNetworkImpl* Network()
{
    static VaskTest::TempDir home;
    static Vask::TesselNetworkImpl* network = []
    {
        // An empty sink keeps the log's console output out of the benchmark report.
        Vask::TesselLogImpl::setConsoleSink([](const std::string&) {});
        Vask::PlatformEnvironment::SetBundleDir(home / "bundle");
        Vask::PlatformEnvironment::SetDocumentsDir(home / "documents");
        Vask::PlatformEnvironment::SetCachesDir(home / "caches");
        Vask::PlatformEnvironment::ReachabilityFlags flags;
        flags.reachable = true;
        Vask::PlatformEnvironment::SetReachability(flags);
        Vask::TesselNetworkImpl::setProbeUrls(Server().Url("/"), Server().Url("/"));
        Vask::TesselBaseCore::getInstance();
        Vask::NotificationCenter::Default().Post(Vask::ApplicationNotifications::kDidFinishLaunching);
        Vask::RunLoop::Main().RunPending();
        auto* found = dynamic_cast<Vask::TesselNetworkImpl*>(Vask::TesselNetwork::getComponent());
        // Polls for at most 500 * 10 ms, about 5 seconds. The network may still not be up
        // afterwards, so the caller checks the status again.
        for (int i = 0; found && i < 500 && found->getNetworkStatus() != Vask::TESSEL_NETWORK_OK; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return found;
    }();
    return network;
}

void BM_TesselNetworkGets(benchmark::State& state)
{
    // Fetched before the loop, so the start-up and its polling are not timed.
    Vask::TesselNetworkImpl* network = Network();
    if (!network || network->getNetworkStatus() != Vask::TESSEL_NETWORK_OK)
    {
        state.SkipWithError("the network component did not come up");
        return;
    }
    std::string url = Server().Url("/kib");
    for (auto _ : state)
        for (int i = 0; i < kRequests; ++i)
        {
            Vask::TesselConnectionPtr handle = network->sendGetRequest(url, nullptr);
            // Waiting here keeps the requests sequential: the next one is sent only when this one
            // has finished.
            handle->wait();
            if (handle->response().error() || handle->response().data().size() != 1024)
                state.SkipWithError("a request failed");
        }
}
BENCHMARK(BM_TesselNetworkGets)->Unit(benchmark::kMillisecond)->Iterations(5);

// Must return the full byte count, because libcurl takes a different number as a write error and
// ends the transfer.
size_t Discard(char*, size_t size, size_t count, void* total)
{
    *static_cast<size_t*>(total) += size * count;
    return size * count;
}

void BM_CurlReusedHandleGets(benchmark::State& state)
{
    std::string url = Server().Url("/kib");
    // One handle serves all the requests, which lets libcurl reuse an open connection instead of
    // connecting again.
    CURL* easy = curl_easy_init();
    size_t total = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &total);
    for (auto _ : state)
        for (int i = 0; i < kRequests; ++i)
            if (curl_easy_perform(easy) != CURLE_OK)
                state.SkipWithError("a request failed");
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_CurlReusedHandleGets)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
