/*
 * Collects tracking events into a current session, queues sessions and posts them one at a time,
 * with retries and saved state. logEvent turns an event into records through convertEvent and
 * either posts at once or arms the post timer. The timer leads to postPendingEvents, which sends
 * the front of the queue, and onPostCompleted then removes the session or backs off. Posting waits
 * for the network and for the environment data, whose finishing notification restarts it. One
 * recursive mutex guards the state, so locked methods can call each other. restore reads back what
 * saveToPersistence wrote under the same keys.
 */
#include "services/Tracking/TesselTrackingBase.h"

#include "platform/PlatformEnvironment.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"
#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravDataObjects.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantNetwork.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselOmbrantResponse.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Base/TesselResultInfo.h"
#include "services/Base/TesselUtility.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace Vask
{

namespace
{

constexpr const char* kPrefix = "TesselTracking";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// A class name such as "TesselTrackingFoo" becomes the name "Foo", and a name without the prefix
// is kept whole. m_name ends up in the cache keys of saveToPersistence and restore, so a changed
// class name would no longer find its saved sessions.
TesselTrackingBase::TesselTrackingBase(const std::string& className)
    : m_name(className.rfind(kPrefix, 0) == 0 ? className.substr(std::char_traits<char>::length(kPrefix))
                                              : className),
      mCurrentSessionObject(std::make_shared<TesselTrackingBaseSessionObject>())
{
    setEnable(true);
}

// Drops the observer and the timer, whose callbacks could otherwise still fire; the answer to a
// running request is held off by the mAlive flag instead. Nothing is saved here.
TesselTrackingBase::~TesselTrackingBase()
{
    removeEnvironmentObserver();
    invalidatePostTimer();
}

void TesselTrackingBase::setup()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    m_postRetryDelay = kMinRetryDelay;
}

// Counterpart of suspend, which drops the timer: events and sessions still waiting get a new one,
// and the retry delay starts from its minimum again.
void TesselTrackingBase::resume()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (hasDataToPost() && !mPostTimer)
        resetPostTimer(mPostInterval);
    m_postRetryDelay = kMinRetryDelay;
}

void TesselTrackingBase::suspend()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    saveToPersistence();
    invalidatePostTimer();
}

void TesselTrackingBase::cleanup()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    removeEnvironmentObserver();
    saveToPersistence();
}

void TesselTrackingBase::teardown()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    invalidatePostTimer();
}

void TesselTrackingBase::invalidatePostTimer()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mPostTimer)
        mPostTimer->Invalidate();
    mPostTimer.reset();
}

void TesselTrackingBase::logEvent(const std::string& eventType, const TesselValue* parameters)
{
    // Stops before the event is built while tracking is off, which is why setEnable logs the
    // opt-out event before it changes the flag.
    if (!enable())
        return;
    TesselTrackingEventBase event;
    event.type = eventType;
    if (parameters && parameters->dictionary())
        event.parameters = *parameters->dictionary();
    event.timestamp = TesselUtility::currentTime();
    logEvent(event);
}

void TesselTrackingBase::logEvent(const TesselTrackingEventBase& event)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    // convertEvent may give none or an empty list; then nothing is stored or scheduled, but a
    // session end event still posts below.
    std::optional<TesselValue::Array> records = convertEvent(event);
    if (records && !records->empty())
    {
        {
            // The tracker's lock is taken before the session's, the same order as in
            // onOmbrantEnvironmentUpdateFinished; the reverse order elsewhere could deadlock.
            std::lock_guard<std::recursive_mutex> sessionGuard(mCurrentSessionObject->lock());
            for (TesselValue& record : *records)
            {
                log.writeSource(TESSEL_LOG_DEBUG, this, "Logged event: %@", record);
                mCurrentSessionObject->addEvent(std::move(record));
            }
        }
        // An interval of 0 posts at once. Otherwise the first event arms the timer and later ones
        // join the same post. isAbleToPostEvent is tested last because it has effects of its own:
        // it may arm the no-network timer or start waiting for the environment.
        if (mPostInterval == 0.0)
            postIntervalTimerExpired();
        else if (!mPostTimer && !m_isRequestInProgress && isAbleToPostEvent())
            resetPostTimer(mPostInterval);
    }
    if (event.type == TESSELSTANDARD_SESSION_END)
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Logging session end event, %@. Posting event queue now.",
                        event.type);
        postPendingEvents(true);
    }
}

void TesselTrackingBase::addCustomSessionValue(const TesselValue& value, const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (value.isNull() || key.empty())
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                              "Attempt to add custom session data with nils.");
        return;
    }
    mCustomSessionData[key] = value;
}

void TesselTrackingBase::clearCustomSessionData()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mCustomSessionData.clear();
}

void TesselTrackingBase::setEnable(bool enable)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    log.writeSource(TESSEL_LOG_DEBUG, this, "Tracking %@", enable ? "ENABLED" : "DISABLED");
    // Setting the same state again stops here, so a repeated disable logs no second opt-out event.
    if (enable == mEnable.load())
        return;
    if (!enable)
    {
        // The opt-out event is logged and posted while the flag is still on, because logEvent and
        // isAbleToPostEvent both give up once tracking is off. The flag is therefore stored last.
        TesselValue parameters(TesselValue::Dictionary{{"eventType", TESSELSTANDARD_USER_TRACKING_OPTOUT}});
        logEvent(TESSELSTANDARD_USER_TRACKING_OPTOUT, &parameters);
        TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
        if (environment && environment->isDataAvailable())
        {
            log.writeSource(TESSEL_LOG_DEBUG, this,
                            "Posting queued events up to and including tracking disable event.");
            postPendingEvents(false);
        }
        if (mCurrentSessionObject->countOfEvents() > 0)
            log.writeSource(TESSEL_LOG_DEBUG, this, "Removing events from queue.");
        // What has not been posted by now is dropped, not kept for later. A request already under
        // way holds its own session pointer, so it is not disturbed.
        mCurrentSessionObject = std::make_shared<TesselTrackingBaseSessionObject>();
        if (m_sessionsToPost && !m_sessionsToPost->empty())
            log.writeSource(TESSEL_LOG_DEBUG, this, "Removing unposted sessions.");
        m_sessionsToPost.reset();
        invalidatePostTimer();
    }
    mEnable.store(enable);
}

bool TesselTrackingBase::hasDataToPost() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return (m_sessionsToPost && !m_sessionsToPost->empty()) || mCurrentSessionObject->countOfEvents() > 0;
}

void TesselTrackingBase::queueCurrentEventsForPost()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!m_sessionsToPost)
        m_sessionsToPost.emplace();
    // The session moves to the queue by pointer and later events go to a fresh one, so a queued
    // session no longer grows. An empty session is not queued but is still replaced.
    if (mCurrentSessionObject->countOfEvents() == 0)
        TesselLog::getComponent().writeSource(
            TESSEL_LOG_ERROR, this, "Unexpected state, currentSessionObject events list is nil or empty.");
    else
        m_sessionsToPost->push_back(mCurrentSessionObject);
    mCurrentSessionObject = std::make_shared<TesselTrackingBaseSessionObject>();
}

// Answers whether a post can start now and, when it cannot, arranges the next try: no network arms
// the timer with kNoNetworkDelay, and absent environment data marks the post as pending and adds
// the observer. Disabled tracking arranges nothing. Because of these effects, call it only when a
// post is really wanted.
bool TesselTrackingBase::isAbleToPostEvent()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!enable())
        return false;
    TesselNetwork* network = TesselNetwork::getComponent();
    if (!network || network->getNetworkStatus() != TESSEL_NETWORK_OK)
    {
        resetPostTimer(kNoNetworkDelay);
        return false;
    }
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    if (environment && environment->isDataAvailable())
        return true;
    m_isPostPending = true;
    addObserverForOmbrantEnvironmentUpdateFinished();
    return false;
}

void TesselTrackingBase::postPendingEvents(bool runInBackground)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    // Only one request runs at a time; onPostCompleted schedules the rest of the queue.
    if (m_isRequestInProgress)
    {
        log.writeSource(TESSEL_LOG_DEBUG, this,
                        "Previous telemetry post request in-progress.  Waiting to send next post.");
        return;
    }
    // This runs before the queue is tested, so sessions it may add are part of this post.
    prepareForPost();
    if (!isAbleToPostEvent() || !m_sessionsToPost || m_sessionsToPost->empty())
        return;
    // The front session is sent but stays in the queue until onPostCompleted sees success, so a
    // failed one is sent again and saveToPersistence still includes it.
    TesselTrackingSessionPtr session = m_sessionsToPost->front();
    std::shared_ptr<TesselOmbrantRequest> request = createPostRequest(session);
    if (!request)
        return;
    request->httpRequest()->setRunInBackground(runInBackground);
    int count = session->repostCount();
    log.writeSource(TESSEL_LOG_DEBUG, this, "Event queue marshalled. Incrementing repost count from %d to %d",
                    count, count + 1);
    session->setRepostCount(count + 1);
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    if (!network)
        return;
    // The flag is set before sending, so that a completion which arrives at once finds it set and
    // can clear it.
    m_isRequestInProgress = true;
    std::weak_ptr<bool> alive = mAlive;
    network->sendRequest(request,
                         [this, alive, session](TesselOmbrantNetworkConnectionHandle& handle)
                         {
                             // An expired flag means that the tracker is gone and `this` must not
                             // be used.
                             if (auto keep = alive.lock())
                                 onPostCompleted(session, handle.response().error() != nullptr);
                         });
}

void TesselTrackingBase::onPostCompleted(const TesselTrackingSessionPtr& session, bool failed)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    double rearm = 0.0;
    if (failed)
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Failed to send tracking events");
        // Waits the present delay and doubles it for the next failure: starting from a delay d,
        // the waits are d, 2d, 4d and so on up to kMaxRetryDelay.
        rearm = m_postRetryDelay;
        m_postRetryDelay = std::min(m_postRetryDelay * 2.0, kMaxRetryDelay);
    }
    else
    {
        // Removal goes by pointer, as the queue may have changed since the send; after a disable
        // it may be unset.
        if (m_sessionsToPost)
            m_sessionsToPost->erase(std::remove(m_sessionsToPost->begin(), m_sessionsToPost->end(), session),
                                    m_sessionsToPost->end());
        // Saving now keeps the delivered session from being restored and sent a second time.
        saveToPersistence();
        m_postRetryDelay = kMinRetryDelay;
    }
    log.writeSource(TESSEL_LOG_DEBUG, this,
                    "Telemetry request finished, setting 'requestInProgress' flag to false");
    m_isRequestInProgress = false;
    // An armed timer is left alone. After success rearm is still 0, so the next session follows
    // without delay; after a failure it is the retry delay.
    if (!mPostTimer && m_sessionsToPost && !m_sessionsToPost->empty())
        resetPostTimer(rearm);
}

void TesselTrackingBase::resetPostTimer(double seconds)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Replaces an armed timer, so at most one is pending. Callers that must not disturb a running
    // wait test mPostTimer first.
    if (mPostTimer)
        mPostTimer->Invalidate();
    else
        TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                              "Creating event post timer for %.2f seconds.", seconds);
    std::weak_ptr<bool> alive = mAlive;
    mPostTimer = RunLoopTimer::Schedule(RunLoop::Current(), seconds, false,
                                        [this, alive](RunLoopTimer&)
                                        {
                                            if (auto keep = alive.lock())
                                                postIntervalTimerExpired();
                                        });
}

void TesselTrackingBase::postIntervalTimerExpired()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // The timer is cleared first, because logEvent and onPostCompleted arm a new one only when
    // mPostTimer is null.
    invalidatePostTimer();
    postPendingEvents(false);
}

double TesselTrackingBase::postIntervalFromEnvironment()
{
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    // -1 stands for no environment and, like any negative answer, gives 1 second. A 0 is kept and
    // makes logEvent post at once.
    int interval = environment ? environment->getTrackingPostInterval() : -1;
    return interval >= 0 ? double(interval) : 1.0;
}

void TesselTrackingBase::addObserverForOmbrantEnvironmentUpdateFinished()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // A second observer would run the update twice and overwrite the handle needed to remove the
    // first.
    if (mEnvironmentObserver)
        return;
    std::weak_ptr<bool> alive = mAlive;
    mEnvironmentObserver = NotificationCenter::Default().AddObserver(
        TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, nullptr,
        [this, alive](const Notification& notification)
        {
            if (auto keep = alive.lock())
                onOmbrantEnvironmentUpdateFinished(notification);
        });
}

void TesselTrackingBase::removeEnvironmentObserver()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mEnvironmentObserver)
        NotificationCenter::Default().RemoveObserver(mEnvironmentObserver);
    mEnvironmentObserver = 0;
}

void TesselTrackingBase::onOmbrantEnvironmentUpdateFinished(const Notification& notification)
{
    // The pointer form of any_cast gives null for other contents instead of throwing. A failed
    // update returns with the observer still in place, so a later success is still heard.
    const auto* info = std::any_cast<TesselResultInfo>(&notification.userInfo);
    if (!info || !info->succeeded())
        return;
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    mPostInterval = postIntervalFromEnvironment();
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    // A field is missing when it is absent, not a string or empty; with zeroCounts "0" is missing
    // too. So a sellId of "0" is fetched again while a hwId of "0" is kept.
    auto missing = [](const TesselValue::Dictionary& data, const char* key, bool zeroCounts)
    {
        auto it = data.find(key);
        if (it == data.end() || !TesselUtility::validString(it->second))
            return true;
        return zeroCounts && *it->second.string() == "0";
    };
    struct Field
    {
        const char* key;
        bool zeroCounts;
        std::optional<std::string> (TesselOmbrantEnvironment::*get)();
        const char* complaint;
    };
    const Field fields[] = {
        {"sellId", true, &TesselOmbrantEnvironment::getSellId,
         ": SELLID WAS STILL NULL AFTER OMBRANT UPDATE"},
        {"hwId", false, &TesselOmbrantEnvironment::getQVHardwareId,
         ": HARDWARE ID WAS STILL NULL AFTER OMBRANT UPDATE"},
        {"deviceId", true, &TesselOmbrantEnvironment::getQVDeviceId,
         ": DEVICE ID WAS STILL NULL AFTER OMBRANT UPDATE"},
    };
    // Sessions queued before the environment was ready can lack these ids, so the gaps are filled
    // now, before they are posted. Sessions without any data are left alone, and fields already
    // present keep their values.
    if (m_sessionsToPost)
        for (const TesselTrackingSessionPtr& session : *m_sessionsToPost)
        {
            std::lock_guard<std::recursive_mutex> sessionGuard(session->lock());
            TesselValue::Dictionary data = session->sessionData();
            if (data.empty())
                continue;
            for (const Field& field : fields)
            {
                if (!missing(data, field.key, field.zeroCounts))
                    continue;
                std::optional<std::string> value = environment ? (environment->*field.get)() : std::nullopt;
                // Without a value an empty string is stored, which counts as missing in the next
                // test and is logged.
                data[field.key] = value.value_or("");
                if (missing(data, field.key, field.zeroCounts))
                    log.writeSource(TESSEL_LOG_ERROR, this, "TRACK_BASE:%@%@", m_name, field.complaint);
            }
            session->setSessionData(std::move(data));
        }
    log.writeSource(TESSEL_LOG_DEBUG, this,
                    "Ombrant environment update successful. Removing observer and re-attempting event post.");
    removeEnvironmentObserver();
    if (m_isPostPending)
    {
        // isAbleToPostEvent set this when a post had to wait; a timer of 0 seconds now makes up
        // for it.
        m_isPostPending = false;
        resetPostTimer(0.0);
    }
}

// Writes the sessions and custom data to the cache storage and the enable flag to the document
// storage. The two are independent: without the cache the flag is still saved.
void TesselTrackingBase::saveToPersistence()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    auto cache = TesselPersistenceService::getPersistenceForTesselComponent(getComponentId(),
                                                                            TesselPersistence::kCache);
    if (!cache)
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get persistence object for tracking component (cache storage)!");
    else
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Saving event queue to persistence (cache storage).");
        const TesselValue version(kDataVersion);
        const TesselValue current{TesselValue::ObjectPtr(mCurrentSessionObject)};
        TesselValue::Array queued;
        if (m_sessionsToPost)
            for (const TesselTrackingSessionPtr& session : *m_sessionsToPost)
                queued.push_back(TesselValue::ObjectPtr(session));
        const TesselValue queue(std::move(queued));
        const TesselValue custom(mCustomSessionData);
        // Session keys end in m_name, so trackers under one component id keep their own;
        // "sessionData" has no suffix and is shared by them.
        cache->setValue(&version, "dataVersion" + m_name);
        cache->setValue(&current, "currentSessionObject" + m_name);
        cache->setValue(m_sessionsToPost ? &queue : nullptr, "queuedSessionObjects" + m_name);
        cache->setValue(&custom, "sessionData");
        cache->synchronize();
    }
    auto document = TesselPersistenceService::getPersistenceForTesselComponent(getComponentId(),
                                                                               TesselPersistence::kDocument);
    if (!document)
    {
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get persistence object for tracking component (document storage)!");
        return;
    }
    log.writeSource(TESSEL_LOG_DEBUG, this,
                    "Saving tracking enable/disable flag to persistence (document storage).");
    if (!document->backUp())
        document->setBackUp(true);
    const TesselValue flag(enable());
    document->setValue(&flag, "trackingEnabledFlag");
    document->synchronize();
}

// Reads back what saveToPersistence wrote, the enable flag first because it decides whether saved
// sessions are loaded at all. Without the document storage no saved state is used, not even from
// the cache. The post interval is settled at the end in either case.
void TesselTrackingBase::restore()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    auto cache = TesselPersistenceService::getPersistenceForTesselComponent(getComponentId(),
                                                                            TesselPersistence::kCache);
    auto document = TesselPersistenceService::getPersistenceForTesselComponent(getComponentId(),
                                                                               TesselPersistence::kDocument);
    if (!document)
        log.writeSource(TESSEL_LOG_ERROR, this, "Could not get persistence object for tracking component!");
    else
    {
        std::optional<TesselValue> flag = document->getValue("trackingEnabledFlag");
        // The flag is looked for in the document storage, then in the cache, then in the older
        // SDK's data, and only after that is this a first install. The first three store it
        // directly, since setEnable(false) would log an opt-out event.
        if ((!flag || !flag->isNumber()) && cache)
            flag = cache->getValue("trackingEnabledFlag");
        if (flag && flag->isNumber())
        {
            mEnable.store(flag->boolValue());
            log.writeSource(TESSEL_LOG_DEBUG, this, "Tracking enable flag restored from persistence: %@",
                            enable() ? "ENABLED" : "DISABLED");
        }
        else if (std::shared_ptr<const CoreUserInfo> legacy = DravDataObjects::loadMtxUserInfo())
        {
            log.writeSource(TESSEL_LOG_DEBUG, this, "Loaded Drav data, tracking disable is: %s",
                            legacy->m_bUserLoggingDisabled ? "true" : "false");
            mEnable.store(!legacy->m_bUserLoggingDisabled);
            if (legacy->m_AgeGateDateOfBirthYearMonth && !legacy->m_AgeGateDateOfBirthYearMonth->empty())
            {
                log.writeSource(TESSEL_LOG_DEBUG, this, "Setting ageGateDob from Drav data file, %@",
                                *legacy->m_AgeGateDateOfBirthYearMonth);
                addCustomSessionValue(TesselValue(*legacy->m_AgeGateDateOfBirthYearMonth), "ageGateDob");
            }
        }
        else
            configureTrackingOnFirstInstall();

        if (enable() && cache)
        {
            std::optional<TesselValue> current = cache->getValue("currentSessionObject" + m_name);
            auto restored =
                current ? std::dynamic_pointer_cast<const TesselTrackingBaseSessionObject>(current->object())
                        : nullptr;
            if (restored)
            {
                if (mCurrentSessionObject->countOfEvents() > 0)
                    log.writeSource(
                        TESSEL_LOG_ERROR, this,
                        "Events logged during startup before persistently cached events were restored. "
                        "Overwriting logged events with cached events!");
                // Values hold their objects as const; the cast is needed because the tracker goes
                // on adding events to this session.
                mCurrentSessionObject = std::const_pointer_cast<TesselTrackingBaseSessionObject>(restored);
            }
            std::optional<TesselValue> queued = cache->getValue("queuedSessionObjects" + m_name);
            if (queued && queued->array())
            {
                std::vector<TesselTrackingSessionPtr> queue;
                for (const TesselValue& item : *queued->array())
                    if (auto session =
                            std::dynamic_pointer_cast<const TesselTrackingBaseSessionObject>(item.object()))
                        queue.push_back(std::const_pointer_cast<TesselTrackingBaseSessionObject>(session));
                m_sessionsToPost = std::move(queue);
            }
            const std::string oldKey = "eventQueue" + m_name;
            std::optional<TesselValue> old = cache->getValue(oldKey);
            if (old && old->array())
            {
                cache->setValue(nullptr, oldKey);
                if (!old->array()->empty())
                {
                    // An old queue is used only when the current session has no events, so records
                    // in the newer format win.
                    if (mCurrentSessionObject->countOfEvents() == 0)
                    {
                        log.writeSource(
                            TESSEL_LOG_DEBUG, this,
                            "Restored old format event queue, storing in new format session object.");
                        mCurrentSessionObject->setEvents(*old->array());
                    }
                    else
                        log.writeSource(
                            TESSEL_LOG_ERROR, this,
                            "Restored old format event queue in addition to new format session object. "
                            "Ignoring event queue.");
                }
            }
            // Only events in the current session arm the timer here; a restored queue alone waits
            // for resume or the next event.
            if (mCurrentSessionObject->countOfEvents() > 0)
                resetPostTimer(mPostInterval);
        }
        // Events logged before the flag was known are dropped when it turns out to be off.
        if (!enable())
            mCurrentSessionObject = std::make_shared<TesselTrackingBaseSessionObject>();
        std::optional<TesselValue> custom = cache ? cache->getValue("sessionData") : std::nullopt;
        if (custom && custom->dictionary())
        {
            if (!mCustomSessionData.empty())
                log.writeSource(
                    TESSEL_LOG_ERROR, this,
                    "Session Data for post events was restored after new data was added. Overriding new "
                    "data");
            // The saved map replaces the current one whole, including an ageGateDob set above.
            mCustomSessionData = *custom->dictionary();
        }
    }
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    // The interval comes from the environment data; while that is not there, the observer sets it
    // once an update succeeds.
    if (environment && environment->isDataAvailable())
        mPostInterval = postIntervalFromEnvironment();
    else
        addObserverForOmbrantEnvironmentUpdateFinished();
}

void TesselTrackingBase::configureTrackingOnFirstInstall()
{
    TesselLog& log = TesselLog::getComponent();
    log.writeSource(TESSEL_LOG_DEBUG, this,
                    "First Install. Look for App Settings to enable/disable tracking.");
    std::optional<std::string> flag = PlatformEnvironment::BundleInfoString("DefaultTrackingEnableFlag");
    // The setting is read without regard to case, so "Enable" works. Any other word, like a
    // missing setting, leaves tracking as it is. Disabling here takes the full path of setEnable,
    // with its opt-out event.
    if (flag && !flag->empty())
    {
        std::string lower = Lower(*flag);
        if (lower == "enable")
        {
            log.writeSource(TESSEL_LOG_DEBUG, this, "Default App Setting : Enable Tracking");
            setEnable(true);
        }
        else if (lower == "disable")
        {
            log.writeSource(TESSEL_LOG_DEBUG, this, "Default App Setting : Disable Tracking");
            setEnable(false);
        }
    }
    else
        log.writeSource(TESSEL_LOG_DEBUG, this,
                        "Default App Setting (to enable/disable tracking) is not found.");
    log.writeSource(TESSEL_LOG_DEBUG, this, "Configured as per default setting available in App's plist.");
}

std::vector<TesselTrackingSessionPtr> TesselTrackingBase::sessionsToPost() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Copies the list but shares the sessions; an unset queue looks the same as an empty one.
    return m_sessionsToPost.value_or(std::vector<TesselTrackingSessionPtr>());
}

TesselTrackingSessionPtr TesselTrackingBase::currentSessionObject() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mCurrentSessionObject;
}

TesselValue::Dictionary TesselTrackingBase::customSessionData() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mCustomSessionData;
}

double TesselTrackingBase::postInterval() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mPostInterval;
}

void TesselTrackingBase::setPostInterval(double seconds)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // The new value counts from the next time a timer is armed; one already armed keeps its
    // interval.
    mPostInterval = seconds;
}

double TesselTrackingBase::postRetryDelay() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return m_postRetryDelay;
}

std::optional<double> TesselTrackingBase::armedPostTimerInterval() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mPostTimer || !mPostTimer->IsValid())
        return std::nullopt;
    return mPostTimer->Interval();
}

bool TesselTrackingBase::isRequestInProgress() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return m_isRequestInProgress;
}

bool TesselTrackingBase::isPostPending() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return m_isPostPending;
}

} // namespace Vask
