#pragma once

#include <functional>
#include <memory>

namespace Vask
{

class TesselHttpRequest;
class TesselHttpResponse;

// What a sender holds of a running request.
class TesselNetworkConnectionHandle
{
  public:
    using Callback = std::function<void(TesselNetworkConnectionHandle&)>;

    virtual ~TesselNetworkConnectionHandle() = default;
    // Blocks until the request has ended (not on the network thread).
    virtual void wait() = 0;
    // Ends the request with error 1005.
    virtual void cancel() = 0;
    virtual std::shared_ptr<TesselHttpRequest> request() const = 0;
    virtual const TesselHttpResponse& response() const = 0;
    virtual void setHeaderCallback(Callback callback) = 0;
    virtual void setProgressCallback(Callback callback) = 0;
    virtual void setCompletionCallback(Callback callback) = 0;
};

using TesselConnectionPtr = std::shared_ptr<TesselNetworkConnectionHandle>;

} // namespace Vask
