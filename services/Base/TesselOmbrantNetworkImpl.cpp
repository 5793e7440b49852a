/*
 * Decides when a back-end call may start. The GET and POST helpers build a request and start it at
 * once, while sendRequest holds its connection in mPending until the environment's finished
 * notification starts it or ends it with an error. mLock guards the queue, the session id, the
 * observer token and the finished count; connections are started or failed outside it, because
 * their callbacks may call back into this class. setup has to run before requests are built, since
 * each request copies the session id into its headers when constructed.
 */
#include "services/Base/TesselOmbrantNetworkImpl.h"

#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselHttpMethod.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantNetworkConnection.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselResultInfo.h"
#include "services/Base/TesselUtility.h"

#include <algorithm>
#include <cctype>

namespace Vask
{

// The observer lambda holds a raw this, so it has to be removed before the object goes away.
TesselOmbrantNetworkImpl::~TesselOmbrantNetworkImpl()
{
    stopObserving();
}

std::string TesselOmbrantNetworkImpl::newSessionId()
{
    std::string id = TesselUtility::createUUIDString();
    // A dashed UUID has 36 characters in groups of 8-4-4-4-12; without its 4 dashes 32 are left.
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return id;
}

std::string TesselOmbrantNetworkImpl::sessionId() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mSessionId;
}

size_t TesselOmbrantNetworkImpl::pendingCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mPending.size();
}

void TesselOmbrantNetworkImpl::setup()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mPending.clear();
    mSessionId = newSessionId();
}

// Observing is needed only while the data is missing; sendRequest calls observe itself if the need
// comes up later.
void TesselOmbrantNetworkImpl::restore()
{
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    if (environment && environment->isDataAvailable())
        return;
    observe();
}

void TesselOmbrantNetworkImpl::observe()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // A non-zero token means the observer is registered. A second registration would count one
    // notification twice and leave a token that nobody removes.
    if (mObserver)
        return;
    mObserver = NotificationCenter::Default().AddObserver(
        TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, nullptr,
        [this](const Notification& notification) { onEnvironmentNotification(notification); });
}

// Only requests built from now on carry the new id; those already built, held ones included, keep
// the old one in their headers.
void TesselOmbrantNetworkImpl::resume()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mSessionId = newSessionId();
}

void TesselOmbrantNetworkImpl::stopObserving()
{
    uint64_t token = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Swapping in zero under the lock gives the token to one caller only, so cleanup followed
        // by the destructor removes the observer once. The removal itself runs without the lock.
        std::swap(token, mObserver);
    }
    if (token)
        NotificationCenter::Default().RemoveObserver(token);
}

// Observing stops first, then the queue is swapped out under the lock, so a held connection is
// taken either here or by a notification, not by both.
void TesselOmbrantNetworkImpl::cleanup()
{
    stopObserving();
    std::vector<std::shared_ptr<TesselOmbrantNetworkConnection>> pending;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        pending.swap(mPending);
    }
    for (const auto& connection : pending)
        connection->errorPriorToSend(
            TesselError::errorWithErrorCode(1005, "OmbrantRequest dropped at cleanup"));
}

void TesselOmbrantNetworkImpl::onEnvironmentNotification(const Notification& notification)
{
    // The pointer form of any_cast gives null instead of throwing when userInfo is empty or of
    // another type. Such a notification counts as success and is stored as a default result.
    const auto* info = std::any_cast<TesselResultInfo>(&notification.userInfo);
    bool succeeded = !info || info->succeeded();
    TesselErrorPtr error = info ? info->error : nullptr;
    std::vector<std::shared_ptr<TesselOmbrantNetworkConnection>> pending;
    {
        // Emptying the queue and raising the count must share one hold of the lock: sendRequest
        // compares the count and appends under the same lock, so its connection is either in this
        // batch or sees the new count.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        pending.swap(mPending);
        ++mFinishedCount;
        mLastFinished = info ? *info : TesselResultInfo();
    }
    for (const auto& connection : pending)
    {
        if (succeeded)
            connection->start();
        else
            connection->errorPriorToSend(error);
    }
}

// If validation refuses the request, the completion callback has already run by the time the
// connection is returned.
TesselOmbrantConnectionPtr
TesselOmbrantNetworkImpl::sendGetRequestWithBaseUrl(const std::string& baseUrl, const std::string& api,
                                                    const TesselValue::Dictionary& urlParameters,
                                                    Callback completion)
{
    auto request = TesselOmbrantRequest::initWithAPI(api, TESSEL_HTTP_GET);
    request->setBaseUrl(baseUrl);
    request->setUrlParameters(urlParameters);
    auto connection = std::make_shared<TesselOmbrantNetworkConnection>(request, std::move(completion));
    connection->start();
    return connection;
}

TesselOmbrantConnectionPtr TesselOmbrantNetworkImpl::sendPostRequestWithBaseUrl(
    const std::string& baseUrl, const std::string& api, const std::map<std::string, std::string>& headers,
    const TesselValue::Dictionary& urlParameters, const TesselValue::Dictionary& jsonData,
    Callback completion)
{
    auto request = TesselOmbrantRequest::initWithAPI(api, TESSEL_HTTP_POST);
    request->setBaseUrl(baseUrl);
    request->setUrlParameters(urlParameters);
    request->setJsonData(jsonData);
    // Merging starts from the headers the request got at construction, so the session and content
    // type survive unless the caller names them. Names are compared exactly: "content-type"
    // becomes a second entry beside "Content-Type".
    std::map<std::string, std::string> merged = request->httpRequest()->headers();
    for (const auto& [name, value] : headers)
        merged[name] = value;
    request->httpRequest()->setHeaders(std::move(merged));
    auto connection = std::make_shared<TesselOmbrantNetworkConnection>(request, std::move(completion));
    connection->start();
    return connection;
}

// Starts the call, queues it or fails it. The caller gets no handle, so the completion callback is
// its only way to learn the outcome.
void TesselOmbrantNetworkImpl::sendRequest(std::shared_ptr<TesselOmbrantRequest> request, Callback completion)
{
    auto connection =
        std::make_shared<TesselOmbrantNetworkConnection>(std::move(request), std::move(completion));
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    // A missing environment counts as ready, because no notification would ever release a held
    // call.
    if (!environment || environment->isDataAvailable())
    {
        connection->start();
        return;
    }
    // The observer and the count must both be in place before an update is requested, or an update
    // that ends at once would go unnoticed.
    observe();
    uint64_t seen = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        seen = mFinishedCount;
    }
    if (!environment->isUpdateInProgress())
    {
        // A refused update ends this call with the refusal's error instead of queueing it, as no
        // finished notification can be expected from it.
        if (TesselErrorPtr refused = environment->checkAndInitiateOmbrantEnvironmentUpdate())
        {
            connection->errorPriorToSend(refused);
            return;
        }
    }
    TesselResultInfo finished;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // If seen was 4 and the count is still 4, the connection waits in the queue. If it is now
        // 5, that notification has already emptied the queue, and appending would leave this call
        // waiting for a later one.
        if (mFinishedCount == seen)
        {
            mPending.push_back(connection);
            return;
        }
        // The update ended while this call started it: its result applies at once.
        finished = mLastFinished;
    }
    if (finished.succeeded())
        connection->start();
    else
        connection->errorPriorToSend(finished.error);
}

} // namespace Vask
