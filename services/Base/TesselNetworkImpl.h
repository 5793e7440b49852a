#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselNetwork.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Vask
{

class RunLoop;
class RunLoopTimer;
class TesselNetworkConnection;
class TesselNetworkReachability;
class UrlLoader;

// The network component: a network thread whose run loop carries every connection over libcurl,
// the queue of running connections, and the network status learnt from reachability and
// confirmed by probe requests (HEAD of the probe URLs). Only while the status is OK do requests
// leave the device; each change is announced with TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, and
// so is the verdict of the probe on an OK taken from the route alone.
class TesselNetworkImpl : public TesselNetwork, public TesselLogSource
{
  public:
    static constexpr double kFirstProbeTimeout = 5.0;
    static constexpr double kSecondProbeTimeout = 40.0;
    static constexpr double kPingInterval = 60.0;
    static constexpr const char* kDefaultFirstProbeUrl = "http://cdn.tessel.invalid/";
    static constexpr const char* kDefaultSecondProbeUrl = "http://www.tessel.invalid/";

    TesselNetworkImpl();
    ~TesselNetworkImpl() override;

    std::string getComponentId() const override { return "com.qv.tessel.network"; }
    std::string getLogSourceTitle() const override { return "Network"; }
    void setup() override;
    void suspend() override;
    void resume() override { detect(); }
    void cleanup() override;

    TesselConnectionPtr sendGetRequest(const std::string& url,
                                       TesselNetworkConnectionHandle::Callback completion) override;
    TesselConnectionPtr sendPostRequest(const std::string& url, std::vector<uint8_t> body,
                                        TesselNetworkConnectionHandle::Callback completion) override;
    TesselConnectionPtr sendDeleteRequest(const std::string& url,
                                          TesselNetworkConnectionHandle::Callback completion) override;
    TesselConnectionPtr sendRequest(std::shared_ptr<TesselHttpRequest> request,
                                    TesselNetworkConnectionHandle::Callback completion) override;
    void forceRedetectNetworkStatus() override { detect(); }
    TesselNetworkStatus getNetworkStatus() const override { return TesselNetworkStatus(mStatus.load()); }
    bool isNetworkStatusProvisional() const override { return mProvisional.load(); }
    bool isNetworkWifi() const override;

    // Called by a connection when it has ended.
    void removeConnection(TesselNetworkConnection* connection);

    void initialDetect();
    void detect();
    size_t queueSize() const;
    bool hasNetworkThread() const;
    // A detection (probe) is under way; it ends after its verdict has been announced.
    bool isDetecting() const { return mDetecting.load(); }
    bool isPinging() const;
    int detectionState() const { return mDetectionState.load(); }

    // Tests: cleanup, and the detection and ping calls still queued on the main loop for this
    // component are dropped, so a retired component never starts a thread again by itself.
    void retire();
    // Stops and joins the network thread as the process exits (called by the exit hook that the
    // first thread start installs); skipped on the network thread itself.
    void stopForExit();

    // The probe URLs (settings; tests point them at a local server). Empty restores the default.
    static void setProbeUrls(const std::string& first, const std::string& second);

  private:
    void run();
    void mainWork();
    void setStatus(int status);
    void verifyReachability(const std::string& url, double timeout);
    void onReachabilityVerification(TesselNetworkConnection& connection);
    void startPing();
    void stopPing();
    void startConnection(const std::shared_ptr<TesselNetworkConnection>& connection, bool atFront);

    mutable std::recursive_mutex mLock;
    std::deque<std::shared_ptr<TesselNetworkConnection>> mQueue;
    std::thread mThread;
    std::shared_ptr<RunLoop> mRunLoop;
    UrlLoader* mLoader = nullptr; // the network thread's, while it runs
    std::mutex mExitLock;
    std::condition_variable mExitCondition;
    std::shared_ptr<TesselNetworkReachability> mReachability;
    std::atomic<int> mStatus{TESSEL_NETWORK_UNKNOWN};
    std::atomic<bool> mProvisional{false}; // OK from the route, no probe answered yet
    std::shared_ptr<RunLoopTimer> mPingTimer;
    std::atomic<bool> mDetecting{false};
    std::atomic<bool> mQuitting{false};
    std::atomic<int> mDetectionState{0};
    uint64_t mReachabilityToken = 0;
    bool mThreadEnded = false; // guarded by mExitLock
    std::shared_ptr<bool> mAlive;
};

} // namespace Vask
