#pragma once

#include "services/Base/TesselComponent.h"

#include <memory>
#include <optional>
#include <string>

namespace Vask
{

class TesselPersistence;

// The persistence service component ("com.qv.tessel.persistence"): one shared store per
// (id, storage kind), loaded on first use and saved at background and tear-down.
class TesselPersistenceService : public TesselComponent
{
  public:
    // The core's persistence service, without the core's active check; null without one.
    static TesselPersistenceService* getComponent();
    // The application's store "[APPLICATION]".
    static std::shared_ptr<TesselPersistence> getAppPersistence(int storage);
    // The store "[COMPONENT]<component id>"; null (after a level-600 line) for an empty id.
    static std::shared_ptr<TesselPersistence> getPersistenceForTesselComponent(const std::string& componentId,
                                                                               int storage);
    // "document", "cache", "temp", "keychain"; none for other kinds.
    static std::optional<std::string> persistenceStorageToName(int storage);

    // The cached, loaded or a new empty store; null for an empty id.
    virtual std::shared_ptr<TesselPersistence> getPersistence(const std::string& identifier, int storage) = 0;
    // The cached store, or the stored record loaded; null when there is none.
    virtual std::shared_ptr<TesselPersistence> loadPersistenceById(const std::string& identifier,
                                                                   int storage) = 0;
    virtual void migratePersistenceFrom(const std::string& sourceId, int storage, const std::string& targetId,
                                        int mergePolicy) = 0;
    virtual void synchronize() = 0;
};

} // namespace Vask
