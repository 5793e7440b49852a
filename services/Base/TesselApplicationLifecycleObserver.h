#pragma once

#include "services/Base/TesselValue.h"

#include <string>

namespace Vask
{

// Receives the application's life-cycle events from the life-cycle component. Every operation
// is optional: the defaults do nothing (and decline to handle a URL).
class TesselApplicationLifecycleObserver
{
  public:
    virtual ~TesselApplicationLifecycleObserver() = default;
    // The launch options (a dictionary), or null.
    virtual void onApplicationLaunchWithOptions(const TesselValue* /*options*/) {}
    virtual void onApplicationTerminate() {}
    virtual void onApplicationForeground() {}
    virtual void onApplicationBackground() {}
    virtual void onApplicationActive() {}
    virtual void onApplicationInactive() {}
    virtual void onApplicationOpenedByUrl(const std::string& /*url*/,
                                          const std::string& /*sourceApplication*/,
                                          const TesselValue& /*annotation*/)
    {
    }
    virtual bool handleApplicationOpenedByUrl(const std::string& /*url*/,
                                              const std::string& /*sourceApplication*/,
                                              const TesselValue& /*annotation*/)
    {
        return false;
    }
    virtual void onPushNotificationReceivedWithUserInfo(const TesselValue& /*userInfo*/) {}
};

} // namespace Vask
