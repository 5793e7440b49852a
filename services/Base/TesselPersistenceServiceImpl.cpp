/*
 * Keeps one shared store per id and kind, so all users of an id see the same content. The static
 * accessors find the service through the core and add the id prefixes; lookups then go through
 * loadStore, which tries the cache first and the stored record second. setup has to run before
 * stores are requested, since it supplies the encryptor and access group they are built with.
 * Locks are taken in the order service, then store.
 */
#include "services/Base/TesselPersistenceServiceImpl.h"

#include "platform/PlatformEnvironment.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselEncryptor.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselPersistenceImpl.h"

namespace Vask
{

TesselPersistenceService* TesselPersistenceService::getComponent()
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    return core ? core->persistenceService() : nullptr;
}

std::shared_ptr<TesselPersistence> TesselPersistenceService::getAppPersistence(int storage)
{
    TesselPersistenceService* service = getComponent();
    return service ? service->getPersistence("[APPLICATION]", storage) : nullptr;
}

std::shared_ptr<TesselPersistence>
TesselPersistenceService::getPersistenceForTesselComponent(const std::string& componentId, int storage)
{
    // Checked before the prefix is added: "[COMPONENT]" alone is not empty, so getPersistence
    // would accept it.
    if (componentId.empty())
    {
        TesselLog::getComponent().writeTitle(TESSEL_LOG_FATAL, "PersistenceService",
                                             "Invalid componentId %@ for component persistence", componentId);
        return nullptr;
    }
    TesselPersistenceService* service = getComponent();
    return service ? service->getPersistence("[COMPONENT]" + componentId, storage) : nullptr;
}

std::optional<std::string> TesselPersistenceService::persistenceStorageToName(int storage)
{
    // Tested here because storageName answers "(null)" for unknown kinds, where callers of this
    // method expect none.
    if (storage < TesselPersistence::kDocument || storage > TesselPersistence::kKeychain)
        return std::nullopt;
    return TesselPersistenceImpl::storageName(storage);
}

std::string TesselPersistenceServiceImpl::cacheKey(const std::string& identifier, int storage)
{
    // Keeps the kinds of one id apart: "[APPLICATION]" in the cache kind (1) becomes
    // "[APPLICATION]-1".
    return identifier + "-" + std::to_string(storage);
}

void TesselPersistenceServiceImpl::setup()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Stores from an earlier set-up hold the former encryptor and access group, so they are
    // dropped before new ones are made.
    mPersistences.clear();
    mEncryptor = std::make_shared<TesselEncryptor>();
    mKeychainAccessGroup = PlatformEnvironment::BundleInfoString("TesselKeychainAccessGroup").value_or("");
    if (mKeychainAccessGroup.empty())
        TesselLog::getComponent().writeSource(
            TESSEL_LOG_WARN, this,
            "Warning: No entry for \"TesselKeychainAccessGroup\" in main bundle. "
            "Keychain persistence won't be shared across apps.");
}

void TesselPersistenceServiceImpl::teardown()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Must come before the clear, because a store's destructor does not save. The lock is
    // recursive, so synchronize can take it again.
    synchronize();
    mPersistences.clear();
}

void TesselPersistenceServiceImpl::synchronize()
{
    // Saves from a copy of the cache, so a direct call does not block lookups during file or
    // keychain writes; the copied pointers keep the stores alive meanwhile.
    std::map<std::string, std::shared_ptr<TesselPersistenceImpl>> stores;
    {
        std::lock_guard<std::recursive_mutex> guard(mLock);
        stores = mPersistences;
    }
    for (const auto& [key, store] : stores)
        store->synchronize();
}

// Returns null when neither cache nor storage has the store, and caches nothing then. A record
// that exists but cannot be read still gives a cached, empty store.
std::shared_ptr<TesselPersistenceImpl> TesselPersistenceServiceImpl::loadStore(const std::string& identifier,
                                                                               int storage)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    auto it = mPersistences.find(cacheKey(identifier, storage));
    if (it != mPersistences.end())
        return it->second;
    if (!TesselPersistenceImpl::existsWithIdentifier(identifier, storage, mKeychainAccessGroup))
        return nullptr;
    auto store =
        std::make_shared<TesselPersistenceImpl>(identifier, storage, mEncryptor, mKeychainAccessGroup);
    store->restore();
    mPersistences[cacheKey(identifier, storage)] = store;
    return store;
}

std::shared_ptr<TesselPersistence>
TesselPersistenceServiceImpl::loadPersistenceById(const std::string& identifier, int storage)
{
    return loadStore(identifier, storage);
}

std::shared_ptr<TesselPersistence> TesselPersistenceServiceImpl::getPersistence(const std::string& identifier,
                                                                                int storage)
{
    if (identifier.empty())
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this, "Invalid identifier %@ for persistence",
                                              identifier);
        return nullptr;
    }
    // Held over both lookup and insertion, so two threads asking for the same new id get the same
    // store. A new store has no record until its first change is saved.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (auto store = loadStore(identifier, storage))
        return store;
    auto store =
        std::make_shared<TesselPersistenceImpl>(identifier, storage, mEncryptor, mKeychainAccessGroup);
    mPersistences[cacheKey(identifier, storage)] = store;
    return store;
}

// Brings the source's content into the target and leaves the source in place. An existing target
// is merged by policy; a missing one becomes a copy of the source, whatever the policy.
void TesselPersistenceServiceImpl::migratePersistenceFrom(const std::string& sourceId, int storage,
                                                          const std::string& targetId, int mergePolicy)
{
    if (sourceId.empty() || targetId.empty())
    {
        TesselLog::getComponent().writeSource(
            TESSEL_LOG_FATAL, this, "Invalid identifiers %@ or %@ for persistence", sourceId, targetId);
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(mLock);
    std::shared_ptr<TesselPersistenceImpl> source = loadStore(sourceId, storage);
    if (source)
    {
        if (std::shared_ptr<TesselPersistenceImpl> target = loadStore(targetId, storage))
        {
            target->merge(*source, mergePolicy);
            return;
        }
        auto target = std::make_shared<TesselPersistenceImpl>(*source, targetId);
        mPersistences[cacheKey(targetId, storage)] = target;
        // Writes the copy right away; its constructor marked it changed, so this call does save.
        target->synchronize();
        return;
    }
    // With no source, policy 0 means replacing the target by nothing, so it is cleaned below. The
    // adding policies have nothing to add and leave it alone.
    if (mergePolicy != 0)
        return;
    std::shared_ptr<TesselPersistenceImpl> target;
    auto it = mPersistences.find(cacheKey(targetId, storage));
    if (it != mPersistences.end())
    {
        target = it->second;
        // Taken out of the cache so that the next request for this id builds a new store; `target`
        // keeps the object alive for clean.
        mPersistences.erase(it);
    }
    else
        target = std::make_shared<TesselPersistenceImpl>(targetId, storage, mEncryptor, mKeychainAccessGroup);
    // For a target that was not cached, the temporary store above serves just to delete the
    // record, so its content is never loaded.
    target->clean();
}

} // namespace Vask
