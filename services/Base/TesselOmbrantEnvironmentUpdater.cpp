/*
 * Runs one start-up sequence against the back end and collects the answers in a container of its
 * own. The requests are chained through their response callbacks: direction, switches, then
 * validation of a cached device id or a request for a new one, and finally the anonymous id. The
 * order matters, because later requests take their sellId, server addresses and device id from
 * what earlier steps put in the container. Each path ends in onStartUpSequenceFinished(), with a
 * null error for success. The request closures own the updater, which keeps it alive from one step
 * to the next.
 */
#include "services/Base/TesselOmbrantEnvironmentUpdater.h"

#include "platform/Preferences.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselOmbrantNetwork.h"
#include "services/Base/TesselOmbrantResponse.h"
#include "services/Base/TesselUtility.h"

#include <ctime>
#include <mutex>

namespace Vask
{

namespace
{

// Guards the table of endpoint overrides, which is shared by all updaters in the process.
std::mutex gEndpointLock;

// Returns a reference into the shared table, so the caller must hold gEndpointLock for as long as
// it uses it. Numbers outside 1 to 3 map to slot 0, which setDirectorEndpoint() does not write, so
// it stays empty.
std::string& Endpoint(int configuration)
{
    // Allocated once and not freed, so the table remains usable by code that runs while static
    // objects are being destroyed.
    static auto* endpoints = new std::string[4];
    return endpoints[configuration >= 1 && configuration <= 3 ? configuration : 0];
}

std::string DefaultEndpoint(int configuration)
{
    switch (configuration)
    {
    case 1:
        return "http://director-int.tessel.invalid:8081";
    case 2:
        return "https://director-stage.tessel.invalid";
    default:
        return "https://director.tessel.invalid";
    }
}

// An empty slot means no override, so setting an empty address brings the default back. The string
// is returned by value because a reference could be changed by another thread once the lock is
// released.
std::string ConfiguredEndpoint(int configuration)
{
    std::lock_guard<std::mutex> guard(gEndpointLock);
    const std::string& set = Endpoint(configuration);
    return set.empty() ? DefaultEndpoint(configuration) : set;
}

// A missing entry, a value of another type and an empty string all come back as nullopt, so
// callers can supply their fallback with value_or().
std::optional<std::string> UserDefaultString(const char* key)
{
    std::optional<Preferences::Value> value = Preferences::Shared().Get(key);
    if (!value)
        return std::nullopt;
    const std::string* text = std::get_if<std::string>(&*value);
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

TesselValue::Dictionary ToParameters(const std::map<std::string, std::string>& parameters)
{
    TesselValue::Dictionary out;
    for (const auto& [name, value] : parameters)
        out[name] = value;
    return out;
}

} // namespace

// The new container keeps the partial answers of a failed run away from the data its owner is
// still using.
TesselOmbrantEnvironmentUpdater::TesselOmbrantEnvironmentUpdater(TesselBaseCore* core)
    : mCore(core), mContainer(std::make_shared<TesselEnvironmentDataContainer>())
{
}

// Applies to the whole process, and takes effect when a direction request next asks for its
// address. Configurations other than 1 to 3 are ignored; 4 reads its address from the preferences
// instead.
void TesselOmbrantEnvironmentUpdater::setDirectorEndpoint(int configuration, const std::string& url)
{
    std::lock_guard<std::mutex> guard(gEndpointLock);
    if (configuration >= 1 && configuration <= 3)
        Endpoint(configuration) = url;
}

// Configurations 1 to 3 use the override or the default. 4 uses the address in the preferences,
// and that of 3 when the entry is missing or blank. Without a core the number is 0, which is
// logged as unknown and falls back to 3.
std::string TesselOmbrantEnvironmentUpdater::getOmbrantDirectorServerUrl() const
{
    int configuration = mCore ? mCore->configuration() : 0;
    switch (configuration)
    {
    case 1:
    case 2:
    case 3:
        return ConfiguredEndpoint(configuration);
    case 4:
        return UserDefaultString(kCustomEndpointKey).value_or(ConfiguredEndpoint(3));
    default:
        TesselLog::getComponent().writeSource(
            TESSEL_LOG_FATAL, this,
            "Request for Ombrant Director server URL with unknown TesselConfiguration, %d.", configuration);
        return ConfiguredEndpoint(3);
    }
}

// Follows the same cases as getOmbrantDirectorServerUrl(). The direction request sends this name
// to that address, so a new configuration has to be handled in both.
std::string TesselOmbrantEnvironmentUpdater::getOmbrantServerEnvironmentName() const
{
    int configuration = mCore ? mCore->configuration() : 0;
    if (configuration >= 1 && configuration <= 3)
        return TesselBase::configurationToName(configuration);
    if (configuration == 4)
        return UserDefaultString(kCustomEnvironmentNameKey).value_or("live");
    TesselLog::getComponent().writeSource(
        TESSEL_LOG_FATAL, this,
        "Request for Ombrant server environment name with unknown TesselConfiguration, %d.", configuration);
    return "live";
}

// The updater must be owned by a shared_ptr before this call, since the steps use
// shared_from_this(). The completion is stored ahead of the first test, and an early failure runs
// it before this method returns.
void TesselOmbrantEnvironmentUpdater::startOmbrantStartupSequenceWithPreviousEnvironmentData(
    std::shared_ptr<TesselEnvironmentDataContainer> previous, Completion completion)
{
    mCompletion = std::move(completion);
    mPrevious = std::move(previous);
    TesselNetwork* network = TesselNetwork::getComponent();
    // The status is read again here because it can change between the owner's check and this call.
    if (!network || network->getNetworkStatus() != TESSEL_NETWORK_OK)
    {
        onStartUpSequenceFinished(TesselError::errorWithErrorCode(1003, "Network is not reachable"), nullptr);
        return;
    }
    callOmbrantGetDirection();
}

// The completion is moved out before it is called, so a second finish does nothing. Clearing the
// member also ends the ownership cycle with the closure, which holds a pointer to this updater.
void TesselOmbrantEnvironmentUpdater::onStartUpSequenceFinished(TesselErrorPtr error, TesselErrorPtr)
{
    Completion completion = std::move(mCompletion);
    mCompletion = nullptr;
    if (completion)
        completion(std::move(error));
}

// The bundle id and device string are checked before a request is made. Without an application
// component the first is unset, so the sequence ends with code 300.
void TesselOmbrantEnvironmentUpdater::callOmbrantGetDirection()
{
    TesselLog& log = TesselLog::getComponent();
    TesselApplicationEnvironment* application = TesselApplicationEnvironment::getComponent();
    std::optional<std::string> bundleId = application ? application->getApplicationBundleId() : std::nullopt;
    std::string device = application ? application->getDeviceString() : std::string();
    if (!bundleId || bundleId->empty())
    {
        log.writeSource(TESSEL_LOG_ERROR, this, "getDirection: Bundle ID is invalid (likely nil)");
        onStartUpSequenceFinished(
            TesselError::errorWithErrorCode(300, "Ombrant \"get direction\" got invalid bundle ID."),
            nullptr);
        return;
    }
    if (device.empty())
    {
        log.writeSource(TESSEL_LOG_ERROR, this, "getDirection: Apple Device String is invalid (likely nil)");
        onStartUpSequenceFinished(
            TesselError::errorWithErrorCode(300, "Ombrant \"get direction\" got invalid Apple Device ID."),
            nullptr);
        return;
    }
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    if (!network)
    {
        onStartUpSequenceFinished(TesselError::errorWithErrorCode(1003, "Network is not reachable"), nullptr);
        return;
    }
    TesselValue::Dictionary parameters = {{"bundleId", *bundleId},
                                          {"deviceString", device},
                                          {"serverEnvironment", getOmbrantServerEnvironmentName()},
                                          {"sdkVer", TESSEL_RELEASE_VERSION},
                                          {"apiVer", kApiVersion}};
    // The captured pointer keeps the updater alive until the response arrives, even if its owner
    // has dropped it in the meantime.
    auto self = shared_from_this();
    network->sendGetRequestWithBaseUrl(
        getOmbrantDirectorServerUrl(), kDirectionApi, parameters,
        [self](TesselOmbrantNetworkConnectionHandle& handle)
        {
            TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, self.get(), "GETDIRECTION FINISHED");
            const TesselOmbrantResponse& response = handle.response();
            std::optional<TesselValue::Dictionary> answer = response.jsonData();
            // Stays 0 when the body is not readable as JSON or has no resultCode, so the server
            // counts as unavailable only if it says so explicitly.
            int resultCode = 0;
            if (answer)
                if (auto it = answer->find("resultCode"); it != answer->end())
                    resultCode = it->second.intValue();
            TesselErrorPtr error = response.error();
            // A timeout, 1007, is tested first and becomes 2002; otherwise a result of -70002
            // becomes 2001, even if the response also has an error. So 1007 together with -70002
            // yields 2002. Other errors pass through unchanged. The owner starts its rate limit on
            // 2001 and 2002, so these two codes must stay in step with it.
            if (error || resultCode == -70002)
            {
                TesselErrorPtr finished = error;
                if (error && error->code() == 1007)
                    finished = TesselError::errorWithErrorCode(
                        2002, "Ombrant /getDirectionByBundleId request timed out.");
                else if (resultCode == -70002)
                    finished =
                        TesselError::errorWithErrorCode(2001, "Ombrant ServerUnavailable signal received.");
                self->onStartUpSequenceFinished(finished, error);
                return;
            }
            // The container has to be filled before the next step, which reads the sellId from it.
            applyDirectionAnswer(*self->mContainer, answer, TesselUtility::currentTime());
            self->callOmbrantGetSwitches();
        });
}

// The sellId is required, and without it the sequence ends with code 300. The flags are optional:
// if the network component is missing or the response has an error, the sequence still goes on to
// the device id.
void TesselOmbrantEnvironmentUpdater::callOmbrantGetSwitches()
{
    std::optional<std::string> sellId = mContainer->getSellId();
    if (!sellId || sellId->empty())
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_ERROR, this,
                                              "sellId invalid in getSwitches. Aborting.");
        onStartUpSequenceFinished(
            TesselError::errorWithErrorCode(300, "Ombrant \"get switches\" got invalid sellId."), nullptr);
        return;
    }
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    if (!network)
    {
        afterSwitches();
        return;
    }
    auto self = shared_from_this();
    network->sendGetRequestWithBaseUrl(
        mContainer->getServerUrlWithKey(TESSEL_SERVER_URL_KEY_OMBRANT_DIRECTOR).value_or(""), kSwitchesApi,
        {{"sellId", *sellId}},
        [self](TesselOmbrantNetworkConnectionHandle& handle)
        {
            const TesselOmbrantResponse& response = handle.response();
            if (!response.error())
            {
                // The dictionary is put in place before applySwitchesAnswer() sets single flags in
                // the container.
                if (!self->mContainer->ombrantFlags())
                {
                    TesselLog::getComponent().writeSource(
                        TESSEL_LOG_ERROR, self.get(),
                        "m_ombrantFlags nil in getSwitches response handling. Creating dictionary. Check "
                        "initialization.");
                    self->mContainer->setOmbrantFlags(TesselValue::Dictionary());
                }
                applySwitchesAnswer(*self->mContainer, response.jsonData());
            }
            self->afterSwitches();
        });
}

// Replaces the timestamp, the response and the address table in one go. The table is built in a
// local map and handed over at the end, so addresses from an earlier answer do not linger.
void TesselOmbrantEnvironmentUpdater::applyDirectionAnswer(
    TesselEnvironmentDataContainer& container, const std::optional<TesselValue::Dictionary>& answer,
    double now)
{
    container.setMostRecentDirectorResponseTimestamp(now);
    container.setDirectionResponseDictionary(answer);
    TesselEnvironmentDataContainer::StringMap urls;
    if (answer)
        if (auto it = answer->find("serverData"); it != answer->end() && it->second.array())
            for (const TesselValue& entry : *it->second.array())
            {
                // Entries are applied in order and the last one for a key wins. If the first entry
                // gives key A the value X and a later one gives A a null value, A is erased and
                // the table ends without it. Entries without a key are skipped.
                const TesselValue* key = entry.find("key");
                if (!key || key->isNull())
                    continue;
                const TesselValue* value = entry.find("value");
                if (value && !value->isNull())
                    urls[key->description()] = value->description();
                else
                    urls.erase(key->description());
            }
    container.setServerUrls(std::move(urls));
}

// Flags are set one by one, so those not named in the answer keep their state. Without an answer
// or a switchPair array nothing changes.
void TesselOmbrantEnvironmentUpdater::applySwitchesAnswer(
    TesselEnvironmentDataContainer& container, const std::optional<TesselValue::Dictionary>& answer)
{
    if (!answer)
        return;
    auto it = answer->find("switchPair");
    if (it == answer->end() || !it->second.array())
        return;
    for (const TesselValue& pair : *it->second.array())
    {
        const TesselValue* name = pair.find("switchName");
        if (!name || name->isNull())
            continue;
        // An absent or null switchOn is passed on as nullopt, which keeps it apart from a switch
        // that was sent with a value.
        const TesselValue* on = pair.find("switchOn");
        container.setOmbrantFlag(name->description(),
                                 on && !on->isNull() ? std::optional<TesselValue>(*on) : std::nullopt);
    }
}

// The id is looked up in the previous data because the new container has none at this point. A
// blank id counts as none, and so does a first run without previous data.
void TesselOmbrantEnvironmentUpdater::afterSwitches()
{
    std::optional<std::string> cached = mPrevious ? mPrevious->qvDeviceId() : std::nullopt;
    if (cached && !cached->empty())
        callOmbrantValidateQVDeviceId();
    else
        callOmbrantGetQVDeviceId();
}

// Builds the parameters common to getting and validating a device id. A hardware id or vendor id
// that is not available is left out rather than sent blank.
std::map<std::string, std::string> TesselOmbrantEnvironmentUpdater::deviceParameters() const
{
    std::map<std::string, std::string> parameters = {{"apiVer", kApiVersion}};
    if (std::optional<std::string> hardware = mContainer->getQVHardwareId())
        parameters["hwId"] = *hardware;
    TesselApplicationEnvironment* application = TesselApplicationEnvironment::getComponent();
    // The flag is read from the new container, so this must run after the switches step. Only the
    // hash of the address is sent; without an application component it is the hash of an empty
    // string.
    if (mContainer->getOmbrantServerFlags(TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS))
        parameters["macHash"] =
            TesselUtility::SHA256HashString(application ? application->getMACAddress() : std::string());
    if (application)
        if (std::optional<std::string> vendor = application->getIdentifierForVendor())
            parameters["vendorID"] = *vendor;
    return parameters;
}

// Reached directly when no id is cached, or from validation when the server rejects the cached
// one. A missing network component ends the sequence at once with 2003, without the retry that a
// failed response gets.
void TesselOmbrantEnvironmentUpdater::callOmbrantGetQVDeviceId()
{
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    if (!network)
    {
        onStartUpSequenceFinished(TesselError::errorWithErrorCode(2003, "GetQVDeviceId call failed"),
                                  nullptr);
        return;
    }
    auto self = shared_from_this();
    network->sendGetRequestWithBaseUrl(
        mContainer->getServerUrlWithKey(TESSEL_SERVER_URL_KEY_OMBRANT_USER).value_or(""), kDeviceIdApi,
        ToParameters(deviceParameters()),
        [self](TesselOmbrantNetworkConnectionHandle& handle)
        {
            TesselLog& log = TesselLog::getComponent();
            const TesselOmbrantResponse& response = handle.response();
            if (TesselErrorPtr error = response.error())
            {
                // The counter belongs to the updater and is not reset, so a run makes one retry of
                // this request: the first failure asks again, and the second ends with 2003.
                if (self->mGetDeviceIdRetryCount == 0)
                {
                    self->mGetDeviceIdRetryCount = 1;
                    log.writeSource(TESSEL_LOG_DEBUG, self.get(),
                                    "GetQVDeviceID, call failed. Making retry attempt number %d.", 1);
                    self->callOmbrantGetQVDeviceId();
                    return;
                }
                log.writeSource(TESSEL_LOG_DEBUG, self.get(), "GetQVDeviceID Error (%@)", error);
                self->onStartUpSequenceFinished(
                    TesselError::errorWithErrorCode(2003, "GetQVDeviceId call failed"), error);
                return;
            }
            log.writeSource(TESSEL_LOG_DEBUG, self.get(), "GetQVDeviceID Success");
            // A response without a deviceId is not caught here but in callOmbrantGetAnonUid(),
            // which tests the stored id and ends with code 300.
            self->mContainer->setQvDeviceId(
                TesselEnvironmentDataContainer::textOf(response.jsonData(), "deviceId"));
            self->callOmbrantGetAnonUid();
        });
}

// Asks the server whether the id from the previous data is still good. A rejection leads to a
// request for a new id, while other failures are retried once and then end the sequence with 2004.
void TesselOmbrantEnvironmentUpdater::callOmbrantValidateQVDeviceId()
{
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    if (!network)
    {
        onStartUpSequenceFinished(TesselError::errorWithErrorCode(2004, "ValidateQVDeviceId call failed"),
                                  nullptr);
        return;
    }
    // Built anew for each attempt, with the cached id added, so the retry sends the id that
    // mPrevious holds at that time.
    std::map<std::string, std::string> parameters = deviceParameters();
    if (std::optional<std::string> cached = mPrevious ? mPrevious->qvDeviceId() : std::nullopt;
        cached && !cached->empty())
        parameters["qvdeviceid"] = *cached;
    auto self = shared_from_this();
    network->sendGetRequestWithBaseUrl(
        mContainer->getServerUrlWithKey(TESSEL_SERVER_URL_KEY_OMBRANT_USER).value_or(""), kValidateApi,
        ToParameters(parameters),
        [self](TesselOmbrantNetworkConnectionHandle& handle)
        {
            TesselLog& log = TesselLog::getComponent();
            const TesselOmbrantResponse& response = handle.response();
            TesselErrorPtr error = response.error();
            if (!error)
            {
                log.writeSource(TESSEL_LOG_DEBUG, self.get(), "ValidateQVDeviceID Success");
                // The id in the response is stored, not the cached one that was sent, so the
                // server can answer with a different id.
                self->mContainer->setQvDeviceId(
                    TesselEnvironmentDataContainer::textOf(response.jsonData(), "deviceId"));
                self->callOmbrantGetAnonUid();
                return;
            }
            log.writeSource(TESSEL_LOG_DEBUG, self.get(), "ValidateQVDeviceID Error (%@)", error);
            // The server wants the cached id forgotten. mPrevious is the object the owner still
            // holds as its data, so clearing the id here also means that, should this run fail,
            // the next one asks for a new id instead of validating the old one.
            if (error->code() == -20094)
            {
                if (self->mPrevious)
                    self->mPrevious->setQvDeviceId(std::nullopt);
                log.writeSource(
                    TESSEL_LOG_DEBUG, self.get(),
                    "ValidateQVDeviceID, Server signal received to delete cached QV Device ID. Making "
                    "request to get a new QV Device ID.");
                self->callOmbrantGetQVDeviceId();
            }
            else if (error->code() == -20093)
            {
                // Unlike the case above, the cached id is left in mPrevious. If this run succeeds,
                // the new container replaces it; if it fails, a later run can offer the id for
                // validation again.
                log.writeSource(
                    TESSEL_LOG_DEBUG, self.get(),
                    "ValidateQVDeviceID, QVDeviceID validation failed. Making request to get a new QV "
                    "Device ID.");
                self->callOmbrantGetQVDeviceId();
            }
            else if (self->mValidateRetryCount == 0)
            {
                // Validation has a counter of its own, apart from the one for getting an id. In
                // the longest case a run sends four device requests: validation fails and is
                // repeated, the repeat is rejected with -20093, and the request for a new id also
                // fails once and is repeated.
                self->mValidateRetryCount = 1;
                log.writeSource(TESSEL_LOG_DEBUG, self.get(),
                                "ValidateQVDeviceID, call failed. Making retry attempt number %d.", 1);
                self->callOmbrantValidateQVDeviceId();
            }
            else
                self->onStartUpSequenceFinished(
                    TesselError::errorWithErrorCode(2004, "ValidateQVDeviceId call failed"), error);
        });
}

// The last step. It needs the device id that the step before put in the container, and a missing
// network component ends the sequence with the same code 300 as a missing id.
void TesselOmbrantEnvironmentUpdater::callOmbrantGetAnonUid()
{
    std::optional<std::string> device = mContainer->qvDeviceId();
    TesselOmbrantNetwork* network = TesselOmbrantNetwork::getComponent();
    if (!device || device->empty() || !network)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_ERROR, this,
                                              "GetAnonUid failed, QVDeviceID is invalid");
        onStartUpSequenceFinished(
            TesselError::errorWithErrorCode(300, "Ombrant \"get anonymous id\" got invalid QVDeviceID."),
            nullptr);
        return;
    }
    TesselValue::Dictionary parameters = {
        {"apiVer", kApiVersion}, {"updatePriority", "false"}, {"qvdeviceid", *device}};
    if (std::optional<std::string> hardware = mContainer->getQVHardwareId())
        parameters["hwId"] = *hardware;
    auto self = shared_from_this();
    network->sendGetRequestWithBaseUrl(
        mContainer->getServerUrlWithKey(TESSEL_SERVER_URL_KEY_OMBRANT_USER).value_or(""), kAnonUidApi,
        parameters,
        [self](TesselOmbrantNetworkConnectionHandle& handle)
        {
            TesselLog& log = TesselLog::getComponent();
            const TesselOmbrantResponse& response = handle.response();
            // There is no retry here: the first failure ends the sequence with 2005. The owner
            // adopts nothing from a failed run, so the device id obtained just before is not taken
            // over either.
            if (TesselErrorPtr error = response.error())
            {
                log.writeSource(TESSEL_LOG_DEBUG, self.get(), "GETANON Error, (%@)", error);
                self->onStartUpSequenceFinished(
                    TesselError::errorWithErrorCode(2005, "Ombrant \"get anonymous id\" call failed."),
                    error);
                return;
            }
            log.writeSource(TESSEL_LOG_DEBUG, self.get(), "GETANON Success");
            self->mContainer->setOmbrantAnonymousId(
                TesselEnvironmentDataContainer::textOf(response.jsonData(), "uid"));
            // The null error is the signal for the owner to take over the container, so the
            // anonymous id has to be stored before this call.
            self->onStartUpSequenceFinished(nullptr, nullptr);
        });
}

} // namespace Vask
