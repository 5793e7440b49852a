/*
 * Carries HTTP requests on a network thread and decides whether they may leave at all. A new
 * component posts initialDetect to the main loop, which reads the route, queues a HEAD probe and
 * then starts the thread, which picks up what is queued. Probe results drive the status, and
 * sendRequest fails a request at once unless that status is OK. The queue, thread and loop
 * pointers are shared under mLock, while mExitLock and its condition let cleanup wait for the
 * thread to start and end. cleanup returns the status to unknown, from which setup can detect
 * afresh.
 */
#include "services/Base/TesselNetworkImpl.h"

#include "platform/ThreadSignalStack.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"
#include "platform/services/UrlLoader.h"
#include "services/Base/TesselBackgroundNetworkConnection.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetworkReachability.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace Vask
{

namespace
{

std::mutex gProbeLock;

// Never deleted, so a thread still running during exit can read the pair. Callers hold gProbeLock.
std::pair<std::string, std::string>& ProbeUrls()
{
    static auto* urls = new std::pair<std::string, std::string>;
    return *urls;
}

// Returns a copy, so the string stays usable once the lock is released. Each URL falls back on its
// own: with only the first one set, the second probe still goes to its default.
std::string ProbeUrl(bool first)
{
    std::lock_guard<std::mutex> guard(gProbeLock);
    const std::string& url = first ? ProbeUrls().first : ProbeUrls().second;
    if (!url.empty())
        return url;
    return first ? TesselNetworkImpl::kDefaultFirstProbeUrl : TesselNetworkImpl::kDefaultSecondProbeUrl;
}

// The components alive in the process. When the process exits, each stops and joins its network
// thread before the static objects that thread may still be using are destroyed.
struct LiveComponents
{
    std::mutex lock;
    std::set<TesselNetworkImpl*> components;
    bool exiting = false;
    bool hookInstalled = false;
};

// Never destroyed, so component destructors and the exit hook can still take its lock during
// static destruction.
LiveComponents& Live()
{
    static auto* live = new LiveComponents;
    return *live;
}

// Holds the list lock throughout: a destructor waits at its erase until the hook is done, and a
// later run sees exiting and starts no thread. stopForExit and cleanup must therefore not take
// this lock themselves.
void StopNetworkThreadsAtExit()
{
    LiveComponents& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.exiting = true;
    for (TesselNetworkImpl* component : live.components)
        component->stopForExit();
}

// Registered when a network thread is about to start, after libcurl and the TLS library have
// registered their own exit work, so the thread is joined before any of it runs.
void InstallExitHook()
{
    LiveComponents& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    if (live.hookInstalled)
        return;
    live.hookInstalled = true;
    std::atexit(StopNetworkThreadsAtExit);
}

} // namespace

TesselNetworkImpl::TesselNetworkImpl()
    : mReachability(TesselNetworkReachability::reachabilityForInternetConnection()),
      mAlive(std::make_shared<bool>(true))
{
    {
        std::lock_guard<std::mutex> guard(Live().lock);
        Live().components.insert(this);
    }
    // The queued call may outlive the component. Once the destructor or retire resets mAlive, the
    // weak pointer no longer locks and the call does nothing.
    std::weak_ptr<bool> alive = mAlive;
    RunLoop::Main().Perform(
        [this, alive]
        {
            if (alive.lock())
                initialDetect();
        });
}

TesselNetworkImpl::~TesselNetworkImpl()
{
    {
        std::lock_guard<std::mutex> guard(Live().lock);
        Live().components.erase(this);
    }
    mAlive.reset();
    cleanup();
}

void TesselNetworkImpl::retire()
{
    mAlive.reset();
    cleanup();
}

void TesselNetworkImpl::stopForExit()
{
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // A thread cannot join itself: exit called from a completion leaves the thread to the OS.
        if (mThread.joinable() && mThread.get_id() == std::this_thread::get_id())
            return;
    }
    // mLock is released by now because cleanup waits for the network thread, which itself needs
    // mLock to publish and to clear its loop.
    cleanup();
}

void TesselNetworkImpl::setProbeUrls(const std::string& first, const std::string& second)
{
    std::lock_guard<std::mutex> guard(gProbeLock);
    ProbeUrls() = {first, second};
}

// The reachability object stores only 0 or 2, so any usable route counts as Wi-Fi here.
bool TesselNetworkImpl::isNetworkWifi() const
{
    return mReachability->status() == 2;
}

size_t TesselNetworkImpl::queueSize() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mQueue.size();
}

// Stays true after the thread function has returned, until cleanup joins the thread.
bool TesselNetworkImpl::hasNetworkThread() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mThread.joinable();
}

bool TesselNetworkImpl::isPinging() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mPingTimer != nullptr;
}

// May run again: a nonzero token keeps the observer from being added twice, and run returns if a
// thread exists. On a first start the probe from detect waits in the queue until mainWork hands it
// to the loop.
void TesselNetworkImpl::initialDetect()
{
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        if (mReachabilityToken == 0)
            mReachabilityToken = NotificationCenter::Default().AddObserver(
                TesselNetworkReachability::kChangeNotification, mReachability.get(),
                [this](const Notification&)
                {
                    TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                                          "Network reachability changed!");
                    detect();
                });
        mReachability->startNotifier();
    }
    detect();
    run();
}

void TesselNetworkImpl::run()
{
    // Exit handlers run in reverse order of registration, so the libraries must be initialised
    // before the hook is installed. InstallExitHook also has to finish before the list lock is
    // taken below, as that mutex is not recursive.
    UrlLoader::GlobalInit();
    InstallExitHook();
    // Lock order: the live list, then the component (as the exit hook takes them).
    std::lock_guard<std::mutex> exiting(Live().lock);
    if (Live().exiting)
        return;
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mThread.joinable())
        return;
    mThreadEnded = false;
    mThread = std::thread(&TesselNetworkImpl::mainWork, this);
}

void TesselNetworkImpl::mainWork()
{
    const ThreadSignalStack signalStack;
    std::shared_ptr<RunLoop> loop = RunLoop::CurrentShared();
    UrlLoader loader;
    loader.AttachToCurrentRunLoop();
    {
        // Publishing the loop and walking the queue under one hold of mLock means each connection
        // is started once: startConnection either queued it before this block, or finds the loop
        // set and starts it itself.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        {
            std::lock_guard<std::mutex> exit(mExitLock);
            mRunLoop = loop;
            mLoader = &loader;
        }
        mExitCondition.notify_all();
        for (const auto& connection : mQueue)
            connection->runOnRunLoop(loop, loader);
    }
    loop->Run();
    loader.Detach();
    {
        // The loader lives on this thread's stack, so the shared pointer to it is cleared before
        // the function returns. Both locks are held because startConnection reads these fields
        // under mLock and cleanup waits on them under mExitLock.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        std::lock_guard<std::mutex> exit(mExitLock);
        mRunLoop.reset();
        mLoader = nullptr;
        mThreadEnded = true;
    }
    mExitCondition.notify_all();
}

void TesselNetworkImpl::setStatus(int status)
{
    int old = mStatus.load();
    TesselLog::getComponent().writeSource(TESSEL_LOG_INFO, this, "Status change %@ -> %@",
                                          stringFromTesselNetworkStatus(old),
                                          stringFromTesselNetworkStatus(status));
    if (old == status)
        return;
    // Stored before the post, so an observer that asks for the status gets the new one.
    mStatus.store(status);
    NotificationCenter::Default().Post(TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, this);
}

void TesselNetworkImpl::detect()
{
    // The quitting test comes first: if it stops the call, mDetecting is left untouched rather
    // than stuck at true. The exchange lets a single pass run at a time.
    if (mQuitting || mDetecting.exchange(true))
        return;
    stopPing();
    mReachability->check();
    int reachable = mReachability->status();
    // The route sets the status only when nothing is known yet. A DEAD status, for instance, stays
    // DEAD when the route returns, until a probe succeeds.
    if (mStatus == TESSEL_NETWORK_UNKNOWN)
    {
        // Marked before the OK is announced, so every observer of it can tell.
        mProvisional = reachable != 0;
        setStatus(reachable != 0 ? TESSEL_NETWORK_OK : TESSEL_NETWORK_NONE);
    }
    // The state tells the verdict handler what a failure means. Even without a route (state 2) the
    // probe is sent, and its success still gives OK.
    mDetectionState = reachable != 0 ? 1 : 2;
    verifyReachability(ProbeUrl(true), kFirstProbeTimeout);
}

// The queue shares ownership, so a connection lives on when the caller drops its handle. Before
// the thread has published its loop the connection is only queued. Probes go to the front.
void TesselNetworkImpl::startConnection(const std::shared_ptr<TesselNetworkConnection>& connection,
                                        bool atFront)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (atFront)
        mQueue.push_front(connection);
    else
        mQueue.push_back(connection);
    if (mRunLoop && mLoader)
        connection->runOnRunLoop(mRunLoop, *mLoader);
}

void TesselNetworkImpl::verifyReachability(const std::string& url, double timeout)
{
    auto request = TesselHttpRequest::requestWithURL(url);
    request->setMethod(TESSEL_HTTP_HEAD);
    request->setTimeout(timeout);
    auto connection = std::make_shared<TesselNetworkConnection>(this, request);
    connection->setCompletionCallback(
        [this](TesselNetworkConnectionHandle& handle)
        { onReachabilityVerification(static_cast<TesselNetworkConnection&>(handle)); });
    startConnection(connection, true);
}

// With a route, a failed first probe (5 s) moves state 1 to 3 and tries the second URL (40 s); if
// that fails too, pinging starts in state 4. mDetecting stays true between the two probes, so
// detect calls are ignored meanwhile. A failed ping reaches the default case and changes no
// status.
void TesselNetworkImpl::onReachabilityVerification(TesselNetworkConnection& connection)
{
    TesselErrorPtr failure = connection.response().error();
    // Any verdict ends a provisional OK, before it is announced.
    const bool provisional = mProvisional.exchange(false);
    if (!failure)
    {
        // The ping stops before the status is announced, so whoever sees OK sees no ping. An OK
        // that stands confirmed is announced although it does not change; the pass ends after.
        stopPing();
        const bool unchanged = mStatus == TESSEL_NETWORK_OK;
        setStatus(TESSEL_NETWORK_OK);
        if (provisional && unchanged)
            NotificationCenter::Default().Post(TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, this);
        mDetecting = false;
        return;
    }
    // cleanup cancels queued probes, and such a failure says nothing about the network, so it must
    // not change the status or launch the next probe.
    if (mQuitting)
    {
        mDetecting = false;
        return;
    }
    int state = mDetectionState.load();
    TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this, "ERROR %@ for detection state %d", failure,
                                          state);
    switch (state)
    {
    case 1:
        setStatus(TESSEL_NETWORK_DEAD);
        mDetectionState = 3;
        verifyReachability(ProbeUrl(false), kSecondProbeTimeout);
        break;
    case 2:
        setStatus(TESSEL_NETWORK_NONE);
        mDetecting = false;
        break;
    case 3:
        setStatus(TESSEL_NETWORK_DEAD);
        mDetecting = false;
        startPing();
        break;
    default:
        mDetecting = false;
        break;
    }
}

// Pings probe the first URL every 60 s with the 40 s timeout, and do not set mDetecting, so detect
// can still start a full pass and stop them.
void TesselNetworkImpl::startPing()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mPingTimer)
        return;
    mDetectionState = 4;
    std::weak_ptr<bool> alive = mAlive;
    mPingTimer = RunLoopTimer::Schedule(RunLoop::Main(), kPingInterval, true,
                                        [this, alive](RunLoopTimer&)
                                        {
                                            if (alive.lock())
                                                verifyReachability(ProbeUrl(true), kSecondProbeTimeout);
                                        });
}

void TesselNetworkImpl::stopPing()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mPingTimer)
        mPingTimer->Invalidate();
    mPingTimer.reset();
}

TesselConnectionPtr TesselNetworkImpl::sendGetRequest(const std::string& url,
                                                      TesselNetworkConnectionHandle::Callback completion)
{
    return sendRequest(TesselHttpRequest::requestWithURL(url), std::move(completion));
}

TesselConnectionPtr TesselNetworkImpl::sendPostRequest(const std::string& url, std::vector<uint8_t> body,
                                                       TesselNetworkConnectionHandle::Callback completion)
{
    auto request = TesselHttpRequest::requestWithURL(url);
    request->setMethod(TESSEL_HTTP_POST);
    request->setData(std::move(body));
    return sendRequest(request, std::move(completion));
}

TesselConnectionPtr TesselNetworkImpl::sendDeleteRequest(const std::string& url,
                                                         TesselNetworkConnectionHandle::Callback completion)
{
    auto request = TesselHttpRequest::requestWithURL(url);
    request->setMethod(TESSEL_HTTP_DELETE);
    return sendRequest(request, std::move(completion));
}

TesselConnectionPtr TesselNetworkImpl::sendRequest(std::shared_ptr<TesselHttpRequest> request,
                                                   TesselNetworkConnectionHandle::Callback completion)
{
    std::shared_ptr<TesselNetworkConnection> connection =
        request && request->runInBackground()
            ? std::make_shared<TesselBackgroundNetworkConnection>(this, request)
            : std::make_shared<TesselNetworkConnection>(this, request);
    // Set before the status check, since a refused request fails within this very call.
    connection->setCompletionCallback(std::move(completion));
    int status = mStatus.load();
    if (status != TESSEL_NETWORK_OK)
    {
        connection->connectionDidFailWithError(TesselError::errorWithErrorCode(
            1002, "No network connection, network status %@", stringFromTesselNetworkStatus(status)));
        return connection;
    }
    {
        // cleanup sets mQuitting and copies the queue under this same lock, so a request is either
        // in that copy and gets cancelled, or is refused here.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        if (!mQuitting)
        {
            startConnection(connection, false);
            return connection;
        }
    }
    // Refused while the component stops: it ends at once, so its completion and whatever that
    // holds are released.
    connection->cancel();
    return connection;
}

void TesselNetworkImpl::removeConnection(TesselNetworkConnection* connection)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // While quitting, cleanup empties the queue itself after the connections are cancelled and the
    // thread, if there is one, is joined.
    if (mQuitting)
        return;
    mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(),
                                [connection](const auto& queued) { return queued.get() == connection; }),
                 mQueue.end());
}

void TesselNetworkImpl::setup()
{
    if (!mDetecting && mStatus == TESSEL_NETWORK_UNKNOWN)
        initialDetect();
}

void TesselNetworkImpl::suspend()
{
    std::deque<std::shared_ptr<TesselNetworkConnection>> queue;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        if (!mThread.joinable())
            return;
        // The copy keeps the connections alive and lets them be suspended without holding mLock.
        queue = mQueue;
    }
    for (const auto& connection : queue)
        connection->suspend();
}

void TesselNetworkImpl::cleanup()
{
    std::deque<std::shared_ptr<TesselNetworkConnection>> queue;
    bool threaded = false;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Set before the connections are cancelled, so their endings start no new probe and
        // sendRequest queues nothing more.
        mQuitting = true;
        stopPing();
        mReachability->stopNotifier();
        if (mReachabilityToken)
            NotificationCenter::Default().RemoveObserver(mReachabilityToken);
        mReachabilityToken = 0;
        mDetecting = false;
        queue = mQueue;
        threaded = mThread.joinable();
        if (!threaded)
            mQueue.clear();
    }
    // Cancelled outside the lock: a connection ending on the network thread takes its own lock
    // before the component's. Queued connections that never ran end too.
    for (const auto& connection : queue)
        connection->cancel();
    if (!threaded)
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Written directly rather than through setStatus, so the reset is not announced.
        mStatus = TESSEL_NETWORK_UNKNOWN;
        mProvisional = false;
        mQuitting = false;
        return;
    }
    {
        // mLock must not be held during these waits, or the thread could neither publish its loop
        // nor report its end. The mThreadEnded half of the first test covers a thread that has
        // already finished, whose loop pointer is null again.
        std::unique_lock<std::mutex> exit(mExitLock);
        // A thread that has not published its loop yet is waited for, then stopped.
        mExitCondition.wait(exit, [this] { return mRunLoop != nullptr || mThreadEnded; });
        if (mRunLoop)
            mRunLoop->Stop();
        mExitCondition.wait(exit, [this] { return mThreadEnded; });
    }
    mThread.join();
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mQueue.clear();
    mStatus = TESSEL_NETWORK_UNKNOWN;
    mProvisional = false;
    mQuitting = false;
}

} // namespace Vask
