/*
 * Turns tracking events into server-to-server records and wraps a closed batch in data about
 * device, application and user. convertEvent maps one event to one record or declines it with
 * nullopt. prepareForPost builds the body around the current session's records, stores it on that
 * session and queues it. createPostRequest later reads the stored body back, so its values date
 * from the moment of closing and only now_timestamp is taken at request time. The session, the
 * custom session data and the retry delay are shared, and the methods that read or change them as
 * members hold mLock.
 */
#include "services/Tracking/TesselTrackingS2SImpl.h"

#include "platform/PlatformEnvironment.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselHttpMethod.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantIdManager.h"
#include "services/Base/TesselOmbrantNetworkConnectionHandle.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselOmbrantResponse.h"
#include "services/Base/TesselUtility.h"
#include "services/Tracking/TesselTargetedCrossPromotion.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sys/utsname.h>

namespace Vask
{

namespace
{

// What a standard event is sent as. The number also steers convertEvent: 104 and 105 choose the
// parameters to copy, 101 to 103 bring the post forward.
struct S2SEvent
{
    int number;
    const char* name;
};

std::string Safe(const std::optional<std::string>& text)
{
    return text.value_or("");
}

std::string Safe(const TesselValue* value)
{
    return TesselUtility::safeNSString(value);
}

// The country of the process's locale ("en_GB.UTF-8" gives "GB"); "" without one.
std::string CountryCode()
{
    // The variables stand in their usual order of precedence. An unset or empty one is passed
    // over, but the first one with text decides: LC_ALL set to "C" gives "" even if LANG names a
    // country.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string locale = value;
        size_t underscore = locale.find('_');
        if (underscore == std::string::npos)
            return "";
        // For "en_GB.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters
        // are taken. Without a dot or "@" the length comes out huge and substr stops at the end of
        // the text, so "en_GB" gives "GB" too.
        return locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
    }
    return "";
}

// Both ends of the range count. The two retry methods share this test, so they agree on which
// errors are refusals.
bool IsServerRefusal(int code)
{
    return code >= -20999 && code <= -20000;
}

} // namespace

TesselTrackingS2SImpl::TesselTrackingS2SImpl() : TesselTrackingBase("TesselTrackingS2SImpl") {}

bool TesselTrackingS2SImpl::isS2SEvent(const TesselValue& type)
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. A value that holds no text is not an S2S event.
    return type.string() && type.string()->rfind(TESSEL_OMBRANT_S2S_PREFIX, 0) == 0;
}

std::optional<TesselValue::Array> TesselTrackingS2SImpl::convertEvent(const TesselTrackingEventBase& event)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    const TesselValue type(event.type);
    // Passing this test is not enough: a type that is neither OMBRANTS2S_CUSTOM nor in the table
    // below is still declined.
    if (!TesselTracking::isTesselStandardEvent(&type) && !isS2SEvent(type))
        return std::nullopt;
    // Built once, on the first call that gets here. Events with the same number can differ in
    // name: a start from a push is 102 like a normal start, but is called "NotificationLaunch".
    static const std::map<std::string, S2SEvent> kEvents = {
        {TESSELSTANDARD_APPSTART_AFTERINSTALL, {101, "Launch"}},
        {TESSELSTANDARD_APPSTART_NORMAL, {102, "Launch"}},
        {TESSELSTANDARD_APPSTART_AFTERUPGRADE, {102, "Launch"}},
        {TESSELSTANDARD_APPSTART_FROMURL, {102, "Launch"}},
        {TESSELSTANDARD_APPSTART_FROMPUSH, {102, "NotificationLaunch"}},
        {TESSELSTANDARD_APPRESUME_NORMAL, {103, "Resume"}},
        {TESSELSTANDARD_SESSION_START, {103, "Resume"}},
        {TESSELSTANDARD_APPRESUME_FROMURL, {103, "Resume"}},
        {TESSELSTANDARD_APPRESUME_FROMFANDOR, {103, "Resume"}},
        {TESSELSTANDARD_APPRESUME_FROMPUSH, {103, "NotificationResume"}},
        {TESSELSTANDARD_USER_REGISTERED, {104, "Registration"}},
        {TESSELSTANDARD_MTX_ITEM_PURCHASED, {105, "Purchase"}},
    };
    // Gives the reference below something to bind to when the event has no parameters; it must
    // live as long as the lambdas that use that reference.
    const TesselValue::Dictionary none;
    const TesselValue::Dictionary& parameters = event.parameters ? *event.parameters : none;
    auto parameter = [&](const char* key) -> const TesselValue*
    {
        auto it = parameters.find(key);
        return it == parameters.end() ? nullptr : &it->second;
    };
    // A registration or purchase parameter that is missing is logged and sent empty.
    auto required = [&](const char* key)
    {
        const TesselValue* value = parameter(key);
        if (!value)
            TesselLog::getComponent().writeSource(TESSEL_LOG_ERROR, this,
                                                  "Error: missing event parameter \"%@\"", key);
        return Safe(value);
    };
    int number = 0;
    std::string name;
    TesselValue keyType1, value1, keyType2, value2;
    if (event.type == OMBRANTS2S_CUSTOM)
    {
        // A custom event brings its own number and name, and a missing number becomes 0.
        const TesselValue* eventType = parameter("eventType");
        number = eventType ? eventType->intValue() : 0;
        name = Safe(parameter("name"));
        // An absent key or value stays a null TesselValue until the record is built, where
        // validString decides whether the key type is sent or "0" in its place.
        keyType1 = parameter("keyType01") ? *parameter("keyType01") : TesselValue();
        value1 = parameter("keyValue01") ? *parameter("keyValue01") : TesselValue();
        keyType2 = parameter("keyType02") ? *parameter("keyType02") : TesselValue();
        value2 = parameter("keyValue02") ? *parameter("keyValue02") : TesselValue();
    }
    else
    {
        auto found = kEvents.find(event.type);
        if (found == kEvents.end())
            return std::nullopt;
        number = found->second.number;
        name = found->second.name;
        // Only registrations and purchases fill the key pairs; launches and resumes leave both
        // null.
        if (number == 104)
        {
            keyType1 = "username";
            value1 = required(TESSELSTANDARD_KEY_MTX_USERNAME);
        }
        else if (number == 105)
        {
            keyType1 = "tvalue";
            value1 = required(TESSELSTANDARD_KEY_MTX_CURRENCY);
            keyType2 = "fvalue";
            value2 = required(TESSELSTANDARD_KEY_MTX_PRICE);
        }
    }
    // The number is sent as text. A purchase with currency "USD" and price "4.99" becomes
    // eventType "105", "tvalue" with "USD" and "fvalue" with "4.99". The transaction id is made
    // here, so converting the same event twice gives two ids.
    TesselValue::Dictionary record = {
        {"eventType", std::to_string(number)},
        {"eventName", name},
        {"timestamp", TesselUtility::getUTCDateStringFormat(event.timestamp)},
        {"eventKeyType01", TesselUtility::validString(keyType1) ? keyType1 : TesselValue("0")},
        {"eventValue01", Safe(&value1)},
        {"eventKeyType02", TesselUtility::validString(keyType2) ? keyType2 : TesselValue("0")},
        {"eventValue02", Safe(&value2)},
        {"transactionId", TesselUtility::createUUIDString()},
    };
    // This also holds for a custom event that brings a number from 101 to 103. The record has not
    // been returned yet, so the post is left to the timer.
    if (number >= 101 && number <= 103)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                              "Logging session start event. Posting event queue now.");
        resetPostTimer(0.1);
    }
    return TesselValue::Array{TesselValue(std::move(record))};
}

// Reads the components anew for each batch. Where a component is missing, its text fields are sent
// as "" rather than dropped.
TesselValue::Dictionary TesselTrackingS2SImpl::createEventRequestPostDictionary()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselApplicationEnvironment* application = TesselApplicationEnvironment::getComponent();
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    TesselOmbrantIdManager* ids = TesselOmbrantIdManager::getComponent();
    // The system names are used only if uname succeeds, and localtime_r fills a local struct
    // instead of the C library's shared one.
    struct utsname names = {};
    bool named = uname(&names) == 0;
    time_t now = time(nullptr);
    struct tm local = {};
    bool localTime = localtime_r(&now, &local) != nullptr;

    TesselValue::Dictionary body;
    body["bundleId"] = application ? Safe(application->getApplicationBundleId()) : "";
    body["sellId"] = environment ? Safe(environment->getSellId()) : "";
    body["appName"] = application ? Safe(application->getApplicationName()) : "";
    body["appVersion"] = application ? Safe(application->getApplicationVersion()) : "";
    body["deviceId"] = environment ? Safe(environment->getQVDeviceId()) : "";
    body["systemName"] = named ? names.sysname : "";
    body["systemVersion"] = named ? names.release : "";
    body["countryCode"] = CountryCode();
    body["appLanguage"] = application ? application->getApplicationLanguageCode() : "";
    body["timezone"] = localTime && local.tm_zone ? local.tm_zone : "";
    // The offset is in seconds east of UTC, so one hour ahead is "3600".
    body["gmtOffset"] = std::to_string(localTime ? long(local.tm_gmtoff) : 0L);
    body["ombrantId"] = ids ? Safe(ids->getOmbrantId()) : "";
    body["deviceType"] = named ? names.machine : "";
    body["deviceBrand"] = "Apple";
    body["carrierName"] = "no carrier";
    // Unlike the fields above, these two keys are left out altogether when there is no identifier.
    if (application)
    {
        if (std::optional<std::string> advertiser = application->getIdentifierForAdvertiser())
            body["advertiserID"] = *advertiser;
        if (std::optional<std::string> vendor = application->getIdentifierForVendor())
            body["vendorID"] = *vendor;
    }
    TesselLog& log = TesselLog::getComponent();
    if (std::optional<std::string> facebook = PlatformEnvironment::BundleInfoString("FacebookAppID"))
    {
        log.writeSource(TESSEL_LOG_VERBOSE, this, "Facebook App ID::%@", *facebook);
        body["fbAppId"] = *facebook;
    }
    else
        log.writeSource(
            TESSEL_LOG_VERBOSE, this,
            "Cannot find Facebook App ID from main info plist for S2S. Please check that it is named "
            "FacebookAppID");
    if (environment && environment->getOmbrantServerFlags("sendMacAddress"))
        body["macAddress"] = application ? application->getMACAddress() : "";
    // "Y" needs the cross-promotion component, a tag 3 and the value "Y" in it; otherwise the user
    // is sent as "N".
    bool sundale = false;
    if (TesselTargetedCrossPromotion* tags = TesselTargetedCrossPromotion::getComponent())
        if (std::optional<TesselValue> tag = tags->getTagValue(3))
            sundale = *tag == TesselValue("Y");
    body["sundaleUser"] = sundale ? "Y" : "N";
    // Custom data comes after the fixed fields and replaces those with the same key. The records
    // are written last, so a custom "adEvents" cannot displace them.
    for (const auto& [key, value] : mCustomSessionData)
        body[key] = value;
    body["adEvents"] = mCurrentSessionObject->events();
    return body;
}

void TesselTrackingS2SImpl::prepareForPost()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mCurrentSessionObject->countOfEvents() == 0)
        return;
    // The callee takes mLock again, which works because the mutex is recursive. The body must be
    // on the session before it is queued, since createPostRequest reads it from there.
    TesselValue::Dictionary body = createEventRequestPostDictionary();
    mCurrentSessionObject->setSessionData(body);
    const TesselValue::Array* records = body["adEvents"].array();
    if (records && !records->empty())
        queueCurrentEventsForPost();
}

std::shared_ptr<TesselOmbrantRequest>
TesselTrackingS2SImpl::createPostRequest(const TesselTrackingSessionPtr& session)
{
    TesselLog& log = TesselLog::getComponent();
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    // Without environment data no request is made, but the observer is registered so that the end
    // of the update is noticed. The failure further down returns null without one.
    if (!environment || !environment->isDataAvailable())
    {
        log.writeSource(
            TESSEL_LOG_INFO, this,
            "Ombrant Environment data not available to make S2S server post.  Adding observer for "
            "environment update finish.");
        addObserverForOmbrantEnvironmentUpdateFinished();
        return nullptr;
    }
    std::optional<std::string> server = environment->getServerUrlWithKey(TESSEL_SERVER_URL_KEY_OMBRANT_S2S);
    TesselValue::Dictionary body = session->sessionData();
    auto ombrantId = body.find("ombrantId");
    std::optional<std::string> sellId = environment->getSellId();
    if (!server || ombrantId == body.end() || ombrantId->second.isNull() || !sellId)
    {
        log.writeSource(
            TESSEL_LOG_ERROR, this,
            "Ombrant environment updated, with server url, ombrant ID, or sell ID still nil! Aborting S2S "
            "server post.");
        return nullptr;
    }
    // Goes into this call's copy of the body: the session keeps its stored data, and another
    // request for it gets a new time.
    body["now_timestamp"] = TesselUtility::getUTCDateStringFormat(TesselUtility::currentTime());
    auto request = TesselOmbrantRequest::initWithAPI(kPostApi, TESSEL_HTTP_POST);
    request->setBaseUrl(*server);
    request->setUrlParameters({{"apiVer", "1.0.0"}});
    request->setJsonData(std::move(body));
    return request;
}

bool TesselTrackingS2SImpl::shouldAttemptReTrans(const TesselOmbrantNetworkConnectionHandle& request) const
{
    // A response without an error counts as worth another attempt; code -20500 does not, -19999
    // does.
    TesselErrorPtr error = request.response().error();
    return !error || !IsServerRefusal(error->code());
}

// Returns the delay to use now and stores a longer one for the next call. Both kinds of failure
// share mS2SRetryDelay, so an ordinary failure right after a first refusal starts from 600.
double TesselTrackingS2SImpl::getRetryTime(const TesselOmbrantNetworkConnectionHandle& request)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselErrorPtr error = request.response().error();
    if (!error)
        return 1.0;
    if (!IsServerRefusal(error->code()))
    {
        // The delay doubles up to kMaxRetryDelay: a stored 4 returns 4 and leaves 8, if the limit
        // allows it.
        double delay = mS2SRetryDelay;
        mS2SRetryDelay = std::min(delay * 2.0, kMaxRetryDelay);
        return delay;
    }
    // From a delay of 60 or less, refusals in a row return 60, 600, 6000, 60000 and then 86400,
    // where it stays.
    mS2SRetryDelay = std::max(mS2SRetryDelay, 60.0);
    double delay = mS2SRetryDelay;
    mS2SRetryDelay = std::min(delay * 10.0, 86400.0);
    return delay;
}

} // namespace Vask
