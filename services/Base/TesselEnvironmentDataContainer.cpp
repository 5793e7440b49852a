/*
 * Holds the environment data of one session: the direction answer, server URLs, server flags,
 * device and anonymous ids, user token and a timestamp. Setters and getters copy or move values
 * under one recursive lock, so callers work on copies and must set a changed value back.
 * encodeWithCoder and decode turn the container into an archivable dictionary and back, leaving
 * out the values that must not be archived. getKeysOfDifferences compares two containers and names
 * what differs. A missing value and an empty one are kept apart throughout by std::optional.
 */
#include "services/Base/TesselEnvironmentDataContainer.h"

#include "services/Base/TesselArchiver.h"
#include "services/Base/TesselLog.h"

#include <mutex>

namespace Vask
{

namespace
{

// These names are the archive format, shared by encodeWithCoder and decode. If one is changed, the
// value stored under the old name is read as missing.
constexpr const char* kDirectionKey = "m_getDirectionResponseDictionary";
constexpr const char* kServerUrlsKey = "m_serverUrls";
constexpr const char* kFlagsKey = "m_ombrantFlags";
constexpr const char* kDeviceIdKey = "m_qvDeviceId";
constexpr const char* kAnonymousIdKey = "m_ombrantAnonymousId";
constexpr const char* kTokenKey = "m_anonymousUserToken";
constexpr const char* kTimestampKey = "m_lastDirectorResponseTimestamp";

// The server URL keys compared, with their difference keys, in the order of comparison.
const std::pair<const char*, const char*> kUrlDifferences[] = {
    {TESSEL_SERVER_URL_KEY_AKAMAI, "ENVIRONMENT_KEY_SERVER_URL_AKAMAI"},
    {TESSEL_SERVER_URL_KEY_DYNAMIC_MORE_GAMES, "ENVIRONMENT_KEY_SERVER_URL_DYNAMIC_MORE_GAMES"},
    {TESSEL_SERVER_URL_KEY_BRAMBUS, "ENVIRONMENT_KEY_SERVER_URL_BRAMBUS"},
    {TESSEL_SERVER_URL_KEY_SUNDALE_AVATAR, "ENVIRONMENT_KEY_SERVER_URL_SUNDALE_AVATAR"},
    {TESSEL_SERVER_URL_KEY_SUNDALE_CASUAL_APP, "ENVIRONMENT_KEY_SERVER_URL_SUNDALE_CASUAL_APP"},
    {TESSEL_SERVER_URL_KEY_SUNDALE_CASUAL_SERVER, "ENVIRONMENT_KEY_SERVER_URL_SUNDALE_CASUAL_SERVER"},
    {TESSEL_SERVER_URL_KEY_SUNDALE_FRIENDS, "ENVIRONMENT_KEY_SERVER_URL_SUNDALE_FRIENDS"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_CENTRAL_IP_GEOLOCATION,
     "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_CENTRAL_IP_GEOLOCATION"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_DIRECTOR, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_DIRECTOR"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_DRM, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_DRM"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_MESSAGE_TO_USER, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_MESSAGE_TO_USER"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_PUSH_NOTIFICATION, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_PUSH_NOTIFICATION"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_PRODUCT, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_PRODUCT"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_S2S, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_S2S"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_TRACKING, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_TRACKING"},
    {TESSEL_SERVER_URL_KEY_OMBRANT_USER, "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_USER"},
    {TESSEL_SERVER_URL_KEY_LANTREL_FRIENDS_HOST, "ENVIRONMENT_KEY_SERVER_URL_LANTREL_FRIENDS_HOST"},
};

// Writes a missing text as a null value, while an empty text stays an empty text, so TextOf can
// tell the two apart when reading.
TesselValue OptionalText(const std::optional<std::string>& text)
{
    return text ? TesselValue(*text) : TesselValue();
}

// The reverse of OptionalText: a missing key, a null or a value of another type gives nullopt.
std::optional<std::string> TextOf(const TesselValue* value)
{
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

// Falls back to an empty dictionary, so a caller that must tell missing from empty has to test the
// value first, as decode does.
TesselValue::Dictionary DictionaryOf(const TesselValue* value)
{
    return value && value->dictionary() ? *value->dictionary() : TesselValue::Dictionary();
}

} // namespace

// A new container starts with both switches on, as the text "1", until flags are set. decode
// clears them again, so these defaults do not leak into a loaded container.
TesselEnvironmentDataContainer::TesselEnvironmentDataContainer()
    : mFlags(TesselValue::Dictionary{{TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS, "1"},
                                     {TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_UDID, "1"}})
{
    registerArchiveClass();
}

// Tells the archiver how to rebuild this class by name. The constructor calls it, but code that
// loads an archive before any container exists must call it first. The once flag keeps the
// registration to one per process, even when containers are made on several threads.
void TesselEnvironmentDataContainer::registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       TesselArchiver::registerClass(kArchiveClassName,
                                                     [](const TesselValue& encoded) -> TesselValue::ObjectPtr
                                                     { return decode(encoded); });
                   });
}

// Builds the dictionary under the lock, so the archive shows one consistent state. An unset
// answer, URL map or flag set leaves its key out, whereas an unset id or timestamp is written as
// null; decode reads both forms as missing.
TesselValue TesselEnvironmentDataContainer::encodeWithCoder() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselValue::Dictionary coded;
    coded["dataVersion"] = kDataVersion;
    if (mDirectionAnswer)
    {
        // The two entries are erased from a copy, so they stay out of the archive while the live
        // container keeps them. After loading they have to be supplied again, for instance through
        // setDirectionSecret.
        TesselValue::Dictionary answer = *mDirectionAnswer;
        answer.erase(kClientSecretKey);
        answer.erase(kAppKeyKey);
        coded[kDirectionKey] = std::move(answer);
    }
    if (mServerUrls)
    {
        TesselValue::Dictionary urls;
        for (const auto& [key, url] : *mServerUrls)
            urls[key] = url;
        coded[kServerUrlsKey] = std::move(urls);
    }
    if (mFlags)
        coded[kFlagsKey] = *mFlags;
    coded[kDeviceIdKey] = OptionalText(mQvDeviceId);
    coded[kAnonymousIdKey] = OptionalText(mAnonymousId);
    // The token lives in the keychain store only.
    coded[kTokenKey] = TesselValue();
    // Stored as a date value rather than a number, because decode accepts nothing but a date here.
    coded[kTimestampKey] = mDirectorTimestamp ? TesselValue::date(*mDirectorTimestamp) : TesselValue();
    return coded;
}

// Rebuilds a container from the dictionary encodeWithCoder makes. Input that is not a dictionary
// gives null; a single entry that is missing or of the wrong type is left unset and the rest still
// loads. The new container is not yet shared, so its fields are filled without the lock.
std::shared_ptr<TesselEnvironmentDataContainer>
TesselEnvironmentDataContainer::decode(const TesselValue& encoded)
{
    if (!encoded.dictionary())
        return nullptr;
    auto container = std::make_shared<TesselEnvironmentDataContainer>();
    const TesselValue* version = encoded.find("dataVersion");
    // The version is logged but does not change how the entries are read; a missing or non-numeric
    // one is logged as 0.
    TesselLog::getComponent().writeSource(TESSEL_LOG_VERBOSE, container.get(),
                                          "Loaded EnvironmentDataContainer using dataVersion, %d.",
                                          version && version->isNumber() ? version->intValue() : 0);
    const TesselValue* answer = encoded.find(kDirectionKey);
    container->mDirectionAnswer.reset();
    if (answer && answer->dictionary())
        container->mDirectionAnswer = *answer->dictionary();
    container->mServerUrls.reset();
    if (const TesselValue* urls = encoded.find(kServerUrlsKey); urls && urls->dictionary())
    {
        StringMap map;
        // An entry whose URL is not text is dropped alone; the other URLs are kept.
        for (const auto& [key, url] : *urls->dictionary())
            if (url.string())
                map[key] = *url.string();
        container->mServerUrls = std::move(map);
    }
    // A decoded container has only the switches its archive holds.
    container->mFlags.reset();
    // Without stored flags the set stays empty, and getOmbrantServerFlags then answers false for
    // each name.
    if (const TesselValue* flags = encoded.find(kFlagsKey); flags && flags->dictionary())
        container->mFlags = DictionaryOf(flags);
    container->mQvDeviceId = TextOf(encoded.find(kDeviceIdKey));
    container->mAnonymousId = TextOf(encoded.find(kAnonymousIdKey));
    // encodeWithCoder writes null here, so its archives give no token; one that does hold text
    // under this key is still read.
    container->mAnonymousUserToken = TextOf(encoded.find(kTokenKey));
    if (const TesselValue* stamp = encoded.find(kTimestampKey); stamp && stamp->isDate())
        container->mDirectorTimestamp = stamp->dateValue();
    return container;
}

// Returns a copy, which includes any entries added by setDirectionSecret; changing it does not
// touch the container.
std::optional<TesselValue::Dictionary> TesselEnvironmentDataContainer::getDirectionResponseDictionary() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mDirectionAnswer;
}

// Replaces the whole answer, so entries put in earlier by setDirectionSecret are lost unless the
// new answer holds them too. nullopt clears it.
void TesselEnvironmentDataContainer::setDirectionResponseDictionary(
    std::optional<TesselValue::Dictionary> answer)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mDirectionAnswer = std::move(answer);
}

// nullopt means no map was set, which is not the same as an empty map.
std::optional<TesselEnvironmentDataContainer::StringMap> TesselEnvironmentDataContainer::serverUrls() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mServerUrls;
}

void TesselEnvironmentDataContainer::setServerUrls(std::optional<StringMap> urls)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mServerUrls = std::move(urls);
}

std::optional<TesselValue::Dictionary> TesselEnvironmentDataContainer::ombrantFlags() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mFlags;
}

// Replaces the whole set: a flag left out of the new one then reads as false, even if it was on
// before.
void TesselEnvironmentDataContainer::setOmbrantFlags(std::optional<TesselValue::Dictionary> flags)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mFlags = std::move(flags);
}

std::optional<std::string> TesselEnvironmentDataContainer::qvDeviceId() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mQvDeviceId;
}

void TesselEnvironmentDataContainer::setQvDeviceId(std::optional<std::string> id)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mQvDeviceId = std::move(id);
}

std::optional<std::string> TesselEnvironmentDataContainer::ombrantAnonymousId() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mAnonymousId;
}

void TesselEnvironmentDataContainer::setOmbrantAnonymousId(std::optional<std::string> id)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mAnonymousId = std::move(id);
}

std::optional<std::string> TesselEnvironmentDataContainer::anonymousUserToken() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mAnonymousUserToken;
}

void TesselEnvironmentDataContainer::setAnonymousUserToken(std::optional<std::string> token)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mAnonymousUserToken = std::move(token);
}

// Seconds as a double, or nullopt when no timestamp has been set or loaded.
std::optional<double> TesselEnvironmentDataContainer::mostRecentDirectorResponseTimestamp() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mDirectorTimestamp;
}

void TesselEnvironmentDataContainer::setMostRecentDirectorResponseTimestamp(std::optional<double> seconds)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mDirectorTimestamp = seconds;
}

// Changes one entry in place under the lock, so it cannot lose another thread's change as a
// serverUrls and setServerUrls pair could. Passing nullopt removes the entry; the map is created
// first, so even a removal turns an unset map into an empty one.
void TesselEnvironmentDataContainer::setServerUrl(const std::string& key, std::optional<std::string> url)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mServerUrls)
        mServerUrls.emplace();
    if (url)
        (*mServerUrls)[key] = std::move(*url);
    else
        mServerUrls->erase(key);
}

// Works like setServerUrl, for one flag. A removed flag reads as false, not as the "1" a new
// container starts with.
void TesselEnvironmentDataContainer::setOmbrantFlag(const std::string& name, std::optional<TesselValue> value)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mFlags)
        mFlags.emplace();
    if (value)
        (*mFlags)[name] = std::move(*value);
    else
        mFlags->erase(name);
}

// Adds one entry to the direction answer, creating the answer if there is none, so
// getDirectionResponseDictionary is then no longer nullopt. encodeWithCoder strips just
// kClientSecretKey and kAppKeyKey: a value put in under another key does go into the archive.
void TesselEnvironmentDataContainer::setDirectionSecret(const std::string& key, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mDirectionAnswer)
        mDirectionAnswer.emplace();
    (*mDirectionAnswer)[key] = value;
}

// Takes the answer as a parameter and no lock, so a caller that passes mDirectionAnswer must hold
// mLock, as directionText does.
std::optional<std::string>
TesselEnvironmentDataContainer::textOf(const std::optional<TesselValue::Dictionary>& answer,
                                       const std::string& key)
{
    if (!answer)
        return std::nullopt;
    auto it = answer->find(key);
    if (it == answer->end() || it->second.isNull())
        return std::nullopt;
    // The description is used so that a value that is not text, such as a number, still gives a
    // text.
    return it->second.description();
}

// The lenient reader: it also converts values of other types and passes on an empty text. Use
// directionString where only real, non-empty text will do.
std::optional<std::string> TesselEnvironmentDataContainer::directionText(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return textOf(mDirectionAnswer, key);
}

// The strict reader: a missing entry, a value that is not text and an empty text all give nullopt,
// so a result is never empty.
std::optional<std::string> TesselEnvironmentDataContainer::directionString(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mDirectionAnswer)
        return std::nullopt;
    auto it = mDirectionAnswer->find(key);
    if (it == mDirectionAnswer->end() || !it->second.string() || it->second.string()->empty())
        return std::nullopt;
    return *it->second.string();
}

// A missing map and a missing key both give nullopt, which lets getKeysOfDifferences treat them
// alike.
std::optional<std::string> TesselEnvironmentDataContainer::getServerUrlWithKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mServerUrls)
        return std::nullopt;
    auto it = mServerUrls->find(key);
    return it == mServerUrls->end() ? std::nullopt : std::optional<std::string>(it->second);
}

// A flag is on only if it is present and its boolValue is true; a missing set or name counts as
// off.
bool TesselEnvironmentDataContainer::getOmbrantServerFlags(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mFlags)
        return false;
    auto it = mFlags->find(name);
    return it != mFlags->end() && it->second.boolValue();
}

// Reads the appUpgrade entry of the direction answer. 0 stands both for a stored 0 and for no
// usable result.
int TesselEnvironmentDataContainer::getLatestAppVersionCheckResult()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mDirectionAnswer)
        return 0;
    auto it = mDirectionAnswer->find("appUpgrade");
    if (it == mDirectionAnswer->end() || it->second.isNull())
        return 0;
    int result = it->second.intValue();
    // Values outside 0 to 2 become 0: a stored 2 stays 2, while 3 or -1 gives 0.
    return result >= 0 && result <= 2 ? result : 0;
}

// Unlike the version check, the number is not limited to a range: zero or a negative interval is
// passed on, so the caller has to check it. The invalid constant is returned when there is no
// answer or no telemetryFreq entry.
int TesselEnvironmentDataContainer::getTrackingPostInterval()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mDirectionAnswer)
        return TESSEL_OMBRANT_ENVIRONMENT_INVALID_INT_VALUE;
    auto it = mDirectionAnswer->find("telemetryFreq");
    if (it == mDirectionAnswer->end() || it->second.isNull())
        return TESSEL_OMBRANT_ENVIRONMENT_INVALID_INT_VALUE;
    return it->second.intValue();
}

// Gives the names of the values that differ, or nullopt when none do, so a returned set is never
// empty. A null `other` is compared as a container with nothing set. The values are fetched one at
// a time, so a change made by another thread meanwhile may show up in part of the result. The
// tracking interval and the timestamp are not compared.
std::optional<std::set<std::string>>
TesselEnvironmentDataContainer::getKeysOfDifferences(TesselEnvironmentDataContainer* other)
{
    std::set<std::string> keys;
    auto text = [](const std::optional<std::string>& mine, const std::optional<std::string>& theirs,
                   const char* key, std::set<std::string>& out)
    {
        // Comparing the optionals makes missing differ from an empty text, while two missing
        // values are equal.
        if (mine != theirs)
            out.insert(key);
    };
    // Each side is read under its own lock, so the two locks are never held together.
    TesselEnvironmentDataContainer empty;
    // A new container has both flags on; without this, flags that are on here would not be
    // reported against a null `other`.
    empty.setOmbrantFlags(std::nullopt);
    TesselEnvironmentDataContainer* theirs = other ? other : &empty;
    text(qvDeviceId(), theirs->qvDeviceId(), "ENVIRONMENT_KEY_QVDEVICEID", keys);
    text(getQVHardwareId(), theirs->getQVHardwareId(), "ENVIRONMENT_KEY_QVHARDWAREID", keys);
    text(ombrantAnonymousId(), theirs->ombrantAnonymousId(), "ENVIRONMENT_KEY_OMBRANTID", keys);
    text(getSellId(), theirs->getSellId(), "ENVIRONMENT_KEY_SELLID", keys);
    text(getProductId(), theirs->getProductId(), "ENVIRONMENT_KEY_PRODUCTID", keys);
    text(anonymousUserToken(), theirs->anonymousUserToken(), "ENVIRONMENT_KEY_ANONYMOUS_USER_TOKEN", keys);
    // Goes through the listed URL keys alone; a server URL stored under another key can change
    // without being reported.
    for (const auto& [urlKey, differenceKey] : kUrlDifferences)
        text(getServerUrlWithKey(urlKey), theirs->getServerUrlWithKey(urlKey), differenceKey, keys);
    // Compared as booleans, so a flag that is missing on one side and off on the other is no
    // difference.
    if (getOmbrantServerFlags(TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS) !=
        theirs->getOmbrantServerFlags(TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS))
        keys.insert("ENVIRONMENT_KEY_SERVER_FLAG_CAN_SEND_MAC_ADDRESS");
    if (getOmbrantServerFlags(TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_UDID) !=
        theirs->getOmbrantServerFlags(TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_UDID))
        keys.insert("ENVIRONMENT_KEY_SERVER_FLAG_CAN_SEND_UDID");
    // Compared after the limit to 0 to 2, so a stored 7 on one side and no entry on the other
    // count as equal.
    if (getLatestAppVersionCheckResult() != theirs->getLatestAppVersionCheckResult())
        keys.insert("ENVIRONMENT_KEY_APPVERSION_CHECK_RESULT");
    if (keys.empty())
        return std::nullopt;
    return keys;
}

} // namespace Vask
