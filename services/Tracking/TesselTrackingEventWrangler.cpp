/*
 * Life cycle callbacks become tracking events by one of two routes. Starts and resumes go to
 * logPendingEventWithType, which holds one candidate until a one-shot timer fires, while
 * isPrecedenceHigherForEvent decides whether a later arrival takes its place. The survivor goes
 * through logAndCheckEventWithType, which keeps the session clock and passes the event to the
 * tracking component. Going to the background skips the wait and logs the session end at once.
 * restore registers for the callbacks and cleanup unregisters; the core, persistence and tracking
 * components may be absent, so their pointers are tested before use.
 */
#include "services/Tracking/TesselTrackingEventWrangler.h"

#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"
#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravDataObjects.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselApplicationLifeCycle.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Base/TesselUtility.h"
#include "services/Tracking/TesselTracking.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include <cstdio>
#include <set>

namespace Vask
{

namespace
{

constexpr const char* kVersionKey = "applicationBundleVersion";

// The text goes in as an argument of "%@" rather than as the format itself, so a percent sign in
// it is not read as a placeholder.
void Debug(const TesselTrackingEventWrangler* source, const char* text)
{
    TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, source, "%@", text);
}

// Null when there is no core, so restore and cleanup test the result before they use it.
TesselApplicationLifeCycle* LifeCycle()
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    return core ? core->applicationLifecycle() : nullptr;
}

} // namespace

TesselTrackingEventWrangler::~TesselTrackingEventWrangler()
{
    // Stops a window that is still open, so the event it holds is dropped, not logged.
    if (m_pendingEventWaitingPeriodTimer)
        m_pendingEventWaitingPeriodTimer->Invalidate();
}

void TesselTrackingEventWrangler::setup()
{
    Debug(this, "TRACK: setup");
}

void TesselTrackingEventWrangler::restore()
{
    Debug(this, "TRACK: restore");
    // mObserving keeps a second restore without a cleanup between from registering this observer
    // twice. If there is no life cycle yet, the flag stays false and a later restore can try
    // again.
    if (TesselApplicationLifeCycle* lifeCycle = LifeCycle(); lifeCycle && !mObserving)
    {
        lifeCycle->registerApplicationLifecycleObserver(this);
        mObserving = true;
    }
}

void TesselTrackingEventWrangler::suspend()
{
    Debug(this, "TRACK: suspend");
}

void TesselTrackingEventWrangler::resume()
{
    Debug(this, "TRACK: resume");
    // Goes through the window because a resume may have a more exact cause. If a push or URL
    // resume follows within 0.25 s, it replaces this plain session start.
    logPendingEventWithType(TESSELSTANDARD_SESSION_START, std::nullopt);
}

void TesselTrackingEventWrangler::cleanup()
{
    Debug(this, "TRACK: cleanup");
    if (m_pendingEventParameters)
        clearTimer();
    if (TesselApplicationLifeCycle* lifeCycle = LifeCycle(); lifeCycle && mObserving)
        lifeCycle->unregisterApplicationLifecycleObserver(this);
    // Cleared even when no life cycle was found, so that the next restore registers again.
    mObserving = false;
}

void TesselTrackingEventWrangler::teardown()
{
    Debug(this, "TRACK: teardown");
}

// Picks one start event, testing causes in order: URL, push, then the version comparison. With
// "1.2" cached and "1.3" running, it caches "1.3" and reports an upgrade; with "1.3" in both
// places, a normal start. With nothing cached, a non-empty version in the older user info still
// means an upgrade, otherwise an install.
void TesselTrackingEventWrangler::onApplicationLaunchWithOptions(const TesselValue* options)
{
    TesselLog& log = TesselLog::getComponent();
    log.writeSource(TESSEL_LOG_DEBUG, this, "TRACK: onApplicationLaunchWithOptions(%@)",
                    options ? *options : TesselValue());
    // The URL and push branches return before the version is stored. An upgrade first launched
    // from a URL is therefore still seen as an upgrade at the next plain launch.
    if (options && options->find(kLaunchOptionsUrlKey))
    {
        logPendingEventWithType(TESSELSTANDARD_APPSTART_FROMURL, std::nullopt);
        return;
    }
    if (options && options->find(kLaunchOptionsRemoteNotificationKey))
    {
        logPendingEventWithType(TESSELSTANDARD_APPSTART_FROMPUSH, std::nullopt);
        return;
    }
    std::shared_ptr<const CoreUserInfo> legacy = DravDataObjects::loadMtxUserInfo();
    auto persistence =
        TesselPersistenceService::getPersistenceForTesselComponent(kComponentId, TesselPersistence::kCache);
    std::optional<std::string> cached = persistence ? persistence->getStringValue(kVersionKey) : std::nullopt;
    TesselApplicationEnvironment* application = TesselApplicationEnvironment::getComponent();
    std::optional<std::string> current = application ? application->getApplicationVersion() : std::nullopt;
    auto text = [](const std::optional<std::string>& value)
    { return value ? TesselValue(*value) : TesselValue(); };
    log.writeSource(TESSEL_LOG_DEBUG, this, "TRACK::Current app version, %@. Cached app version, %@",
                    text(current), text(cached));
    // Called only where the cached version is missing or differs. An unknown current version is
    // passed on as a null pointer, not as an empty string.
    auto store = [&]
    {
        if (!persistence)
            return;
        const TesselValue value = text(current);
        persistence->setValue(current ? &value : nullptr, kVersionKey);
    };
    // The test for a cached value must come first: two empty optionals compare equal, and without
    // it a first launch with an unknown version would count as a normal start.
    if (cached && cached == current)
        logPendingEventWithType(TESSELSTANDARD_APPSTART_NORMAL, std::nullopt);
    else if (cached)
    {
        store();
        logPendingEventWithType(TESSELSTANDARD_APPSTART_AFTERUPGRADE, std::nullopt);
    }
    else
    {
        store();
        if (legacy && legacy->m_AppVersion && !legacy->m_AppVersion->empty())
        {
            log.writeSource(TESSEL_LOG_DEBUG, this, "TRACK::Drav app version, %@. ", *legacy->m_AppVersion);
            logPendingEventWithType(TESSELSTANDARD_APPSTART_AFTERUPGRADE, std::nullopt);
        }
        else
            logPendingEventWithType(TESSELSTANDARD_APPSTART_AFTERINSTALL, std::nullopt);
    }
}

void TesselTrackingEventWrangler::onApplicationOpenedByUrl(const std::string&, const std::string&,
                                                           const TesselValue&)
{
    Debug(this, "TRACK::NOTE::onApplicationOpenedByUrl");
    logPendingEventWithType(TESSELSTANDARD_APPRESUME_FROMURL, std::nullopt);
}

void TesselTrackingEventWrangler::onApplicationTerminate()
{
    Debug(this, "TRACK::onApplicationWillTerminate");
}

void TesselTrackingEventWrangler::onApplicationForeground()
{
    Debug(this, "TRACK::onApplicationForeground");
}

void TesselTrackingEventWrangler::onApplicationBackground()
{
    Debug(this, "TRACK::onApplicationBackground");
    // Logged directly, not held for the window: the session clock is read now, so the wait is not
    // added to the session's length.
    logAndCheckEventWithType(TESSELSTANDARD_SESSION_END, std::nullopt);
}

void TesselTrackingEventWrangler::onApplicationActive()
{
    Debug(this, "TRACK::onApplicationActive");
}

void TesselTrackingEventWrangler::onApplicationInactive()
{
    Debug(this, "TRACK::onApplicationInactive");
}

void TesselTrackingEventWrangler::onPushNotificationReceivedWithUserInfo(const TesselValue& userInfo)
{
    Debug(this, "TRACK::onPushNotificationReceivedWithUserInfo");
    const TesselValue* fromPush = userInfo.find(TESSEL_DICTIONARY_KEY_APPRESUME_FROM_PN);
    // A push counts as a resume only when its dictionary carries the string "TRUE" under this key;
    // any other push is ignored here.
    if (!fromPush || *fromPush != TesselValue("TRUE"))
        return;
    TesselValue::Dictionary parameters;
    // The message id is optional. Without it the event still goes out, with an empty dictionary
    // instead of no parameters.
    if (const TesselValue* message = userInfo.find("messageId"))
        parameters[TESSELSTANDARD_KEY_PN_MESSAGE_ID] = *message;
    logPendingEventWithType(TESSELSTANDARD_APPRESUME_FROMPUSH, parameters);
}

void TesselTrackingEventWrangler::logAndCheckEventWithType(
    const std::string& type, const std::optional<TesselValue::Dictionary>& parameters)
{
    static const std::set<std::string> kStarts = {
        TESSELSTANDARD_APPSTART_NORMAL,       TESSELSTANDARD_APPSTART_AFTERINSTALL,
        TESSELSTANDARD_APPSTART_AFTERUPGRADE, TESSELSTANDARD_APPSTART_FROMPUSH,
        TESSELSTANDARD_APPSTART_FROMURL,      TESSELSTANDARD_SESSION_START,
        TESSELSTANDARD_APPRESUME_FROMPUSH};
    TesselLog& log = TesselLog::getComponent();
    const TesselValue typeValue(type);
    // A member of kStarts sets the clock to now. For an event that was held, that is the moment
    // the window ended, not the moment the callback arrived.
    if (TesselTracking::isEventTypeMemberOfSet(&typeValue, &kStarts))
    {
        if (m_sessionStartTimestamp)
            log.writeSource(
                TESSEL_LOG_ERROR, this,
                "TRACK::Pre-existing session start timestamp found while logging new session start! "
                "Overwriting previous session start timestamp.");
        else
            Debug(this, "TRACK::Marking session start time.");
        m_sessionStartTimestamp = RunLoop::Main().Now();
    }
    else if (type == TESSELSTANDARD_SESSION_END)
    {
        if (m_sessionStartTimestamp)
        {
            char seconds[64];
            // Rounds to whole seconds: a session of 61.6 s is sent as "62".
            std::snprintf(seconds, sizeof seconds, "%.0f", RunLoop::Main().Now() - *m_sessionStartTimestamp);
            log.writeSource(TESSEL_LOG_DEBUG, this, "TRACK::Logging session time, %@ seconds.", seconds);
            // Calls this method again, but session time is neither a start nor an end, so it goes
            // no deeper. It must be logged before the session end below:
            // TesselTrackingOmbrantImpl::convertEvent drops its session id on the end event and
            // would hold a later duration for the next session.
            logAndCheckEventWithType(TESSELSTANDARD_SESSION_TIME,
                                     TesselValue::Dictionary{{TESSELSTANDARD_KEY_MTX_DURATION, seconds}});
            m_sessionStartTimestamp.reset();
        }
        else
            log.writeSource(
                TESSEL_LOG_ERROR, this,
                "TRACK::No session start timestamp found while logging new session end! Skip logging "
                "'session time' event.");
    }
    // The cast gives null when the component is absent or of another type. The event is then
    // dropped, though the session clock has already been changed.
    if (auto* tracking = dynamic_cast<TesselTracking*>(TesselBase::getComponent("com.qv.tessel.tracking")))
    {
        // The tracking component gets a null pointer for "no parameters", which keeps that case
        // apart from an empty dictionary.
        TesselValue value = parameters ? TesselValue(*parameters) : TesselValue();
        tracking->logEvent(type, parameters ? &value : nullptr);
    }
}

void TesselTrackingEventWrangler::logPendingEventWithType(
    const std::string& type, const std::optional<TesselValue::Dictionary>& parameters)
{
    // With nothing held, the event opens a new window. Later events do not restart the timer, so
    // the wait is at most one kWaitingPeriod from the first event, however many follow.
    if (!m_pendingEventType || !m_pendingEventWaitingPeriodTimer)
    {
        m_pendingEventType = type;
        m_pendingEventParameters = parameters;
        // The timer's callback may outlive this object. mAlive dies with the object, so lock()
        // then fails and the captured this is not touched.
        std::weak_ptr<bool> alive = mAlive;
        m_pendingEventWaitingPeriodTimer = RunLoopTimer::Schedule(RunLoop::Main(), kWaitingPeriod, false,
                                                                  [this, alive](RunLoopTimer&)
                                                                  {
                                                                      if (auto keep = alive.lock())
                                                                          pendingEventWaitingPeriodExpired();
                                                                  });
        return;
    }
    if (isPrecedenceHigherForEvent(type, *m_pendingEventType))
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                              "TRACK::Marking event %@ with higher precedence", type);
        // Type and parameters change together, so the old event's parameters are not sent with the
        // new type.
        m_pendingEventType = type;
        m_pendingEventParameters = parameters;
    }
}

void TesselTrackingEventWrangler::pendingEventWaitingPeriodExpired()
{
    // The held type and parameters are passed by reference, so clearTimer may only run after the
    // call has returned.
    if (m_pendingEventType)
        logAndCheckEventWithType(*m_pendingEventType, m_pendingEventParameters);
    clearTimer();
}

void TesselTrackingEventWrangler::clearTimer()
{
    m_pendingEventType.reset();
    m_pendingEventParameters.reset();
    if (m_pendingEventWaitingPeriodTimer)
        m_pendingEventWaitingPeriodTimer->Invalidate();
    // With type and timer both empty, the next event opens a fresh window.
    m_pendingEventWaitingPeriodTimer.reset();
}

// True when the new type should replace the held one. Say a normal start is held: an upgrade
// replaces it, and a URL start then replaces the upgrade, but the session start that resume sends
// leaves it in place.
bool TesselTrackingEventWrangler::isPrecedenceHigherForEvent(const std::string& type,
                                                             const std::string& heldType)
{
    TesselLog& log = TesselLog::getComponent();
    log.writeSource(TESSEL_LOG_DEBUG, this, "TRACK::Comparing precedence between event %@, and event %@",
                    type, heldType);
    auto oneOf = [&](std::initializer_list<const char*> types)
    {
        for (const char* candidate : types)
            if (type == candidate)
                return true;
        return false;
    };
    if (heldType == TESSELSTANDARD_APPSTART_NORMAL)
        return oneOf({TESSELSTANDARD_APPSTART_FROMURL, TESSELSTANDARD_APPSTART_FROMPUSH,
                      TESSELSTANDARD_APPSTART_AFTERUPGRADE, TESSELSTANDARD_APPSTART_AFTERINSTALL});
    if (heldType == TESSELSTANDARD_APPSTART_AFTERUPGRADE || heldType == TESSELSTANDARD_APPSTART_AFTERINSTALL)
        return oneOf({TESSELSTANDARD_APPSTART_FROMURL, TESSELSTANDARD_APPSTART_FROMPUSH});
    // A bare session start says least about the cause, so the resume events listed here win over
    // it.
    if (heldType == TESSELSTANDARD_SESSION_START)
        return oneOf({TESSELSTANDARD_APPSTART_FROMURL, TESSELSTANDARD_APPRESUME_FROMFANDOR,
                      TESSELSTANDARD_APPRESUME_FROMURL, TESSELSTANDARD_APPRESUME_FROMPUSH});
    if (heldType == TESSELSTANDARD_APPSTART_FROMURL)
        return type != TESSELSTANDARD_APPRESUME_FROMURL;
    log.writeSource(TESSEL_LOG_DEBUG, this,
                    "TRACK::Undefined precedence comparison between event %@, and event %@", type, heldType);
    // Held types without a rule above, such as a start or resume from a push, keep their place
    // against any newcomer.
    return false;
}

} // namespace Vask
