/*
 * Turns the platform's reachability flags into a status of 0 or 2 and relays their changes as
 * notifications.
 */
#include "services/Base/TesselNetworkReachability.h"

#include "platform/PlatformEnvironment.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

std::shared_ptr<TesselNetworkReachability> TesselNetworkReachability::reachabilityForInternetConnection()
{
    return std::make_shared<TesselNetworkReachability>();
}

TesselNetworkReachability::~TesselNetworkReachability()
{
    stopNotifier();
}

void TesselNetworkReachability::startNotifier()
{
    if (mObserver.load() != 0)
        return;
    // Held weakly, so the platform's observer does not keep this object alive; a change arriving
    // after its release posts nothing.
    std::weak_ptr<TesselNetworkReachability> weak = weak_from_this();
    const uint64_t id = PlatformEnvironment::AddReachabilityObserver(
        [weak]
        {
            if (std::shared_ptr<TesselNetworkReachability> self = weak.lock())
                NotificationCenter::Default().Post(kChangeNotification, self.get());
        });
    // Two threads may both get this far. If one stores id 7, the other, holding 8, finds the field
    // nonzero and removes its own observer 8.
    uint64_t none = 0;
    if (!mObserver.compare_exchange_strong(none, id))
        PlatformEnvironment::RemoveReachabilityObserver(id);
}

void TesselNetworkReachability::stopNotifier()
{
    // The exchange hands the id to one caller only, so repeated stops remove it once.
    if (const uint64_t id = mObserver.exchange(0); id != 0)
        PlatformEnvironment::RemoveReachabilityObserver(id);
}

void TesselNetworkReachability::check()
{
    // Cleared first, so a failed read leaves 0.
    mStatus = 0;
    std::optional<PlatformEnvironment::ReachabilityFlags> flags = PlatformEnvironment::Reachability();
    TesselLog& log = TesselLog::getComponent();
    if (!flags)
    {
        log.writeSource(TESSEL_LOG_ERROR, this, "Get reachability flag failed");
        return;
    }
    log.writeSource(TESSEL_LOG_INFO, this, "Reachability Flag Status: %c%c %c%c%c%c%c%c%c %s\n", '-',
                    flags->reachable ? 'R' : '-', flags->transient ? 't' : '-',
                    flags->connectionRequired ? 'c' : '-', '-', '-', '-', '-', '-', "internet");
    // A route that still needs a connection brought up counts as unreachable.
    if (flags->reachable && !flags->connectionRequired)
        mStatus = 2;
}

} // namespace Vask
