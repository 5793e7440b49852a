#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselPersistenceService.h"

#include <map>
#include <mutex>

namespace Vask
{

class TesselEncryptor;
class TesselPersistenceImpl;

// Hands out one store per (id, storage kind) from a cache that lives from set-up to tear-down;
// all stores share one encryptor and the bundle's keychain access group.
class TesselPersistenceServiceImpl : public TesselPersistenceService, public TesselLogSource
{
  public:
    std::string getComponentId() const override { return "com.qv.tessel.persistence"; }
    std::string getLogSourceTitle() const override { return "PersistenceService"; }
    void setup() override;
    void suspend() override { synchronize(); }
    void teardown() override;

    std::shared_ptr<TesselPersistence> getPersistence(const std::string& identifier, int storage) override;
    std::shared_ptr<TesselPersistence> loadPersistenceById(const std::string& identifier,
                                                           int storage) override;
    void migratePersistenceFrom(const std::string& sourceId, int storage, const std::string& targetId,
                                int mergePolicy) override;
    void synchronize() override;

  private:
    std::shared_ptr<TesselPersistenceImpl> loadStore(const std::string& identifier, int storage);
    static std::string cacheKey(const std::string& identifier, int storage);

    std::recursive_mutex mLock;
    std::map<std::string, std::shared_ptr<TesselPersistenceImpl>> mPersistences;
    std::shared_ptr<TesselEncryptor> mEncryptor;
    std::string mKeychainAccessGroup;
};

} // namespace Vask
