#pragma once

#include "services/Base/TesselLogSource.h"

#include <memory>
#include <string>

namespace Vask
{

// The reachability of a network target, read from the platform's reachability answer
// (PlatformEnvironment::Reachability, which the host or a test sets). A change is announced by
// posting TESSEL_NOTIFICATION_NETWORK_REACHABILITY_CHANGE with this object as sender.
class TesselNetworkReachability : public TesselLogSource
{
  public:
    static constexpr const char* kChangeNotification = "com.qv.tessel.notification.networkReachbilityChanged";

    static std::shared_ptr<TesselNetworkReachability> reachabilityForInternetConnection();

    std::string getLogSourceTitle() const override { return "Network"; }

    // Reads the flags: status 2 reachable, 0 not (this port has no cellular link to bring up).
    void check();
    int status() const { return mStatus; }
    void startNotifier() { mNotifying = true; }
    void stopNotifier() { mNotifying = false; }
    bool isNotifying() const { return mNotifying; }

  private:
    int mStatus = 0;
    bool mNotifying = false;
};

} // namespace Vask
