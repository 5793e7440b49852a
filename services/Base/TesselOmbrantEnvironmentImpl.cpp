/*
 * Holds the environment values fetched from the back end and decides when to fetch them again.
 * Readers share one container pointer under mLock, and some of them first try to start an update,
 * which waits for the network when it has to. An updater object does the fetching and reports to
 * onUpdateFinished, which on success swaps in the new container, saves it and posts notifications
 * before letting the updater go, so a held mUpdater is what marks an update as running. Restoring
 * loads the saved container before its age is judged, and suspending lets go of the updater so
 * that a late result is not adopted.
 */
#include "services/Base/TesselOmbrantEnvironmentImpl.h"

#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselOmbrantEnvironmentUpdater.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Base/TesselResultInfo.h"
#include "services/Base/TesselUtility.h"

namespace Vask
{

namespace
{

// A non-null result tells the caller that the request stopped before
// startOmbrantEnvironmentUpdate(). The reason is passed as an argument, not as the format, so a
// percent sign in it is not read as a conversion.
TesselErrorPtr NotDue(const char* reason)
{
    return TesselError::errorWithErrorCode(2006, "%@", reason);
}

// An OK that no probe has answered yet does not count: the start-up sequence waits for the
// verdict, which is announced either way.
bool IsNetworkOk()
{
    TesselNetwork* network = TesselNetwork::getComponent();
    return network && network->getNetworkStatus() == TESSEL_NETWORK_OK &&
           !network->isNetworkStatusProvisional();
}

} // namespace

// mAlive is a token with this object as its one lasting owner. Callbacks capture a raw this next
// to a weak reference to the token, and go on only while the token can still be locked.
TesselOmbrantEnvironmentImpl::TesselOmbrantEnvironmentImpl(TesselBaseCore* core)
    : mCore(core), mAlive(std::make_shared<bool>(true))
{
    TesselEnvironmentDataContainer::registerArchiveClass();
}

TesselOmbrantEnvironmentImpl::~TesselOmbrantEnvironmentImpl()
{
    stopObservingNetwork();
}

// The token goes first, so a notification or completion arriving during the remaining steps
// already finds it expired. Nothing sets mAlive again, so callbacks registered afterwards do
// nothing either.
void TesselOmbrantEnvironmentImpl::retire()
{
    mAlive.reset();
    stopObservingNetwork();
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mUpdater.reset();
}

// This clock serves the rate limit alone. The age of the data is measured with
// TesselUtility::currentTime(), the clock its stamp was taken from, and readings of the two are
// not to be mixed.
double TesselOmbrantEnvironmentImpl::now() const
{
    return RunLoop::Main().Now();
}

// The returned pointer shares ownership, so a caller can go on using its container after an update
// has replaced mData. The lock covers the pointer, not the contents of the container.
std::shared_ptr<TesselEnvironmentDataContainer> TesselOmbrantEnvironmentImpl::environmentData() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mData;
}

// The result of the check is ignored on purpose of speed for the getter: it answers at once from
// what is held, possibly null, and an update begun here serves later calls.
std::shared_ptr<TesselEnvironmentDataContainer> TesselOmbrantEnvironmentImpl::checkedData()
{
    checkAndInitiateOmbrantEnvironmentUpdate();
    return environmentData();
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getQVDeviceId()
{
    auto data = checkedData();
    return data ? data->getQVDeviceId() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getOmbrantId()
{
    auto data = checkedData();
    return data ? data->getOmbrantId() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getSellId()
{
    auto data = checkedData();
    return data ? data->getSellId() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getProductId()
{
    auto data = checkedData();
    return data ? data->getProductId() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getQVHardwareId()
{
    auto data = checkedData();
    return data ? data->getQVHardwareId() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getCorvelClientId()
{
    auto data = checkedData();
    return data ? data->getCorvelClientId() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getCorvelClientSecret()
{
    auto data = checkedData();
    return data ? data->getCorvelClientSecret() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getVrxTlqAppKey()
{
    auto data = checkedData();
    return data ? data->getVrxTlqAppKey() : std::nullopt;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getServerUrlWithKey(const std::string& key)
{
    auto data = checkedData();
    return data ? data->getServerUrlWithKey(key) : std::nullopt;
}

bool TesselOmbrantEnvironmentImpl::getOmbrantServerFlags(const std::string& name)
{
    auto data = checkedData();
    return data && data->getOmbrantServerFlags(name);
}

// Reads environmentData() rather than checkedData(), so asking starts no update. Without a
// container the answer is 0.
int TesselOmbrantEnvironmentImpl::getLatestAppVersionCheckResult()
{
    auto data = environmentData();
    return data ? data->getLatestAppVersionCheckResult() : 0;
}

int TesselOmbrantEnvironmentImpl::getTrackingPostInterval()
{
    auto data = environmentData();
    return data ? data->getTrackingPostInterval() : TESSEL_OMBRANT_ENVIRONMENT_INVALID_INT_VALUE;
}

// A container alone is not enough: restoring can build one that holds just the anonymous user
// token, and without a direction response that counts as no data.
bool TesselOmbrantEnvironmentImpl::isDataAvailable()
{
    auto data = environmentData();
    return data && data->getDirectionResponseDictionary().has_value();
}

bool TesselOmbrantEnvironmentImpl::isUpdateInProgress()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mUpdater != nullptr;
}

std::optional<std::string> TesselOmbrantEnvironmentImpl::getAnonymousUserToken()
{
    auto data = environmentData();
    return data ? data->getAnonymousUserToken() : std::nullopt;
}

bool TesselOmbrantEnvironmentImpl::isInOmbrantEnvironmentUpdateRateLimitingPeriod() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // The test says that at most 60 seconds have passed. With the trigger at 100 and the clock at
    // 130, -30 >= -60 holds and the limit applies; at 160 it still applies, and at 161 it is over.
    // An expired trigger can stay in place, since the comparison alone decides.
    return mRateLimitTrigger && mRateLimitTrigger.value() - now() >= -kRateLimitSeconds;
}

void TesselOmbrantEnvironmentImpl::startOmbrantEnvironmentUpdateRateLimiting()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mRateLimitTrigger = now();
}

void TesselOmbrantEnvironmentImpl::clearOmbrantEnvironmentUpdateRateLimiting()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mRateLimitTrigger.reset();
}

// The checks run in order: running update, cached response, rate limit. A director timestamp of
// any age counts as cached here; staleness is judged on restore and resume. Null means the request
// was passed on, which may still leave it waiting for the network.
TesselErrorPtr TesselOmbrantEnvironmentImpl::checkAndInitiateOmbrantEnvironmentUpdate()
{
    {
        // The lock is recursive because the rate-limit query below takes it again. It is released
        // before the start, which posts notifications and can complete synchronously; the start
        // then tests mUpdater once more, as another thread may have come first.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        if (mUpdater)
            return NotDue("Update in progress.");
        if (mData && mData->mostRecentDirectorResponseTimestamp())
            return NotDue("Environment data already cached.");
        if (isInOmbrantEnvironmentUpdateRateLimitingPeriod())
        {
            // With the trigger at 100 and the clock at 130, the message reports 60 + (100 - 130) =
            // 30 seconds left.
            TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                                  "Attempt to re-initiate Ombrant environment update blocked "
                                                  "by rate limiting. %.2f seconds of rate "
                                                  "limiting left",
                                                  kRateLimitSeconds + (mRateLimitTrigger.value() - now()));
            return NotDue("Ombrant environment update rate limit in effect.");
        }
    }
    startOmbrantEnvironmentUpdate();
    return nullptr;
}

// Starts at once or, without a confirmed network, leaves an observer that starts later. The rate
// limit is not consulted here, as it belongs to checkAndInitiateOmbrantEnvironmentUpdate().
void TesselOmbrantEnvironmentImpl::startOmbrantEnvironmentUpdate()
{
    TesselLog& log = TesselLog::getComponent();
    std::shared_ptr<TesselOmbrantEnvironmentUpdater> updater;
    std::shared_ptr<TesselEnvironmentDataContainer> previous;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        if (mUpdater)
        {
            log.writeSource(
                TESSEL_LOG_DEBUG, this,
                "Attempt made to start Ombrant environment update while a previous one is active. "
                "Exiting.");
            return;
        }
        if (!IsNetworkOk())
        {
            std::weak_ptr<bool> alive = mAlive;
            mNetworkObservers.push_back(
                NotificationCenter::Default().AddObserver(TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, nullptr,
                                                          [this, alive](const Notification&)
                                                          {
                                                              if (alive.lock())
                                                                  onNetworkStatusChange();
                                                          }));
            // Read again once observed: an OK announced by the network thread in between is
            // either seen here or heard by the observer.
            if (!IsNetworkOk())
                return;
            // The network came up in between, so this call goes on by itself. An observer left
            // behind would start another update at a later status change.
            stopObservingNetwork();
        }
        // Creating and storing the updater under the same lock as the test of mUpdater keeps two
        // threads from both starting one.
        updater = std::make_shared<TesselOmbrantEnvironmentUpdater>(mCore);
        mUpdater = updater;
        // The baseline is the same object as mData, not a copy. The updater takes the cached
        // device id from it and can clear the id there, and onUpdateFinished compares the new
        // values with it.
        mPrevious = mData;
        previous = mPrevious;
    }
    // Posted before the sequence begins, because the sequence can fail synchronously and the
    // finished notification would then come ahead of this one.
    TesselResultInfo started;
    NotificationCenter::Default().Post(TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_STARTED,
                                       nullptr, started);
    std::weak_ptr<bool> alive = mAlive;
    // The completion captures the updater so that onUpdateFinished can tell which run has ended.
    // Updater and closure own each other until onStartUpSequenceFinished() moves the closure out,
    // so a run has to end there to be freed.
    updater->startOmbrantStartupSequenceWithPreviousEnvironmentData(
        previous,
        [this, alive, updater](TesselErrorPtr error)
        {
            if (alive.lock())
                onUpdateFinished(updater, std::move(error));
        });
}

// Adopts the result or reports a failure, with the notifications posted after mLock is released.
// In both cases the updater is dropped last.
void TesselOmbrantEnvironmentImpl::onUpdateFinished(
    const std::shared_ptr<TesselOmbrantEnvironmentUpdater>& updater, TesselErrorPtr error)
{
    TesselLog& log = TesselLog::getComponent();
    NotificationCenter& center = NotificationCenter::Default();
    std::shared_ptr<TesselEnvironmentDataContainer> fresh;
    std::shared_ptr<TesselEnvironmentDataContainer> previous;
    bool current = false;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Only the held updater's data is adopted: a late completion of an abandoned update
        // fails, and leaves a newer update running.
        current = mUpdater == updater;
        // Testing mUpdater and replacing mData under one lock keeps suspend() from dropping the
        // updater between the two steps.
        if (!error && current && updater->environmentDataContainer())
        {
            fresh = updater->environmentDataContainer();
            previous = mPrevious;
            mData = fresh;
        }
    }
    if (fresh)
    {
        // The save comes ahead of the notifications, so observers react after the stores have been
        // handled.
        saveEnvironmentDataToPersistent();
        // previous is null when nothing was held before the update. Without a set of differences
        // the data-changed notification is left out, while the two below are still posted.
        if (std::optional<std::set<std::string>> changed = fresh->getKeysOfDifferences(previous.get()))
        {
            log.writeSource(TESSEL_LOG_DEBUG, this, "Update finished. Values changed: ");
            for (const std::string& key : *changed)
                log.writeSource(TESSEL_LOG_DEBUG, this, "%@", key);
            center.Post(TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_DATA_CHANGED);
        }
        TesselResultInfo success;
        center.Post(TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_APP_VERSION_CHECK_FINISHED, nullptr, success);
        // Posted while the update still counts as in progress: an observer that reads a value
        // starts no new update.
        center.Post(TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, nullptr, success);
        dropUpdater(updater);
        return;
    }
    log.writeSource(TESSEL_LOG_ERROR, this, "StartupError(%@)", error);
    // The updater reports 2002 for a direction request that timed out and 2001 for a server that
    // called itself unavailable. Other failures, such as 2003 for the device id, open no window,
    // so the next getter may try again if no response is cached.
    if (error && (error->code() == 2002 || error->code() == 2001))
    {
        log.writeSource(
            TESSEL_LOG_DEBUG, this,
            "GetDirection request timed out or ServerUnavailable signal received. Start rate limiting "
            "of /getDirection call.");
        // The window opens before dropUpdater() below, so there is no moment when a getter is held
        // back neither by the running update nor by the limit.
        startOmbrantEnvironmentUpdateRateLimiting();
    }
    else if (!current || !updater->environmentDataContainer())
        log.writeSource(
            TESSEL_LOG_DEBUG, this,
            "Ombrant Environment Update object or dataContainer nil at callback. More than one update "
            "was being performed.");
    // A run that was superseded arrives here without an error of its own, so observers can receive
    // a failure whose error is null.
    TesselResultInfo failure;
    failure.result = TESSEL_DICTIONARY_VALUE_RESULT_FAILURE;
    failure.error = error;
    center.Post(TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, nullptr, failure);
    dropUpdater(updater);
}

// The comparison protects a newer run. If suspend() drops updater A, resume() starts B and A then
// completes, mUpdater is B and stays.
void TesselOmbrantEnvironmentImpl::dropUpdater(
    const std::shared_ptr<TesselOmbrantEnvironmentUpdater>& updater)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mUpdater == updater)
        mUpdater.reset();
}

// Observers are removed before the start, not after: if the network is lost again, the start
// registers a new observer, which a later removal would take away.
void TesselOmbrantEnvironmentImpl::onNetworkStatusChange()
{
    if (!IsNetworkOk())
        return;
    stopObservingNetwork();
    startOmbrantEnvironmentUpdate();
}

// The swap empties the member under the lock, so two callers cannot remove the same token, and a
// repeated call finds nothing to do.
void TesselOmbrantEnvironmentImpl::stopObservingNetwork()
{
    std::vector<uint64_t> tokens;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        tokens.swap(mNetworkObservers);
    }
    for (uint64_t token : tokens)
        NotificationCenter::Default().RemoveObserver(token);
}

void TesselOmbrantEnvironmentImpl::updateWhenMissingOrStale()
{
    std::shared_ptr<TesselEnvironmentDataContainer> data = environmentData();
    if (!data)
    {
        startOmbrantEnvironmentUpdate();
        return;
    }
    // A stamp of 1000 is still fresh at 1300 and stale at 1301, as the difference must exceed 300
    // seconds. A container without a stamp starts nothing here; the first getter that goes through
    // checkedData() does.
    std::optional<double> stamp = data->mostRecentDirectorResponseTimestamp();
    if (stamp && TesselUtility::currentTime() - *stamp > kStaleSeconds)
        startOmbrantEnvironmentUpdate();
}

// Loading comes first because the age check looks at mData; in the other order it would find no
// container and ask for an update each time.
void TesselOmbrantEnvironmentImpl::restore()
{
    restoreEnvironmentDataFromPersistent();
    updateWhenMissingOrStale();
}

// Clearing the limit lets getters try again right after a resume, even if the director was
// unavailable shortly before.
void TesselOmbrantEnvironmentImpl::resume()
{
    clearOmbrantEnvironmentUpdateRateLimiting();
    updateWhenMissingOrStale();
}

// Dropping the updater cancels no request: its pending callbacks keep it alive, and its completion
// then finds another mUpdater and is reported as a failure.
void TesselOmbrantEnvironmentImpl::suspend()
{
    stopObservingNetwork();
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        mUpdater.reset();
    }
    saveEnvironmentDataToPersistent();
}

// suspend() saves, so mData may be reset only after it. Reset first, the save would find no
// container and pass null for the stored data.
void TesselOmbrantEnvironmentImpl::cleanup()
{
    suspend();
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mData.reset();
}

void TesselOmbrantEnvironmentImpl::saveEnvironmentDataToPersistent()
{
    TesselLog& log = TesselLog::getComponent();
    std::shared_ptr<TesselEnvironmentDataContainer> data = environmentData();
    std::shared_ptr<TesselPersistence> cache = TesselPersistenceService::getPersistenceForTesselComponent(
        kCachePersistenceId, TesselPersistence::kCache);
    // A missing cache store is logged but does not end the save, since the keychain part below
    // does not depend on it.
    if (!cache)
        log.writeSource(TESSEL_LOG_ERROR, this, "Could not get environment persistence object to save to.");
    else
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Saving environment data to persistent.");
        TesselValue value = data ? TesselValue(TesselValue::ObjectPtr(data)) : TesselValue();
        cache->setValue(data ? &value : nullptr, kDataKey);
        cache->synchronize();
    }
    std::optional<std::string> token = data ? data->anonymousUserToken() : std::nullopt;
    std::optional<std::string> secret = data ? data->getCorvelClientSecret() : std::nullopt;
    std::optional<std::string> appKey = data ? data->getVrxTlqAppKey() : std::nullopt;
    // A blank token counts as none, while a secret counts as soon as it is present. Returning here
    // leaves the keychain untouched, so values saved earlier stay there.
    if ((!token || token->empty()) && !secret && !appKey)
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "No anonymous user token to save to keychain.");
        return;
    }
    std::shared_ptr<TesselPersistence> keychain = TesselPersistenceService::getPersistenceForTesselComponent(
        kKeychainPersistenceId, TesselPersistence::kKeychain);
    if (!keychain)
    {
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get environment keychain persistence object to save to.");
        return;
    }
    if (token && !token->empty())
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Saving anonymous user token to keychain persistence.");
        TesselValue value(*token);
        keychain->setValue(&value, kTokenKey);
    }
    else
        log.writeSource(TESSEL_LOG_DEBUG, this, "No anonymous user token to save to keychain.");
    // The director's secrets stay out of the cache store's archive; they are kept here.
    for (const auto& [key, text] : {std::pair{TesselEnvironmentDataContainer::kClientSecretKey, secret},
                                    std::pair{TesselEnvironmentDataContainer::kAppKeyKey, appKey}})
        if (text)
        {
            TesselValue value(*text);
            keychain->setValue(&value, key);
        }
    keychain->synchronize();
}

// Takes the container from the cache store, fills in the token and secrets from the keychain, and
// publishes the result. mData is replaced even when nothing was found, and is then null.
void TesselOmbrantEnvironmentImpl::restoreEnvironmentDataFromPersistent()
{
    TesselLog& log = TesselLog::getComponent();
    std::shared_ptr<TesselPersistence> cache = TesselPersistenceService::getPersistenceForTesselComponent(
        kCachePersistenceId, TesselPersistence::kCache);
    std::shared_ptr<TesselPersistence> keychain = TesselPersistenceService::getPersistenceForTesselComponent(
        kKeychainPersistenceId, TesselPersistence::kKeychain);
    std::shared_ptr<TesselEnvironmentDataContainer> data;
    if (!cache)
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get environment persistence object to restore from");
    else if (std::optional<TesselValue> value = cache->getValue(kDataKey); !value || value->isNull())
        log.writeSource(TESSEL_LOG_DEBUG, this,
                        "Environment persistence data value not found in persistence object. Probably first "
                        "install.");
    else if (auto restored = std::dynamic_pointer_cast<const TesselEnvironmentDataContainer>(value->object()))
        data = std::const_pointer_cast<TesselEnvironmentDataContainer>(restored);
    else
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Environment persistence data value is not the expected type.");

    if (!keychain)
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get environment keychain persistence object to restore from");
    else
    {
        std::optional<TesselValue> token = keychain->getValue(kTokenKey);
        if (!token || token->isNull())
            log.writeSource(TESSEL_LOG_DEBUG, this,
                            "Anonymous user token data value not found in keychain persistence.");
        else if (!token->string())
            log.writeSource(TESSEL_LOG_DEBUG, this,
                            "Anonymous user token in keychain persistence is not expected type.");
        else if (token->string()->empty())
            log.writeSource(TESSEL_LOG_DEBUG, this, "Anonymous user token in keychain persistence is blank.");
        else
        {
            // With a stored token but no cached container, a new one is made to carry the token.
            if (!data)
                data = std::make_shared<TesselEnvironmentDataContainer>();
            data->setAnonymousUserToken(*token->string());
        }
        // The secrets belong inside a direction response, so a container that holds just the token
        // is passed over.
        if (data && data->getDirectionResponseDictionary())
            for (const char* key : {TesselEnvironmentDataContainer::kClientSecretKey,
                                    TesselEnvironmentDataContainer::kAppKeyKey})
                if (std::optional<TesselValue> secret = keychain->getValue(key); secret && secret->string())
                    data->setDirectionSecret(key, *secret->string());
    }
    {
        // Published after the keychain values are in, so a reader of mData does not meet a
        // container still waiting for them.
        std::lock_guard<std::recursive_mutex> guard(mLock);
        mData = data;
    }
    if (data)
    {
        std::optional<double> stamp = data->mostRecentDirectorResponseTimestamp();
        log.writeSource(TESSEL_LOG_DEBUG, this,
                        "Restored environment data from persistent. Restored data timestamp, %@",
                        stamp ? TesselValue::date(*stamp) : TesselValue());
        NotificationCenter::Default().Post(TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_RESTORED_FROM_PERSISTENT);
    }
}

} // namespace Vask
