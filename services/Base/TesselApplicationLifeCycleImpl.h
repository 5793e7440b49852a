#pragma once

#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselApplicationLifeCycle.h"
#include "services/Base/TesselLogSource.h"

#include <vector>

namespace Vask
{

class TesselBaseCore;

// Observes the platform's life-cycle notifications from its creation and turns them into calls
// on the core and on the registered observers: launch and foreground reach the observers after
// the components are up, background and termination before they go down.
class TesselApplicationLifeCycleImpl : public TesselApplicationLifeCycle, public TesselLogSource
{
  public:
    explicit TesselApplicationLifeCycleImpl(TesselBaseCore* core);
    ~TesselApplicationLifeCycleImpl() override;

    std::string getComponentId() const override { return "com.qv.tessel.applicationlifecycle"; }
    std::string getLogSourceTitle() const override { return "AppLifecycle"; }
    void setup() override;
    void teardown() override;

    void registerApplicationLifecycleObserver(TesselApplicationLifecycleObserver* observer) override;
    void unregisterApplicationLifecycleObserver(TesselApplicationLifecycleObserver* observer) override;
    bool notifyApplicationOpenedByUrl(const std::string& url, const std::string& sourceApplication,
                                      const TesselValue& annotation) override;
    void notifyPushNotificationReceived(const TesselValue& userInfo) override;

    void notifyApplicationLaunch(const TesselValue* options);
    void notifyApplicationTerminate();
    void notifyApplicationForeground();
    void notifyApplicationBackground();
    void notifyApplicationActive();
    void notifyApplicationInactive();

    // Starts (true) or stops (false) observing the platform notifications when the flag changes.
    void useOSNotification(bool use);
    void setUseOSNotification(bool use) { mUseOSNotification = use; }
    bool useOSNotification() const { return mUseOSNotification; }

    size_t observerCount() const { return mObservers.size(); }

  private:
    void startObserving();
    void stopObserving();
    template <class F> void forEachObserver(F call);

    TesselBaseCore* mCore;
    std::vector<TesselApplicationLifecycleObserver*> mObservers;
    std::vector<NotificationCenter::Token> mTokens;
    bool mUseOSNotification = true;
    bool mApplicationActive = false;
};

} // namespace Vask
