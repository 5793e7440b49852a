/*
 * Answers from the stored response head: before one is set, the URL and a looked-up header are
 * none and the header map is empty.
 */
#include "services/Base/TesselHttpResponseImpl.h"

#include <strings.h>

namespace Vask
{

std::optional<std::string> TesselHttpResponseImpl::url() const
{
    if (!mHead)
        return std::nullopt;
    return mHead->url;
}

std::map<std::string, std::string> TesselHttpResponseImpl::headers() const
{
    return mHead ? mHead->headers : std::map<std::string, std::string>();
}

std::optional<std::string> TesselHttpResponseImpl::header(const std::string& name) const
{
    if (!mHead)
        return std::nullopt;
    // Names differing only in case are separate map entries; the first in key order wins.
    for (const auto& [key, value] : mHead->headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return std::nullopt;
}

} // namespace Vask
