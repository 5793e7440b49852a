#pragma once

#include "services/Base/TesselLogSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Vask
{

// The reachability of a network target, read from the platform's reachability answer
// (PlatformEnvironment::Reachability, which the host or a test sets). While the notifier runs, a
// change of that answer is announced by posting TESSEL_NOTIFICATION_NETWORK_REACHABILITY_CHANGE
// with this object as sender, on the thread that changed it.
class TesselNetworkReachability : public TesselLogSource,
                                  public std::enable_shared_from_this<TesselNetworkReachability>
{
  public:
    static constexpr const char* kChangeNotification = "com.qv.tessel.notification.networkReachbilityChanged";

    static std::shared_ptr<TesselNetworkReachability> reachabilityForInternetConnection();

    std::string getLogSourceTitle() const override { return "Network"; }

    // Reads the flags: status 2 reachable, 0 not (this port has no cellular link to bring up).
    void check();
    int status() const { return mStatus; }
    ~TesselNetworkReachability() override;
    void startNotifier();
    void stopNotifier();
    bool isNotifying() const { return mObserver.load() != 0; }

  private:
    int mStatus = 0;
    std::atomic<uint64_t> mObserver{0};
};

} // namespace Vask
