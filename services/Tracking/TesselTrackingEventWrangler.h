#pragma once

#include "services/Base/TesselApplicationLifecycleObserver.h"
#include "services/Base/TesselComponent.h"
#include "services/Base/TesselLogSource.h"

#include <memory>
#include <optional>

namespace Vask
{

class RunLoopTimer;

// Turns the application's life cycle into the standard tracking events: the kind of start
// (after install, after upgrade, normal, from a URL or a push), resumes, session ends and the
// session time. Start and resume events are held for 0.25 s so that a more telling one arriving
// just after replaces them. Runs on the main thread; the window's timer is on the main loop.
class TesselTrackingEventWrangler : public TesselComponent,
                                    public TesselApplicationLifecycleObserver,
                                    public TesselLogSource
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.tracking.eventwrangler";
    static constexpr double kWaitingPeriod = 0.25;
    // Keys of the launch options: the URL that opened the application, a remote notification.
    static constexpr const char* kLaunchOptionsUrlKey = "url";
    static constexpr const char* kLaunchOptionsRemoteNotificationKey = "remoteNotification";

    ~TesselTrackingEventWrangler() override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TrackingEventWrangler"; }
    void setup() override;
    void restore() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;
    void teardown() override;

    void onApplicationLaunchWithOptions(const TesselValue* options) override;
    void onApplicationOpenedByUrl(const std::string& url, const std::string& sourceApplication,
                                  const TesselValue& annotation) override;
    void onApplicationTerminate() override;
    void onApplicationForeground() override;
    void onApplicationBackground() override;
    void onApplicationActive() override;
    void onApplicationInactive() override;
    void onPushNotificationReceivedWithUserInfo(const TesselValue& userInfo) override;

    // Starts or ends the session clock as the type asks, then hands the event to tracking.
    void logAndCheckEventWithType(const std::string& type,
                                  const std::optional<TesselValue::Dictionary>& parameters);
    // Holds the event for the window, or replaces a held one of lower precedence.
    void logPendingEventWithType(const std::string& type,
                                 const std::optional<TesselValue::Dictionary>& parameters);
    void pendingEventWaitingPeriodExpired();
    void clearTimer();
    bool isPrecedenceHigherForEvent(const std::string& type, const std::string& heldType);

    std::optional<std::string> pendingEventType() const { return m_pendingEventType; }

  private:
    std::optional<std::string> m_pendingEventType;
    std::optional<TesselValue::Dictionary> m_pendingEventParameters;
    std::shared_ptr<RunLoopTimer> m_pendingEventWaitingPeriodTimer;
    std::optional<double> m_sessionStartTimestamp;
    bool mObserving = false;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Vask
