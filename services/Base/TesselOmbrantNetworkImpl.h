#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselOmbrantNetwork.h"
#include "services/Base/TesselResultInfo.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Vask
{

class TesselOmbrantNetworkConnection;
struct Notification;

// The back-end request layer: it starts calls at once, or holds them until the back-end
// environment has its data, and keeps the back-end session id (new at set-up and at each
// resume).
class TesselOmbrantNetworkImpl : public TesselOmbrantNetwork, public TesselLogSource
{
  public:
    ~TesselOmbrantNetworkImpl() override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "OmbrantNetwork"; }
    void setup() override;
    void restore() override;
    void resume() override;
    // Stops observing; held calls end with error 1005.
    void cleanup() override;

    TesselOmbrantConnectionPtr sendGetRequestWithBaseUrl(const std::string& baseUrl, const std::string& api,
                                                         const TesselValue::Dictionary& urlParameters,
                                                         Callback completion) override;
    using TesselOmbrantNetwork::sendPostRequestWithBaseUrl;
    TesselOmbrantConnectionPtr sendPostRequestWithBaseUrl(const std::string& baseUrl, const std::string& api,
                                                          const std::map<std::string, std::string>& headers,
                                                          const TesselValue::Dictionary& urlParameters,
                                                          const TesselValue::Dictionary& jsonData,
                                                          Callback completion) override;
    void sendRequest(std::shared_ptr<TesselOmbrantRequest> request, Callback completion) override;
    std::string sessionId() const override;

    size_t pendingCount() const;
    // Tests: stops observing the environment; held calls stay unanswered.
    void retire() { stopObserving(); }
    // A new random session id: 32 lower-case hexadecimal digits.
    static std::string newSessionId();

  private:
    void onEnvironmentNotification(const Notification& notification);
    // Observes the environment's finished notification (once).
    void observe();
    void stopObserving();

    mutable std::recursive_mutex mLock;
    std::vector<std::shared_ptr<TesselOmbrantNetworkConnection>> mPending;
    std::string mSessionId;
    uint64_t mObserver = 0;
    uint64_t mFinishedCount = 0;    // finished notifications seen
    TesselResultInfo mLastFinished; // the last one's result
};

} // namespace Vask
