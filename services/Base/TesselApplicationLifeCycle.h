#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselValue.h"

#include <string>

namespace Vask
{

class TesselApplicationLifecycleObserver;

// The application life-cycle component ("com.qv.tessel.applicationlifecycle").
class TesselApplicationLifeCycle : public TesselComponent
{
  public:
    // The core's life-cycle component, without the core's active check; null without a core.
    static TesselApplicationLifeCycle* getComponent();

    virtual void registerApplicationLifecycleObserver(TesselApplicationLifecycleObserver* observer) = 0;
    // Removes every occurrence of the observer.
    virtual void unregisterApplicationLifecycleObserver(TesselApplicationLifecycleObserver* observer) = 0;
    // For an application delegate that forwards URL opens and remote notifications.
    virtual bool notifyApplicationOpenedByUrl(const std::string& url, const std::string& sourceApplication,
                                              const TesselValue& annotation) = 0;
    virtual void notifyPushNotificationReceived(const TesselValue& userInfo) = 0;
};

} // namespace Vask
