/*
 * Carries one back-end call from validation to its completion callback. start runs
 * validateRequest, hands the HTTP request to the network component and keeps the handle it gets
 * back; onNetworkCompletion then parses the reply and tells the caller, while a refusal goes
 * through errorPriorToSend instead. The handle, the response link and the three callbacks are
 * shared between the caller's thread and the completing one, so they are touched under mLock, but
 * caller callbacks run after it is released. The connection must be owned by a shared_ptr before
 * start, because start calls shared_from_this.
 */
#include "services/Base/TesselOmbrantNetworkConnection.h"

#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselHttpResponseImpl.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselNetworkConnection.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselUtility.h"

namespace Vask
{

TesselOmbrantNetworkConnection::TesselOmbrantNetworkConnection(std::shared_ptr<TesselOmbrantRequest> request,
                                                               Callback completion)
    : mRequest(std::move(request)), mCompletionCallback(std::move(completion))
{
}

TesselErrorPtr TesselOmbrantNetworkConnection::validateRequest(TesselOmbrantRequest& request)
{
    // The prepare callback runs before any field is read, so changes it makes to the base URL,
    // parameters or JSON data still reach the request that is sent. The URL and body it sets
    // directly on the HTTP request are overwritten below.
    if (request.prepareRequestCallback() && !request.prepareRequestCallback()(request))
        return TesselError::errorWithErrorCode(1005, "OmbrantRequest get cancelled in preparing");
    std::string base = request.baseUrl();
    std::string api = request.api();
    if (base.empty() || api.empty())
        return TesselError::errorWithErrorCode(
            300, "Invalid ombrant request parameter (%@, %@) to build http request url", base, api);

    TesselValue::Dictionary parameters;
    if (TesselApplicationEnvironment* application = TesselApplicationEnvironment::getComponent())
    {
        // The language depends on the version: without an application version neither appVer nor
        // appLang is added.
        if (std::optional<std::string> version = application->getApplicationVersion())
        {
            parameters["appVer"] = *version;
            std::string language = application->getApplicationLanguageCode();
            if (!language.empty())
                parameters["appLang"] = language;
        }
    }
    if (TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent())
        if (std::optional<std::string> hardware = environment->getQVHardwareId();
            hardware && !hardware->empty())
            parameters["hwId"] = *hardware;
    // The request's own parameters go in last, so they replace standard ones of the same name:
    // with appLang "en" from the application and "de" from the request, "de" is sent.
    for (const auto& [name, value] : request.urlParameters())
        parameters[name] = value;

    std::shared_ptr<TesselHttpRequest> http = request.httpRequest();
    // Base and path are joined as they stand; a slash needed between them has to be part of one of
    // the two.
    http->setUrl(TesselNetwork::generateURL(base + api, parameters));
    int method = request.method();
    TesselValue::Dictionary body = request.jsonData();
    // Only a POST or PUT with at least one JSON entry gets a body. In the other cases the data is
    // emptied, so nothing set earlier on the HTTP request goes out with it.
    if ((method == TESSEL_HTTP_POST || method == TESSEL_HTTP_PUT) && !body.empty())
    {
        std::optional<std::string> text = TesselUtility::convertObjectToJSONString(TesselValue(body));
        http->setData(text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>());
    }
    else
        http->setData({});
    return nullptr;
}

// Both early exits go through errorPriorToSend, so the completion callback still runs, and it does
// so before start returns.
void TesselOmbrantNetworkConnection::start()
{
    if (TesselErrorPtr error = validateRequest(*mRequest))
    {
        errorPriorToSend(error);
        return;
    }
    TesselNetwork* network = TesselNetwork::getComponent();
    if (!network)
    {
        errorPriorToSend(TesselError::errorWithErrorCode(1002, "No network component"));
        return;
    }
    // The completion lambda holds a strong pointer, so for as long as it is kept the call can
    // finish even if the caller has dropped its own pointer.
    std::shared_ptr<TesselOmbrantNetworkConnection> self = shared_from_this();
    TesselConnectionPtr handle =
        network->sendRequest(mRequest->httpRequest(), [self](TesselNetworkConnectionHandle& done)
                             { self->onNetworkCompletion(done); });
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // The completion may have run before sendRequest returned and stored the handle already; then
    // that handle and its response stay in place.
    if (!mNetworkHandle && handle)
    {
        mNetworkHandle = handle;
        // This shared_ptr points at the response inside the handle but shares ownership of the
        // handle, so the response cannot outlive the object that contains it.
        mResponse.setHttpResponse(std::shared_ptr<const TesselHttpResponse>(handle, &handle->response()));
    }
    // A connection that already ended keeps no callbacks.
    if (!mResponse.isCompleted())
        bridgeCallbacks();
}

// Makes sure a handle is stored, parses the body and detaches the callbacks under one hold of
// mLock, so another thread that takes the lock finds the call either untouched or fully settled.
void TesselOmbrantNetworkConnection::onNetworkCompletion(TesselNetworkConnectionHandle& handle)
{
    Callback completion;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        if (!mNetworkHandle)
        {
            // Refused before the send returned: the handle is taken from the connection itself.
            if (auto* connection = dynamic_cast<TesselNetworkConnection*>(&handle))
            {
                mNetworkHandle = connection->shared_from_this();
                mResponse.setHttpResponse(
                    std::shared_ptr<const TesselHttpResponse>(mNetworkHandle, &mNetworkHandle->response()));
            }
        }
        mResponse.parseData();
        // The connection owns the handle, and the lambda passed in start owns the connection;
        // clearing the callbacks here breaks that ring once the call has ended.
        handle.setHeaderCallback(nullptr);
        handle.setProgressCallback(nullptr);
        handle.setCompletionCallback(nullptr);
        completion = mCompletionCallback;
    }
    // The callback was copied under the lock and runs outside it, so slow caller code does not
    // block other threads that use this connection.
    if (completion)
        completion(*this);
}

// Parsing is skipped here, so the response has no error of its own and reports the one stored in
// the stand-alone HTTP response. mNetworkHandle stays null, which is why wait and cancel then
// return at once.
void TesselOmbrantNetworkConnection::errorPriorToSend(TesselErrorPtr error)
{
    auto response = std::make_shared<TesselHttpResponseImpl>();
    response->setError(std::move(error));
    response->setCompleted(true);
    Callback completion;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        mResponse.setHttpResponse(response);
        completion = mCompletionCallback;
    }
    if (completion)
        completion(*this);
}

// Forwards the handle's header and progress events to the caller's callbacks. Before there is a
// handle it does nothing; start calls it again once one is stored, so callbacks set early are not
// lost.
void TesselOmbrantNetworkConnection::bridgeCallbacks()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mNetworkHandle)
        return;
    // A weak pointer is used because the connection owns the handle: a strong one in the handle's
    // callbacks would keep both alive. Events that arrive after the connection is gone are
    // dropped.
    std::weak_ptr<TesselOmbrantNetworkConnection> weak = weak_from_this();
    auto bridge =
        [weak](Callback TesselOmbrantNetworkConnection::*member) -> TesselNetworkConnectionHandle::Callback
    {
        // The member pointer is read afresh at each event, so a callback replaced in the meantime
        // is the one that runs.
        return [weak, member](TesselNetworkConnectionHandle&)
        {
            std::shared_ptr<TesselOmbrantNetworkConnection> self = weak.lock();
            if (!self)
                return;
            Callback callback;
            {
                std::lock_guard<std::recursive_mutex> guard(self->mLock);
                callback = (*self).*member;
            }
            if (callback)
                callback(*self);
        };
    };
    // An unset callback clears the handle's as well, so passing null to the setter stops the
    // forwarding.
    mNetworkHandle->setHeaderCallback(
        mHeaderCallback ? bridge(&TesselOmbrantNetworkConnection::mHeaderCallback) : nullptr);
    mNetworkHandle->setProgressCallback(
        mProgressCallback ? bridge(&TesselOmbrantNetworkConnection::mProgressCallback) : nullptr);
}

// The handle is copied and the lock released before blocking. Waiting with mLock held would
// deadlock, since onNetworkCompletion needs it on the completing thread.
void TesselOmbrantNetworkConnection::wait()
{
    TesselConnectionPtr handle;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        handle = mNetworkHandle;
    }
    if (handle)
        handle->wait();
}

// As in wait, the lock is released first, so a completion that the cancel causes on another thread
// can take it.
void TesselOmbrantNetworkConnection::cancel()
{
    TesselConnectionPtr handle;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        handle = mNetworkHandle;
    }
    if (handle)
        handle->cancel();
}

// bridgeCallbacks locks mLock again on the same thread, which works only because the mutex is
// recursive.
void TesselOmbrantNetworkConnection::setHeaderCallback(Callback callback)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mHeaderCallback = std::move(callback);
    bridgeCallbacks();
}

void TesselOmbrantNetworkConnection::setProgressCallback(Callback callback)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mProgressCallback = std::move(callback);
    bridgeCallbacks();
}

// No bridging is needed: the ending paths read this member themselves. A callback set after they
// have read it is not called for that ending.
void TesselOmbrantNetworkConnection::setCompletionCallback(Callback callback)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mCompletionCallback = std::move(callback);
}

} // namespace Vask
