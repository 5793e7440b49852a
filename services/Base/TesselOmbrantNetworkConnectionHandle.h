#pragma once

#include <functional>
#include <memory>

namespace Vask
{

class TesselOmbrantRequest;
class TesselOmbrantResponse;

// What a caller holds of a back-end call.
class TesselOmbrantNetworkConnectionHandle
{
  public:
    using Callback = std::function<void(TesselOmbrantNetworkConnectionHandle&)>;

    virtual ~TesselOmbrantNetworkConnectionHandle() = default;
    // Blocks until the HTTP exchange has ended; returns at once when nothing was sent.
    virtual void wait() = 0;
    // Cancels the HTTP exchange; does nothing when nothing was sent.
    virtual void cancel() = 0;
    virtual std::shared_ptr<TesselOmbrantRequest> request() const = 0;
    virtual const TesselOmbrantResponse& response() const = 0;
    virtual void setHeaderCallback(Callback callback) = 0;
    virtual void setProgressCallback(Callback callback) = 0;
    virtual void setCompletionCallback(Callback callback) = 0;
};

using TesselOmbrantConnectionPtr = std::shared_ptr<TesselOmbrantNetworkConnectionHandle>;

} // namespace Vask
