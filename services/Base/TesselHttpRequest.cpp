/*
 * Keeps a request's method as text and maps it to and from the TesselHttpMethod numbers. Setting
 * goes through methodName(), which gives an empty string for numbers outside the range; reading
 * searches a second table for the text, so both tables must know the same names.
 */
#include "services/Base/TesselHttpRequest.h"

#include "services/Base/TesselLog.h"

namespace Vask
{

TesselHttpRequest::TesselHttpRequest() = default;

TesselHttpRequest::TesselHttpRequest(const std::optional<std::string>& url) : mUrl(url) {}

std::shared_ptr<TesselHttpRequest> TesselHttpRequest::requestWithURL(const std::optional<std::string>& url)
{
    return std::make_shared<TesselHttpRequest>(url);
}

std::string TesselHttpRequest::methodName(int method)
{
    // Indexed by the enum value, so the order must follow TesselHttpMethod: 2 gives "POST".
    static const char* kNames[] = {"GET", "HEAD", "POST", "PUT", "DELETE"};
    return method >= 0 && method <= 4 ? kNames[method] : std::string();
}

TesselHttpMethod TesselHttpRequest::method() const
{
    static const std::pair<const char*, TesselHttpMethod> kOrder[] = {{"GET", TESSEL_HTTP_GET},
                                                                      {"POST", TESSEL_HTTP_POST},
                                                                      {"PUT", TESSEL_HTTP_PUT},
                                                                      {"HEAD", TESSEL_HTTP_HEAD},
                                                                      {"DELETE", TESSEL_HTTP_DELETE}};
    for (const auto& [text, method] : kOrder)
        if (mMethodText == text)
            return method;
    // A text that matches no entry is logged and reported as GET, while the stored text stays as
    // it is.
    TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this, "Unknown HTTP method %@", mMethodText);
    return TESSEL_HTTP_GET;
}

void TesselHttpRequest::setMethod(int method)
{
    std::string text = methodName(method);
    if (text.empty())
    {
        // An unknown number such as 5 leaves the earlier method in place.
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this, "Unknown HTTPMethod enum %d", method);
        return;
    }
    mMethodText = text;
}

void TesselHttpRequest::setTimeout(double seconds)
{
    // One value feeds both timeouts, so a call overwrites whatever either held before.
    mTimeout = seconds;
    mSystemTimeout = seconds;
}

} // namespace Vask
