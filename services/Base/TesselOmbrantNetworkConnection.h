#pragma once

#include "services/Base/TesselError.h"
#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselNetworkConnectionHandle.h"
#include "services/Base/TesselOmbrantNetworkConnectionHandle.h"
#include "services/Base/TesselOmbrantResponseImpl.h"

#include <mutex>

namespace Vask
{

// One back-end call: it completes the URL with the standard parameters, sends the HTTP request
// through the network component and parses the reply. It ends exactly once, through the
// network's completion or errorPriorToSend.
class TesselOmbrantNetworkConnection : public TesselOmbrantNetworkConnectionHandle,
                                       public TesselLogSource,
                                       public std::enable_shared_from_this<TesselOmbrantNetworkConnection>
{
  public:
    TesselOmbrantNetworkConnection(std::shared_ptr<TesselOmbrantRequest> request, Callback completion);

    std::string getLogSourceTitle() const override { return "OmbrantNetwork"; }

    // Validates and sends the request; a refusal ends it with errorPriorToSend.
    void start();
    // Ends the call without sending: a stand-alone completed HTTP response with the error.
    void errorPriorToSend(TesselErrorPtr error);

    void wait() override;
    void cancel() override;
    std::shared_ptr<TesselOmbrantRequest> request() const override { return mRequest; }
    const TesselOmbrantResponse& response() const override { return mResponse; }
    void setHeaderCallback(Callback callback) override;
    void setProgressCallback(Callback callback) override;
    void setCompletionCallback(Callback callback) override;

    // Asks the prepare callback, then sets the HTTP request's URL (with the standard
    // parameters under the request's own) and body; the error when it cannot be sent.
    static TesselErrorPtr validateRequest(TesselOmbrantRequest& request);

  private:
    void bridgeCallbacks();
    void onNetworkCompletion(TesselNetworkConnectionHandle& handle);

    std::shared_ptr<TesselOmbrantRequest> mRequest;
    TesselOmbrantResponseImpl mResponse;
    mutable std::recursive_mutex mLock;
    TesselConnectionPtr mNetworkHandle;
    Callback mHeaderCallback;
    Callback mProgressCallback;
    Callback mCompletionCallback;
};

} // namespace Vask
