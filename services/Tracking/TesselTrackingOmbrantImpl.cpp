/*
 * Translates logged events into the numbered records of the tracking back end and builds the
 * requests that carry them. convertEvent maps a type to its number and value pairs, then stamps
 * the record with the session id and a running step. Records that arrive while no session is open
 * wait in mPendingEvents until a session start releases them. For a post, the records are joined
 * by a dictionary describing device, application and user, which createPostRequest puts in the
 * body. Notifications keep the cached identity data current, and a changed Ombrant id closes one
 * batch and starts a new session. The recursive mLock guards this state, since the methods call
 * one another while holding it.
 */
#include "services/Tracking/TesselTrackingOmbrantImpl.h"

#include "platform/crypto/SecureRandom.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselHttpMethod.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantIdManager.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselUtility.h"
#include "services/Tracking/TesselTargetedCrossPromotion.h"
#include "services/Tracking/TesselTrackingConstants.h"
#include "services/Tracking/TesselTrackingOmbrant.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <sys/utsname.h>

namespace Vask
{

namespace
{

// Pads the number to two digits: "eventValue" and 2 give "eventValue02".
std::string PairKey(const char* stem, int number)
{
    char key[32];
    std::snprintf(key, sizeof key, "%s%02d", stem, number);
    return key;
}

void SetPair(TesselValue::Dictionary& record, int number, const std::string& keyType,
             const TesselValue& value)
{
    record[PairKey("eventKeyType", number)] = keyType;
    record[PairKey("eventValue", number)] = value;
}

// Returns a pointer into the event's own dictionary, valid only as long as the event is. Null
// covers both an event without parameters and a missing key.
const TesselValue* Parameter(const TesselTrackingEventBase& event, const char* key)
{
    if (!event.parameters)
        return nullptr;
    auto it = event.parameters->find(key);
    return it == event.parameters->end() ? nullptr : &it->second;
}

// A required parameter's value; null (sent as "<null>") when the caller left it out.
TesselValue Required(const TesselTrackingEventBase& event, const char* key)
{
    const TesselValue* value = Parameter(event, key);
    return value ? *value : TesselValue();
}

// The abbreviation of the local time zone, or an empty string when the local time or its zone name
// is not available.
std::string LocalZone()
{
    time_t now = time(nullptr);
    struct tm parts = {};
    if (!localtime_r(&now, &parts) || !parts.tm_zone)
        return "";
    return parts.tm_zone;
}

// The kernel release as uname reports it, or an empty string if the call fails.
std::string SystemVersion()
{
    struct utsname names = {};
    return uname(&names) == 0 ? names.release : "";
}

std::string Safe(const std::optional<std::string>& text)
{
    return text.value_or("");
}

} // namespace

TesselTrackingOmbrantImpl::TesselTrackingOmbrantImpl() : TesselTrackingBase("TesselTrackingOmbrantImpl") {}

TesselTrackingOmbrantImpl::~TesselTrackingOmbrantImpl()
{
    sleep();
    // A token of 0 means that no observer is registered.
    for (uint64_t token : {mPidObserver, mAuthenticatorObserver})
        if (token)
            NotificationCenter::Default().RemoveObserver(token);
}

bool TesselTrackingOmbrantImpl::isOmbrantEvent(const TesselValue& type)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A value that is not a string is no Ombrant event.
    return type.string() && type.string()->rfind(TESSEL_OMBRANT_TRACKING_PREFIX, 0) == 0;
}

// Takes the current UTC date string without its underscores and fills it up to 24 characters with
// random digits: a date of 14 characters gets 10 of them. A longer date would not be cut.
std::string TesselTrackingOmbrantImpl::generateOmbrantSessionId()
{
    std::string id = TesselUtility::getUTCDateStringFormat(TesselUtility::currentTime());
    id.erase(std::remove(id.begin(), id.end(), '_'), id.end());
    while (id.size() < 24)
    {
        std::optional<std::vector<uint8_t>> bytes = SecureRandom::Bytes(16);
        // If no random bytes can be had, the id stays shorter than 24 characters, and the loop
        // ends instead of spinning.
        if (!bytes)
            break;
        // Byte 137 gives the digit 7. Bytes 250 to 255 are skipped, so one batch may yield too few
        // digits, and the outer loop then draws another.
        for (uint8_t byte : *bytes)
            if (byte < 250 && id.size() < 24) // 250 = 25 * 10: every digit equally likely
                id += char('0' + byte % 10);
    }
    return id;
}

// Id and step change under one lock, so no record can pair the new id with a step of the old
// session.
void TesselTrackingOmbrantImpl::resetSession()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mSessionId = generateOmbrantSessionId();
    mEventNumber = 1;
}

// The caller must hold mLock. The step is raised after use, so the first record following
// resetSession gets "1". Stamping uses up a step, so a record should be stamped once, when it is
// handed out.
void TesselTrackingOmbrantImpl::stamp(TesselValue::Dictionary& record)
{
    record["session"] = Safe(mSessionId);
    record["step"] = std::to_string(mEventNumber++);
}

// Empty means either that the type is not reported or that the record was put aside until a
// session starts; the caller can't tell which. Otherwise the array holds one record, or, for a
// session start, the held ones followed by the start itself.
std::optional<TesselValue::Array>
TesselTrackingOmbrantImpl::convertEvent(const TesselTrackingEventBase& event)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    const TesselValue type(event.type);
    if (!TesselTracking::isTesselStandardEvent(&type) && !isOmbrantEvent(type))
        return std::nullopt;
    TesselValue::Dictionary record;
    int number = 0;
    const std::string& t = event.type;
    static const std::map<std::string, int> kPlain = {
        {TESSELSTANDARD_APPSTART_NORMAL, 10000},       {TESSELSTANDARD_APPSTART_AFTERINSTALL, 10002},
        {TESSELSTANDARD_APPSTART_AFTERUPGRADE, 10003}, {TESSELSTANDARD_APPSTART_FROMURL, 10009},
        {TESSELSTANDARD_APPSTART_FROMPUSH, 10001},     {TESSELSTANDARD_APPRESUME_FROMURL, 10010},
        {TESSELSTANDARD_APPRESUME_FROMFANDOR, 20004},  {TESSELSTANDARD_SESSION_START, 10004},
        {TESSELSTANDARD_SESSION_END, 20003},           {TESSELSTANDARD_USER_TRACKING_OPTOUT, 30024},
        {TESSELSTANDARD_PN_DISPLAY_OPT_IN, 20008},
    };
    // These types need only their number; the branches that follow add value pairs as well.
    if (auto plain = kPlain.find(t); plain != kPlain.end())
        number = plain->second;
    else if (t == TESSELSTANDARD_APPRESUME_FROMPUSH)
    {
        number = 10007;
        if (const TesselValue* message = Parameter(event, TESSELSTANDARD_KEY_PN_MESSAGE_ID))
            SetPair(record, 2, "18", *message);
    }
    else if (t == TESSELSTANDARD_SESSION_TIME)
    {
        number = 10005;
        SetPair(record, 1, "7", Required(event, TESSELSTANDARD_KEY_MTX_DURATION));
    }
    else if (t == TESSELSTANDARD_MTX_ITEM_BEGIN_PURCHASE || t == TESSELSTANDARD_MTX_FREEITEM_DOWNLOADED)
    {
        number = t == TESSELSTANDARD_MTX_ITEM_BEGIN_PURCHASE ? 40003 : 40005;
        SetPair(record, 1, "2", Required(event, TESSELSTANDARD_KEY_MTX_SELLID));
    }
    else if (t == TESSELSTANDARD_MTX_ITEM_PURCHASED)
    {
        number = 40006;
        SetPair(record, 1, "2", Required(event, TESSELSTANDARD_KEY_MTX_SELLID));
        // Stays null until a notification names an authenticator; the second pair is left out
        // until then.
        if (!m_mainAuthenticator.isNull())
            SetPair(record, 2, "26", m_mainAuthenticator);
    }
    else if (t == OMBRANTTRACKING_CUSTOM)
    {
        // The caller supplies the number, so a custom event can also open or end a session: 10012
        // does the first, 20003 the second. A missing "eventType" gives 0.
        const TesselValue* eventType = Parameter(event, "eventType");
        number = eventType ? eventType->intValue() : 0;
        if (event.parameters)
            parseCustomParameters(*event.parameters, record);
    }
    else if (t == TESSELSTANDARD_PN_USER_OPT_IN)
    {
        number = 20008;
        SetPair(record, 2, "15", "Yes");
    }
    else if (t == TESSELSTANDARD_PN_SHOWN_TO_USER || t == TESSELSTANDARD_PN_USER_CLICKED_OK)
    {
        number = 20009;
        SetPair(record, 1, "18", Required(event, TESSELSTANDARD_KEY_PN_MESSAGE_ID));
        if (t == TESSELSTANDARD_PN_USER_CLICKED_OK)
            SetPair(record, 2, "15", "Ok");
    }
    else if (t == TESSELSTANDARD_IDENTITY_MIGRATION || t == TESSELSTANDARD_IDENTITY_MIGRATION_STARTED)
    {
        number = t == TESSELSTANDARD_IDENTITY_MIGRATION ? 12000 : 12003;
        SetPair(record, 1, "15", Required(event, TESSELSTANDARD_KEY_MIGRATION_GAME_TRIGGERED));
        SetPair(record, 2, "26", Required(event, TESSELSTANDARD_KEY_IDENTITY_SOURCE));
        SetPair(record, 3, "26", Required(event, TESSELSTANDARD_KEY_IDENTITY_TARGET));
    }
    else if (t == TESSELSTANDARD_IDENTITY_LOGIN)
    {
        number = 12001;
        TesselValue login = Required(event, TESSELSTANDARD_KEY_IDENTITY_PIDMAP_LOGIN);
        TesselValue target = Required(event, TESSELSTANDARD_KEY_IDENTITY_TARGET);
        SetPair(record, 1, "26", login);
        SetPair(record, 2, "26", target);
        // The cached map starts from the target's entries, and the login's are written over them.
        // A target of {a: 1} with a login of {a: 2, b: 3} leaves {a: 2, b: 3}. A value that is not
        // a dictionary adds nothing.
        TesselValue::Dictionary map = target.dictionary() ? *target.dictionary() : TesselValue::Dictionary();
        if (login.dictionary())
            for (const auto& [key, value] : *login.dictionary())
                map[key] = value;
        m_pidMap = TesselValue(std::move(map));
    }
    else if (t == TESSELSTANDARD_IDENTITY_LOGOUT)
    {
        number = 12002;
        TesselValue logout = Required(event, TESSELSTANDARD_KEY_IDENTITY_PIDMAP_LOGOUT);
        SetPair(record, 1, "26", Required(event, TESSELSTANDARD_KEY_IDENTITY_SOURCE));
        SetPair(record, 2, "26", logout);
        // Replaces the whole cached map instead of removing entries. If the caller left the
        // parameter out, the map becomes null and later session data has no "pidMap".
        m_pidMap = logout;
    }
    else
        return std::nullopt;

    record["eventType"] = std::to_string(number);
    // The time the event was logged, so a record that waits for a session still shows when it
    // happened.
    record["timestamp"] = TesselUtility::getUTCDateStringFormat(event.timestamp);
    TesselValue::Array result;
    if (TesselTrackingOmbrant::isSessionStartEventType(number))
    {
        // Must come before any stamping, because stamp reads the new id and step. With two records
        // held, they get steps 1 and 2, the start event gets 3 and the next event 4.
        resetSession();
        for (TesselValue& held : mPendingEvents)
        {
            // Held records carry no session or step until now, since the id was not known when
            // they were converted.
            if (TesselValue::Dictionary* fields = held.mutableDictionary())
                stamp(*fields);
            result.push_back(std::move(held));
        }
        mPendingEvents.clear();
        stamp(record);
        TesselLog::getComponent().writeSource(
            TESSEL_LOG_DEBUG, this, "Logging session start event, %@. Posting event queue now.",
            TesselTrackingOmbrant::getStringNameForOmbrantTrackingEventType(number));
        resetPostTimer(0.1);
    }
    else if (!mSessionId)
    {
        // Kept without a session and step; the next session start stamps and returns it.
        mPendingEvents.push_back(TesselValue(std::move(record)));
        return std::nullopt;
    }
    else
    {
        stamp(record);
        // Cleared only after stamping, so the end event still belongs to the session it closes.
        // Whatever follows is held until the next start.
        if (TesselTrackingOmbrant::isSessionEndEventType(number))
            mSessionId.reset();
    }
    result.push_back(TesselValue(std::move(record)));
    return result;
}

// Collects "keyTypeNN" and "keyValueNN" into two lists by number, then writes them out as pairs,
// so the order of the dictionary does not matter. If only keyType01 and keyValue03 are given,
// three pairs result: the first has an empty value, the second has type "0" and an empty value,
// the third has type "0" and its own value. Other keys, such as "eventType", are passed over.
void TesselTrackingOmbrantImpl::parseCustomParameters(const TesselValue::Dictionary& parameters,
                                                      TesselValue::Dictionary& record)
{
    TesselLog& log = TesselLog::getComponent();
    std::vector<std::optional<TesselValue>> keyTypes;
    std::vector<std::optional<TesselValue>> values;
    for (const auto& [key, value] : parameters)
    {
        std::vector<std::optional<TesselValue>>* slots = nullptr;
        size_t stem = 0;
        if (key.rfind("keyType", 0) == 0)
        {
            slots = &keyTypes;
            stem = 7;
        }
        else if (key.rfind("keyValue", 0) == 0)
        {
            slots = &values;
            stem = 8;
        }
        else
            continue;
        int number = TesselValue(key.substr(stem)).intValue();
        // The lower bound keeps number - 1 from wrapping to a huge index once it is converted to
        // size_t; the upper bound limits how far the lists can grow.
        if (number < 1 || number > kMaxCustomPairs)
        {
            log.writeSource(TESSEL_LOG_ERROR, this,
                            "Error: Custom parameter number %d is out of range of 1-%d", number,
                            kMaxCustomPairs);
            continue;
        }
        // Grows the list just far enough and keeps what is there; skipped numbers stay empty and
        // are reported in the second loop.
        if (slots->size() < size_t(number))
            slots->resize(size_t(number));
        (*slots)[size_t(number - 1)] = value;
    }
    // The longer list decides, so a type without a value, or a value without a type, still yields
    // a pair.
    size_t count = std::max(keyTypes.size(), values.size());
    for (size_t i = 1; i <= count; ++i)
    {
        TesselValue keyType("0");
        if (i <= keyTypes.size() && keyTypes[i - 1])
            keyType = *keyTypes[i - 1];
        else
            log.writeSource(TESSEL_LOG_ERROR, this,
                            "Error: No corresponding keyType entry for parameter number %d", int(i));
        TesselValue value("");
        if (i <= values.size() && values[i - 1])
            value = *values[i - 1];
        else
            log.writeSource(TESSEL_LOG_ERROR, this,
                            "Error: No corresponding keyValue entry for parameter number %d", int(i));
        record[PairKey("eventKeyType", int(i))] = keyType;
        record[PairKey("eventValue", int(i))] = value;
    }
}

// Describes the device, application and user for one batch of events. A missing component gives
// empty strings or leaves the field out. Pass an id to report the batch under that user; with
// none, or an empty one, the id manager's current id is used.
TesselValue::Dictionary
TesselTrackingOmbrantImpl::generateSessionInfoDictionaryWithOmbrantId(const std::optional<std::string>& id)
{
    TesselApplicationEnvironment* application = TesselApplicationEnvironment::getComponent();
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    TesselNetwork* network = TesselNetwork::getComponent();
    auto fromEnvironment = [&](std::optional<std::string> (TesselOmbrantEnvironment::*get)())
    { return environment ? Safe((environment->*get)()) : std::string(); };

    TesselValue::Dictionary data;
    data["carrier"] = application ? application->getCarrier() : std::string();
    data["timezone"] = LocalZone();
    data["firmwareVer"] = SystemVersion();
    data["sellId"] = fromEnvironment(&TesselOmbrantEnvironment::getSellId);
    data["buildId"] = application ? Safe(application->getApplicationVersion()) : std::string();
    data["sdkVer"] = TESSEL_RELEASE_VERSION;
    data["deviceId"] = fromEnvironment(&TesselOmbrantEnvironment::getQVDeviceId);
    data["hwId"] = fromEnvironment(&TesselOmbrantEnvironment::getQVHardwareId);
    data["schemaVer"] = "2";
    data["platform"] = "ios";
    bool online = network && network->getNetworkStatus() == TESSEL_NETWORK_OK;
    // "N" without a connection, "W" on Wi-Fi, "G" otherwise. The online test comes first because
    // it also proves that network is not null.
    data["networkAccess"] = !online ? "N" : network->isNetworkWifi() ? "W" : "G";
    bool sundale = false;
    // Without the component or the tag, or with any value but "Y", the answer is "N".
    if (TesselTargetedCrossPromotion* tags = TesselTargetedCrossPromotion::getComponent())
        if (std::optional<TesselValue> tag = tags->getTagValue(3))
            sundale = *tag == TesselValue("Y");
    data["sundaleUser"] = sundale ? "Y" : "N";
    std::optional<std::string> uid = id && !id->empty() ? id : std::nullopt;
    if (!uid)
        if (TesselOmbrantIdManager* ids = TesselOmbrantIdManager::getComponent())
            uid = ids->getOmbrantId();
    // With no id from either source the key is left out, not sent empty.
    if (uid)
        data["uid"] = *uid;
    if (application)
    {
        if (std::optional<std::string> advertiser = application->getIdentifierForAdvertiser())
            data["advertiserID"] = *advertiser;
        if (std::optional<std::string> vendor = application->getIdentifierForVendor())
            data["vendorId"] = *vendor;
    }
    data["aut"] = fromEnvironment(&TesselOmbrantEnvironment::getAnonymousUserToken);
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (m_pidMap.dictionary() && !m_pidMap.dictionary()->empty())
        data["pidMap"] = m_pidMap;
    // Written last on purpose of order: a custom entry with the same key replaces the value set
    // above.
    for (const auto& [key, value] : mCustomSessionData)
        data[key] = value;
    return data;
}

void TesselTrackingOmbrantImpl::prepareForPost()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Without events there is nothing to describe, so the current session object is left as it is.
    if (mCurrentSessionObject->countOfEvents() == 0)
        return;
    // The description must be in place before the batch is queued; it reflects the state at this
    // moment, not at the time of the events.
    mCurrentSessionObject->setSessionData(generateSessionInfoDictionaryWithOmbrantId(std::nullopt));
    queueCurrentEventsForPost();
}

// Builds the body from copies, so the session itself is unchanged and can be posted again. Returns
// null when the server's address is not known yet, after registering to hear when the environment
// has been updated.
std::shared_ptr<TesselOmbrantRequest>
TesselTrackingOmbrantImpl::createPostRequest(const TesselTrackingSessionPtr& session)
{
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    std::optional<std::string> server =
        environment ? environment->getServerUrlWithKey(TESSEL_SERVER_URL_KEY_OMBRANT_TRACKING) : std::nullopt;
    if (!server)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_INFO, this,
                                              "Tracking server URL from TesselEnvironment is nil. Adding "
                                              "observer for environment update finish.");
        addObserverForOmbrantEnvironmentUpdateFinished();
        return nullptr;
    }
    TesselValue::Dictionary body;
    TesselValue::Array events;
    {
        // The session has a lock of its own, held only while its data and events are copied, not
        // while the request is put together.
        std::lock_guard<std::recursive_mutex> guard(session->lock());
        body = session->sessionData();
        std::string repost = std::to_string(session->repostCount());
        // The loop variable is a copy, so the count is written into the outgoing record only. A
        // later attempt copies the stored events afresh and writes the count of that time.
        for (TesselValue record : session->events())
        {
            if (TesselValue::Dictionary* fields = record.mutableDictionary())
                (*fields)["repostCount"] = repost;
            events.push_back(std::move(record));
        }
    }
    // Taken for each request, so a repeated post carries its own sending time beside the older
    // event timestamps.
    body["now_timestamp"] = TesselUtility::getUTCDateStringFormat(TesselUtility::currentTime());
    body["events"] = std::move(events);
    auto request = TesselOmbrantRequest::initWithAPI(kPostApi, TESSEL_HTTP_POST);
    request->setBaseUrl(*server);
    request->setJsonData(std::move(body));
    return request;
}

void TesselTrackingOmbrantImpl::restore()
{
    TesselTrackingBase::restore();
    wakeup();
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // The token shows whether the observer exists, so a repeated restore does not add a second
    // one.
    if (!mPidObserver)
        mPidObserver = NotificationCenter::Default().AddObserver(
            TESSEL_NOTIFICATION_IDENTITY_PID_INFO_UPDATE, nullptr,
            [this](const Notification& notification)
            {
                TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                                      "Pid info updated. Update the cache.");
                // The pointer form of any_cast gives null for a payload of another type instead of
                // throwing.
                const auto* info = std::any_cast<TesselValue>(&notification.userInfo);
                const TesselValue* map =
                    info ? info->find(TESSEL_IDENTITY_DICTIONARY_KEY_PIDMAP_ID) : nullptr;
                std::lock_guard<std::recursive_mutex> inner(mLock);
                // A notification without a map clears the cached one, unlike the authenticator
                // below, which keeps its old value when no source is given.
                m_pidMap = map ? *map : TesselValue();
            });
    if (!mAuthenticatorObserver)
        mAuthenticatorObserver = NotificationCenter::Default().AddObserver(
            TESSEL_NOTIFICATION_IDENTITY_MAIN_AUTHENTICATIOR_CHANGE, nullptr,
            [this](const Notification& notification)
            {
                const auto* info = std::any_cast<TesselValue>(&notification.userInfo);
                const TesselValue* source = info ? info->find(TESSELSTANDARD_KEY_IDENTITY_SOURCE) : nullptr;
                std::lock_guard<std::recursive_mutex> inner(mLock);
                if (source)
                    m_mainAuthenticator = *source;
            });
}

void TesselTrackingOmbrantImpl::cleanup()
{
    sleep();
    TesselTrackingBase::cleanup();
    std::lock_guard<std::recursive_mutex> guard(mLock);
    for (uint64_t* token : {&mPidObserver, &mAuthenticatorObserver})
    {
        // The tokens go back to 0 so that a later restore registers again and the destructor does
        // not remove them twice.
        if (*token)
            NotificationCenter::Default().RemoveObserver(*token);
        *token = 0;
    }
}

// Registers for id changes alone; restore adds the other observers. A nonzero token makes a second
// call do nothing, which matters because restore calls this too.
void TesselTrackingOmbrantImpl::wakeup()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mIdObserver)
        return;
    // The callback holds only a weak reference to mAlive; once the object is gone lock() fails and
    // nothing is called.
    std::weak_ptr<bool> alive = mAlive;
    mIdObserver = NotificationCenter::Default().AddObserver(
        TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_OMBRANT_ID_CHANGED, nullptr,
        [this, alive](const Notification& notification)
        {
            if (auto keep = alive.lock())
                onOmbrantIdChanged(notification);
        });
}

void TesselTrackingOmbrantImpl::sleep()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mIdObserver)
        NotificationCenter::Default().RemoveObserver(mIdObserver);
    // Lets wakeup register again, and makes a second sleep harmless, as when the destructor
    // follows cleanup.
    mIdObserver = 0;
}

// Splits the event stream at the change of id. For a change from "A" to "B", event 20007 is logged
// with both ids, the batch is described with uid "A" and queued, and a new session begins with
// event 10012, which carries the same two pairs.
void TesselTrackingOmbrantImpl::onOmbrantIdChanged(const Notification& notification)
{
    const auto* change = std::any_cast<TesselOmbrantIdChange>(&notification.userInfo);
    std::optional<std::string> previous = change ? change->previousOmbrantId : std::nullopt;
    std::optional<std::string> current = change ? change->currentOmbrantId : std::nullopt;
    TesselValue::Dictionary parameters = {{"eventType", 20007},
                                          {"keyType01", "25"},
                                          {"keyValue01", Safe(previous)},
                                          {"keyType02", "25"},
                                          {"keyValue02", Safe(current)}};
    // Held to the end, so that no other thread can convert an event between the closing of the old
    // batch and the start of the new session. The methods called here lock it again, which the
    // recursive mutex permits.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselValue ending(parameters);
    logEvent(OMBRANTTRACKING_CUSTOM, &ending);
    // The previous id is passed in so that the uid is not taken from the id manager. This has to
    // follow the 20007 event and come before queueing, so that the event leaves with the old
    // user's batch.
    mCurrentSessionObject->setSessionData(generateSessionInfoDictionaryWithOmbrantId(previous));
    queueCurrentEventsForPost();
    resetSession();
    parameters["eventType"] = 10012;
    TesselValue starting(parameters);
    logEvent(OMBRANTTRACKING_CUSTOM, &starting);
}

// The step the next stamped record will get, not that of the last one.
int TesselTrackingOmbrantImpl::eventNumber() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mEventNumber;
}

// Empty before the first session start and again between a session end and the next start.
std::optional<std::string> TesselTrackingOmbrantImpl::sessionId() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mSessionId;
}

// Counts the records still waiting for a session to open, not those already converted and due for
// posting.
size_t TesselTrackingOmbrantImpl::pendingEventCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mPendingEvents.size();
}

} // namespace Vask
