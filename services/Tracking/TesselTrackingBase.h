#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Tracking/TesselTracking.h"
#include "services/Tracking/TesselTrackingBaseSessionObject.h"
#include "services/Tracking/TesselTrackingEventBase.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vask
{

class RunLoopTimer;
class TesselOmbrantRequest;
struct Notification;

// The engine under the tracking implementations: converts each logged event into records of
// the open batch, closes batches into a queue, posts the oldest queued batch one request at a
// time on a one-shot timer (waiting for the network and the back-end environment, doubling the
// retry delay from 1 s to 300 s after failures), keeps it all across launches and owns the
// switch and the custom session values. One recursive lock guards the component: every
// operation that touches the queue, the open batch, the switch or the timer takes it.
class TesselTrackingBase : public TesselTracking, public TesselLogSource
{
  public:
    static constexpr double kMinRetryDelay = 1.0;
    static constexpr double kMaxRetryDelay = 300.0;
    static constexpr double kNoNetworkDelay = 5.0;
    static constexpr int kDataVersion = 2;

    // `className` gives the name of the persisted keys: without its "TesselTracking" prefix.
    explicit TesselTrackingBase(const std::string& className);
    ~TesselTrackingBase() override;

    std::string getLogSourceTitle() const override { return "Tracking"; }
    void setup() override;
    void restore() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;
    void teardown() override;

    void logEvent(const std::string& eventType, const TesselValue* parameters) override;
    void logEvent(const TesselTrackingEventBase& event);
    void addCustomSessionValue(const TesselValue& value, const std::string& key) override;
    void clearCustomSessionData() override;
    bool enable() const override { return mEnable.load(); }
    void setEnable(bool enable) override;

    bool hasDataToPost() const;
    void queueCurrentEventsForPost();
    void postPendingEvents(bool runInBackground);
    bool isAbleToPostEvent();
    void resetPostTimer(double seconds);
    void postIntervalTimerExpired();
    void saveToPersistence();
    void addObserverForOmbrantEnvironmentUpdateFinished();
    void onOmbrantEnvironmentUpdateFinished(const Notification& notification);
    void configureTrackingOnFirstInstall();

    // The implementation's records of an event; none or an empty list for no records.
    virtual std::optional<TesselValue::Array> convertEvent(const TesselTrackingEventBase& event) = 0;
    // The post request of a queued batch; none when it cannot be built yet.
    virtual std::shared_ptr<TesselOmbrantRequest>
    createPostRequest(const TesselTrackingSessionPtr& session) = 0;
    // Closes the open batch into the queue when it has records.
    virtual void prepareForPost() = 0;

    const std::string& name() const { return m_name; }
    std::recursive_mutex& componentLock() const { return mLock; }
    std::vector<TesselTrackingSessionPtr> sessionsToPost() const;
    TesselTrackingSessionPtr currentSessionObject() const;
    TesselValue::Dictionary customSessionData() const;
    double postInterval() const;
    void setPostInterval(double seconds);
    double postRetryDelay() const;
    // The armed post timer's interval; none when no timer is armed.
    std::optional<double> armedPostTimerInterval() const;
    bool isRequestInProgress() const;
    bool isPostPending() const;

  protected:
    // The post interval the environment gives: its value when 0 or more, else 1 s.
    static double postIntervalFromEnvironment();
    void invalidatePostTimer();
    void removeEnvironmentObserver();
    void onPostCompleted(const TesselTrackingSessionPtr& session, bool failed);

    mutable std::recursive_mutex mLock;
    std::string m_name;
    // The queue; none until the first batch is queued.
    std::optional<std::vector<TesselTrackingSessionPtr>> m_sessionsToPost;
    bool m_isPostPending = false;
    bool m_isRequestInProgress = false;
    double m_postRetryDelay = kMinRetryDelay;
    std::atomic<bool> mEnable{false};
    TesselValue::Dictionary mCustomSessionData;
    TesselTrackingSessionPtr mCurrentSessionObject;
    std::shared_ptr<RunLoopTimer> mPostTimer;
    double mPostInterval = 1.0;
    uint64_t mEnvironmentObserver = 0;
    // Completion handlers hold a weak reference: a component gone meanwhile is left alone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Vask
