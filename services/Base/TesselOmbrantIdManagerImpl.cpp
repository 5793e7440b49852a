/*
 * Keeps an anonymous id, a current id and the authenticator of a login behind one recursive lock.
 * Waking loads the stored values, fills an empty anonymous id from the environment and then
 * subscribes to the environment's finished updates. Such an update goes through
 * setAnonymousOmbrantId, which passes the id on to setCurrentOmbrantId while no authenticator is
 * set. Both id setters save inside the lock and post after leaving it. Login and logout do their
 * checks under the lock and then change the current id through the same setter. Sleeping
 * unsubscribes and saves.
 */
#include "services/Base/TesselOmbrantIdManagerImpl.h"

#include "platform/services/NotificationCenter.h"
#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravDataObjects.h"
#include "services/Base/DravKeyedUnarchiver.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselOmbrantIdManagerError.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Base/TesselUtility.h"

namespace Vask
{

namespace
{

// An empty string counts as no id throughout this class, so ids are tested with this and not with
// has_value alone.
bool NonEmpty(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

// Turns none into a default value, so that log lines and the save can handle an absent id without
// dereferencing it.
TesselValue ValueOf(const std::optional<std::string>& text)
{
    return text ? TesselValue(*text) : TesselValue();
}

// None when no environment component is registered; callers then pass that none to the setters,
// which keep an id they already hold.
std::optional<std::string> EnvironmentOmbrantId()
{
    TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
    return environment ? environment->getOmbrantId() : std::nullopt;
}

} // namespace

TesselOmbrantIdManagerImpl::~TesselOmbrantIdManagerImpl()
{
    // The observer's callback captures this object, so it must not stay registered after the
    // object is gone.
    if (mObserver)
        NotificationCenter::Default().RemoveObserver(mObserver);
}

std::optional<std::string> TesselOmbrantIdManagerImpl::currentOmbrantId() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return m_currentOmbrantId;
}

std::optional<std::string> TesselOmbrantIdManagerImpl::anonymousOmbrantId() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return m_anonymousOmbrantId;
}

std::optional<std::string> TesselOmbrantIdManagerImpl::authenticatorIdentifier() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return m_authenticatorIdentifier;
}

// Changes the field alone: unlike the id setters it neither saves nor posts, so the new value
// reaches the store with the next save.
void TesselOmbrantIdManagerImpl::setAuthenticatorIdentifier(std::optional<std::string> authenticator)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    m_authenticatorIdentifier = std::move(authenticator);
}

std::optional<std::string> TesselOmbrantIdManagerImpl::getOmbrantId()
{
    // Works on a copy, so the lock is free again before the fallback may go on to the environment.
    std::optional<std::string> current = currentOmbrantId();
    return NonEmpty(current) ? current : getAnonymousOmbrantId();
}

std::optional<std::string> TesselOmbrantIdManagerImpl::getAnonymousOmbrantId()
{
    std::optional<std::string> anonymous = anonymousOmbrantId();
    return NonEmpty(anonymous) ? anonymous : EnvironmentOmbrantId();
}

void TesselOmbrantIdManagerImpl::setCurrentOmbrantId(const std::optional<std::string>& id)
{
    std::optional<std::string> old;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Only a non-empty id is protected: "7" to none or to "" is refused and changes nothing,
        // while none to none passes and is saved.
        if (NonEmpty(m_currentOmbrantId) && !NonEmpty(id))
        {
            TesselLog::getComponent().writeSource(
                TESSEL_LOG_ERROR, this,
                "Attempt to set invalid current Ombrant ID over existing ID, %@. Ignoring attempt.",
                *m_currentOmbrantId);
            return;
        }
        // The old id is copied before it is overwritten, because the comparison and the
        // notification further down run without the lock.
        old = m_currentOmbrantId;
        m_currentOmbrantId = id;
        // Takes mLock a second time on this thread, which works only because the mutex is
        // recursive.
        saveDataToPersistent();
    }
    // A first id is not announced as a change. None to "7" saves but posts nothing, "7" to "7"
    // likewise, and "7" to "8" posts previous "7" and current "8".
    if (NonEmpty(old) && old != id)
        NotificationCenter::Default().Post(TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_OMBRANT_ID_CHANGED, nullptr,
                                           TesselOmbrantIdChange{old, id});
}

void TesselOmbrantIdManagerImpl::setAnonymousOmbrantId(const std::optional<std::string>& id)
{
    std::optional<std::string> old;
    bool loggedIn = false;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // A refusal leaves the whole method, so the current id is not touched either.
        if (NonEmpty(m_anonymousOmbrantId) && !NonEmpty(id))
        {
            TesselLog::getComponent().writeSource(
                TESSEL_LOG_ERROR, this,
                "Attempt to set invalid anonymous Ombrant ID over existing ID, %@. Ignoring attempt.",
                *m_anonymousOmbrantId);
            return;
        }
        old = m_anonymousOmbrantId;
        m_anonymousOmbrantId = id;
        saveDataToPersistent();
        // Read in the same locked step as the id change, so the decision below belongs to the
        // state in which the id was stored. The presence of an authenticator is what counts, not
        // its text.
        loggedIn = m_authenticatorIdentifier.has_value();
    }
    if (NonEmpty(old) && old != id)
        NotificationCenter::Default().Post(
            TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_ANONYMOUS_OMBRANT_ID_CHANGED, nullptr,
            TesselOmbrantIdChange{old, id});
    // Runs after the lock is released, as setCurrentOmbrantId posts its own notification. With
    // nobody logged in and both ids "10", a new "12" therefore posts twice, first for the
    // anonymous id and then for the current one.
    if (!loggedIn)
        setCurrentOmbrantId(id);
}

TesselErrorPtr TesselOmbrantIdManagerImpl::loginWithOmbrantId(const std::optional<std::string>& ombrantId,
                                                              const std::optional<std::string>& authenticator)
{
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // The order of the checks decides the code. An id "x1" with an empty authenticator gives
        // 5001 while someone is logged in and 5002 otherwise; "12" with an empty authenticator
        // gives 5003.
        if (m_authenticatorIdentifier)
            return TesselOmbrantIdManagerError::errorWithErrorCode(
                5001, "Already logged in with authenticator, %@", *m_authenticatorIdentifier);
        if (!ombrantId || !TesselUtility::isOnlyDecimalCharacters(TesselValue(*ombrantId)))
            return TesselOmbrantIdManagerError::errorWithErrorCode(5002,
                                                                   "Ombrant ID must be numeric digits.");
        if (!NonEmpty(authenticator))
            return TesselOmbrantIdManagerError::errorWithErrorCode(
                5003, "Authenticator string required for login API.");
        // Set before the id changes, so that the save inside setCurrentOmbrantId writes both
        // together, and an environment update arriving in between sees a login and leaves the
        // current id alone.
        m_authenticatorIdentifier = authenticator;
    }
    setCurrentOmbrantId(ombrantId);
    return nullptr;
}

TesselErrorPtr
TesselOmbrantIdManagerImpl::logoutFromAuthenticator(const std::optional<std::string>& authenticator)
{
    std::optional<std::string> anonymous;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        // Tested first because the comparison below dereferences the stored authenticator. The
        // match is exact, including case.
        if (!m_authenticatorIdentifier)
            return TesselOmbrantIdManagerError::errorWithErrorCode(5001, "Already logged out.");
        if (!NonEmpty(authenticator))
            return TesselOmbrantIdManagerError::errorWithErrorCode(
                5003, "Authenticator string required for logout API.");
        if (*authenticator != *m_authenticatorIdentifier)
            return TesselOmbrantIdManagerError::errorWithErrorCode(
                5000, "Logout must be performed by the same authenticator that logged in, %@",
                *m_authenticatorIdentifier);
        // Copied under the lock and applied after it, so that the setter does not post while this
        // method still holds the lock.
        anonymous = m_anonymousOmbrantId;
    }
    setCurrentOmbrantId(anonymous);
    setAuthenticatorIdentifier(std::nullopt);
    return nullptr;
}

// Writes two separate stores: the anonymous id to a document store marked for backup, the current
// id and the authenticator to a cache store. Failing to get the first is logged and does not stop
// the second from being written.
void TesselOmbrantIdManagerImpl::saveDataToPersistent()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    const TesselValue version(kDataVersion);
    auto anonymous = TesselPersistenceService::getPersistenceForTesselComponent(kAnonymousPersistenceId,
                                                                                TesselPersistence::kDocument);
    if (!anonymous)
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get anonymous Ombrant ID persistence object to save to.");
    else if (m_anonymousOmbrantId)
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Saving anonymous Ombrant ID, %@, to persistent.",
                        *m_anonymousOmbrantId);
        const TesselValue id(*m_anonymousOmbrantId);
        anonymous->setValue(&version, "dataVersion");
        anonymous->setValue(&id, "anonymousId");
        anonymous->setBackUp(true);
        anonymous->synchronize();
    }
    auto main =
        TesselPersistenceService::getPersistenceForTesselComponent(kPersistenceId, TesselPersistence::kCache);
    if (!main)
    {
        log.writeSource(TESSEL_LOG_ERROR, this, "Could not get persistence object to save to.");
        return;
    }
    const TesselValue current = ValueOf(m_currentOmbrantId);
    const TesselValue authenticator = ValueOf(m_authenticatorIdentifier);
    log.writeSource(TESSEL_LOG_DEBUG, this,
                    "Saving current Ombrant ID, %@, and authenticator, %@, to persistent.", current,
                    authenticator);
    main->setValue(&version, "dataVersion");
    // None is handed over as a null pointer, not as a pointer to an empty value.
    main->setValue(m_currentOmbrantId ? &current : nullptr, "currentId");
    main->setValue(m_authenticatorIdentifier ? &authenticator : nullptr, "authenticator");
    main->synchronize();
}

void TesselOmbrantIdManagerImpl::restoreFromPersistent()
{
    TesselLog& log = TesselLog::getComponent();
    auto main =
        TesselPersistenceService::getPersistenceForTesselComponent(kPersistenceId, TesselPersistence::kCache);
    if (!main)
        log.writeSource(TESSEL_LOG_ERROR, this, "Could not get persistence object to load from.");
    else
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Loaded persistence data version, %@.",
                        ValueOf(main->getStringValue("dataVersion")));
        setCurrentOmbrantId(main->getStringValue("currentId"));
        std::optional<std::string> authenticator = main->getStringValue("authenticator");
        setAuthenticatorIdentifier(authenticator);
        log.writeSource(TESSEL_LOG_DEBUG, this, "Loaded Ombrant ID, %@, with authenticator, %@.",
                        ValueOf(currentOmbrantId()), ValueOf(authenticator));
    }
    // Handled after the authenticator has been set, because setAnonymousOmbrantId looks at it to
    // decide whether the current id follows.
    auto anonymous = TesselPersistenceService::getPersistenceForTesselComponent(kAnonymousPersistenceId,
                                                                                TesselPersistence::kDocument);
    if (!anonymous)
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Could not get anonymous Ombrant ID persistence object to load from.");
    else
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "Loaded persistence data version, %@.",
                        ValueOf(anonymous->getStringValue("dataVersion")));
        std::optional<std::string> id = anonymous->getStringValue("anonymousId");
        log.writeSource(TESSEL_LOG_DEBUG, this, "Loaded anonymous Ombrant ID, %@.", ValueOf(id));
        // Any stored value, even an empty string, ends the restore here and skips the migration.
        if (id)
        {
            setAnonymousOmbrantId(id);
            return;
        }
    }
    // Reached when the anonymous store is unavailable or holds no id. If the migration finds none
    // either, an id already in memory survives, because the setter refuses to empty it.
    setAnonymousOmbrantId(migrateLegacyAnonymousId());
}

// Tries the older anonymous-id file first and takes its bytes as they are. Otherwise the cached
// user's id is a candidate, and the cached token decides whether it was anonymous: for user "123"
// a token accepted by validString gives none, while a missing or unaccepted token gives "123".
std::optional<std::string> TesselOmbrantIdManagerImpl::migrateLegacyAnonymousId()
{
    TesselLog& log = TesselLog::getComponent();
    if (std::optional<std::vector<uint8_t>> file = TesselUtility::dravLoadDataWithKey("anonymousId", false))
        return std::string(file->begin(), file->end());
    std::shared_ptr<const CoreUserInfo> user = DravDataObjects::loadMtxUserInfo();
    if (!user || !NonEmpty(user->m_QVUID))
        return std::nullopt;
    log.writeSource(TESSEL_LOG_DEBUG, this, "Loaded Drav UserInfo cached Ombrant ID, %@.", *user->m_QVUID);
    std::optional<TesselValue> token;
    // A cache that is missing, unreadable or empty leaves the token unset, so the user's id then
    // counts as anonymous.
    if (std::optional<std::vector<uint8_t>> cache = TesselUtility::dravLoadDataWithKey("fandorCache", true))
    {
        std::string failure;
        std::optional<TesselValue> result = DravKeyedUnarchiver::unarchive(*cache, &failure);
        if (!result)
            log.writeSource(TESSEL_LOG_ERROR, this,
                            "Loaded Drav fandorCache, but could not unarchive! Exception: %@", failure);
        else if (!result->dictionary() || result->dictionary()->empty())
            log.writeSource(TESSEL_LOG_ERROR, this,
                            "Loaded Drav fandorCache and unarchived but contents empty.");
        else
        {
            const TesselValue* mobileId = result->find("qvMobileID");
            // A mismatch is only logged; the token of this cache is still read and still decides
            // the result.
            if (!mobileId || !mobileId->string() || *mobileId->string() != *user->m_QVUID)
                log.writeSource(
                    TESSEL_LOG_WARN, this,
                    "Restored Drav UserInfo Ombrant ID, %@, does not match Ombrant ID from Drav cached "
                    "Sundale data, %@.",
                    *user->m_QVUID, mobileId ? *mobileId : TesselValue());
            // Copied into the outer variable, because the pointer leads into the unarchived
            // result, which ends with this block.
            if (const TesselValue* found = result->find("encryptedToken"))
                token = *found;
        }
    }
    if (token && TesselUtility::validString(*token))
    {
        log.writeSource(
            TESSEL_LOG_DEBUG, this,
            "Non-empty Drav Corvel encrypted token restored. Drav UserInfo Ombrant ID is NOT anonymous.");
        return std::nullopt;
    }
    if (!token)
        log.writeSource(TESSEL_LOG_DEBUG, this,
                        "No Drav Corvel encrypted token restored. Drav UserInfo OmbrantID is anonymous.");
    else
        log.writeSource(
            TESSEL_LOG_DEBUG, this,
            "Drav Corvel encrypted token is empty. User was not logged in. Drav UserInfo OmbrantID is "
            "anonymous.");
    return user->m_QVUID;
}

// Serves both restore and resume, so it must cope with running again on an object that is already
// awake.
void TesselOmbrantIdManagerImpl::wakeup()
{
    restoreFromPersistent();
    if (!NonEmpty(anonymousOmbrantId()))
        setAnonymousOmbrantId(EnvironmentOmbrantId());
    // The anonymous setter has already filled the current id unless an authenticator is set; this
    // covers a login state that has no current id.
    if (!NonEmpty(currentOmbrantId()))
        setCurrentOmbrantId(anonymousOmbrantId());
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Drops the earlier registration, so that a repeated wakeup does not leave two observers
    // handling each update.
    if (mObserver)
        NotificationCenter::Default().RemoveObserver(mObserver);
    mObserver = NotificationCenter::Default().AddObserver(
        TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, nullptr,
        [this](const Notification&) { onOmbrantEnvironmentStartupRequestsFinished(); });
}

void TesselOmbrantIdManagerImpl::retire()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mObserver)
        NotificationCenter::Default().RemoveObserver(mObserver);
    // Zero means not registered, so a second retire or the destructor does not remove the observer
    // again.
    mObserver = 0;
}

void TesselOmbrantIdManagerImpl::sleep()
{
    // Observation ends before the final save, which also writes an authenticator changed since the
    // last one.
    retire();
    saveDataToPersistent();
}

void TesselOmbrantIdManagerImpl::onOmbrantEnvironmentStartupRequestsFinished()
{
    // When the environment has no id, the setter keeps the existing one. With a user logged in as
    // "99", a new "12" replaces only the anonymous id and the current one stays "99".
    setAnonymousOmbrantId(EnvironmentOmbrantId());
    if (!NonEmpty(currentOmbrantId()))
        setCurrentOmbrantId(anonymousOmbrantId());
}

} // namespace Vask
