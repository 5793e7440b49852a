#pragma once

#include "services/Base/TesselError.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// The answer to a TesselHttpRequest, as far as it came.
class TesselHttpResponse
{
  public:
    virtual ~TesselHttpResponse() = default;
    virtual bool isCompleted() const = 0;
    virtual std::optional<std::string> url() const = 0;
    virtual int statusCode() const = 0;
    virtual std::map<std::string, std::string> headers() const = 0;
    // -1 when the server announced no length (0 before the head arrives).
    virtual int64_t expectedContentLength() const = 0;
    virtual int64_t downloadedContentLength() const = 0;
    // Seconds since 1970, when known.
    virtual std::optional<double> lastModified() const = 0;
    virtual const std::vector<uint8_t>& data() const = 0;
    virtual TesselErrorPtr error() const = 0;
};

} // namespace Vask
