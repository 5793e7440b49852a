/*
 * Holds the data of one back-end call and prepares the HTTP request beneath it. The constructor
 * fixes the method, time-out and standard headers from the components registered at that moment;
 * URL and body are not set here but by the connection when the call starts. The string and
 * dictionary fields are copied in and out under mLock, so a setter on one thread cannot disturb a
 * reader on another.
 */
#include "services/Base/TesselOmbrantRequest.h"

#include "services/Base/TesselConstants.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantIdManager.h"
#include "services/Base/TesselOmbrantNetwork.h"

#include <atomic>

namespace Vask
{

namespace
{

// Shared by all requests and atomic, so the setting can change while other threads build requests.
std::atomic<double> gDefaultTimeout{TesselHttpRequest::kDefaultTimeout};

} // namespace

void TesselOmbrantRequest::setDefaultTimeout(double seconds)
{
    // A value of 12.5 is kept as it is, while 0 or -5 stores the built-in default.
    gDefaultTimeout.store(seconds > 0 ? seconds : TesselHttpRequest::kDefaultTimeout);
}

double TesselOmbrantRequest::defaultTimeout()
{
    return gDefaultTimeout.load();
}

TesselOmbrantRequest::TesselOmbrantRequest(const std::string& api, int method, PrepareCallback prepare)
    : mHttpRequest(std::make_shared<TesselHttpRequest>()), mApi(api), mPrepare(std::move(prepare))
{
    mHttpRequest->setMethod(method);
    // The time-out is read once here; a later setDefaultTimeout leaves existing requests as they
    // are.
    mHttpRequest->setTimeout(defaultTimeout());
    std::map<std::string, std::string> headers = {{"Content-Type", "application/json"},
                                                  {"SDK-VERSION", TESSEL_RELEASE_VERSION},
                                                  {"SDK-TYPE", TESSEL_ID}};
    // The session id is copied, not looked up when sending. Without a network component, or before
    // its set-up, the request is still built but lacks the header, and an error is logged.
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    std::string session = network ? network->sessionId() : std::string();
    if (!session.empty())
        headers["QVM-SESSION"] = session;
    else
        TesselLog::getComponent().writeSource(TESSEL_LOG_ERROR, this, "Ombrant Network session ID is nil");
    // User id and sell id are optional: a missing component, a missing value or an empty string
    // just leaves the header out, with no log entry.
    if (TesselOmbrantIdManager* ids = TesselOmbrantIdManager::getComponent())
        if (std::optional<std::string> id = ids->getOmbrantId(); id && !id->empty())
            headers["QVM-USER-ID"] = *id;
    if (TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent())
        if (std::optional<std::string> sell = environment->getSellId(); sell && !sell->empty())
            headers["QV-SELL-ID"] = *sell;
    mHttpRequest->setHeaders(std::move(headers));
}

std::shared_ptr<TesselOmbrantRequest> TesselOmbrantRequest::initWithAPI(const std::string& api, int method,
                                                                        PrepareCallback prepare)
{
    return std::make_shared<TesselOmbrantRequest>(api, method, std::move(prepare));
}

std::string TesselOmbrantRequest::baseUrl() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mBaseUrl;
}

void TesselOmbrantRequest::setBaseUrl(const std::string& url)
{
    std::lock_guard<std::mutex> guard(mLock);
    mBaseUrl = url;
}

// The path has no setter and keeps its value from construction.
std::string TesselOmbrantRequest::api() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mApi;
}

TesselValue::Dictionary TesselOmbrantRequest::urlParameters() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mUrlParameters;
}

// Replaces the whole set instead of merging, so a prepare callback that wants to add one parameter
// has to start from a copy of urlParameters.
void TesselOmbrantRequest::setUrlParameters(TesselValue::Dictionary parameters)
{
    std::lock_guard<std::mutex> guard(mLock);
    mUrlParameters = std::move(parameters);
}

TesselValue::Dictionary TesselOmbrantRequest::jsonData() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mJsonData;
}

void TesselOmbrantRequest::setJsonData(TesselValue::Dictionary data)
{
    std::lock_guard<std::mutex> guard(mLock);
    mJsonData = std::move(data);
}

// The method is kept only in the HTTP request. mLock is not needed to reach it, since the pointer
// is set at construction and not reassigned.
int TesselOmbrantRequest::method() const
{
    return mHttpRequest->method();
}

} // namespace Vask
