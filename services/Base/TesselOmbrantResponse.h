#pragma once

#include "services/Base/TesselError.h"
#include "services/Base/TesselValue.h"

#include <memory>
#include <optional>

namespace Vask
{

class TesselHttpResponse;

// The answer to a back-end call: the HTTP response, the reply's JSON object and the error.
class TesselOmbrantResponse
{
  public:
    virtual ~TesselOmbrantResponse() = default;
    // The HTTP response; null before the request was sent.
    virtual std::shared_ptr<const TesselHttpResponse> httpResponse() const = 0;
    virtual bool isCompleted() const = 0;
    // Its own error (unparseable reply, negative "resultCode"), else the HTTP response's.
    virtual TesselErrorPtr error() const = 0;
    // The reply's JSON object; none when it was not one or the exchange failed.
    virtual std::optional<TesselValue::Dictionary> jsonData() const = 0;
};

} // namespace Vask
