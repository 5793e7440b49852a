#include "services/Base/TesselNetworkReachability.h"

#include "platform/PlatformEnvironment.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

std::shared_ptr<TesselNetworkReachability> TesselNetworkReachability::reachabilityForInternetConnection()
{
    return std::make_shared<TesselNetworkReachability>();
}

void TesselNetworkReachability::check()
{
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
    if (flags->reachable && !flags->connectionRequired)
        mStatus = 2;
}

} // namespace Vask
