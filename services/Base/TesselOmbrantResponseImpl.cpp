/*
 * Combines the HTTP response with what its body says. The connection links the HTTP response first
 * and calls parseData when the exchange has ended; parseData then fills the JSON data and this
 * object's own error. Every field is guarded by mLock, which is not recursive, so a method holding
 * it must not call another one that locks.
 */
#include "services/Base/TesselOmbrantResponseImpl.h"

#include "services/Base/TesselHttpResponse.h"
#include "services/Base/TesselUtility.h"

namespace Vask
{

std::shared_ptr<const TesselHttpResponse> TesselOmbrantResponseImpl::httpResponse() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mHttpResponse;
}

void TesselOmbrantResponseImpl::setHttpResponse(std::shared_ptr<const TesselHttpResponse> response)
{
    std::lock_guard<std::mutex> guard(mLock);
    mHttpResponse = std::move(response);
}

bool TesselOmbrantResponseImpl::isCompleted() const
{
    // Goes through httpResponse, which takes the lock itself; locking here as well would deadlock.
    std::shared_ptr<const TesselHttpResponse> response = httpResponse();
    return response && response->isCompleted();
}

// An error found in the reply hides the HTTP response's, which is read afresh on each call and not
// copied.
TesselErrorPtr TesselOmbrantResponseImpl::error() const
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mError)
        return mError;
    return mHttpResponse ? mHttpResponse->error() : nullptr;
}

void TesselOmbrantResponseImpl::setError(TesselErrorPtr error)
{
    std::lock_guard<std::mutex> guard(mLock);
    mError = std::move(error);
}

std::optional<TesselValue::Dictionary> TesselOmbrantResponseImpl::jsonData() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mJsonData;
}

void TesselOmbrantResponseImpl::setJsonData(std::optional<TesselValue::Dictionary> data)
{
    std::lock_guard<std::mutex> guard(mLock);
    mJsonData = std::move(data);
}

// Old results are cleared first, so a second run leaves nothing stale. With no HTTP response, or a
// failed one, both fields stay empty and error falls back to the HTTP response's.
void TesselOmbrantResponseImpl::parseData()
{
    std::lock_guard<std::mutex> guard(mLock);
    mJsonData.reset();
    mError.reset();
    if (!mHttpResponse || mHttpResponse->error())
        return;
    const std::vector<uint8_t>& bytes = mHttpResponse->data();
    std::string text(bytes.begin(), bytes.end());
    std::optional<TesselValue> parsed = TesselUtility::convertJSONStringToObject(text);
    // Valid JSON is not enough: a reply of [1, 2] parses but is no dictionary, so it ends in error
    // 1006 too.
    if (!parsed || !parsed->dictionary())
    {
        mError = TesselError::errorWithErrorCode(1006, "Unparseable ombrant json response %@", text);
        return;
    }
    // The data is stored before the result code is checked, so a reply refused by the server has
    // both jsonData and an error.
    mJsonData = *parsed->dictionary();
    const TesselValue* resultCode = parsed->find("resultCode");
    // A missing resultCode counts as 0, which is success. With resultCode 5 there is no error
    // either; with -3 and message "expired" the error has code -3 and the reason "expired".
    int code = resultCode ? resultCode->intValue() : 0;
    if (code < 0)
    {
        const TesselValue* message = parsed->find("message");
        std::optional<std::string> reason;
        // A missing or null message leaves the reason unset instead of giving it the text of a
        // null value.
        if (message && !message->isNull())
            reason = message->description();
        mError = std::make_shared<TesselError>(nullptr, kServerErrorDomain, code, reason);
    }
}

} // namespace Vask
