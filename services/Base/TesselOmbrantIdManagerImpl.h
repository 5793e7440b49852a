#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselOmbrantIdManager.h"

#include <cstdint>
#include <mutex>

namespace Vask
{

// The id manager: keeps the anonymous and the current back-end user ids and the authenticator
// that logged a user in, saves them, takes the anonymous id over from the older SDK's files on
// a first start, follows every environment update and posts a notification when an id changes.
// The fields are locked; notifications are posted outside the lock.
class TesselOmbrantIdManagerImpl : public TesselOmbrantIdManager, public TesselLogSource
{
  public:
    static constexpr const char* kPersistenceId = "com.qv.tessel.ombrantidmanager";
    static constexpr const char* kAnonymousPersistenceId = "com.qv.tessel.ombrantidmanager.anonymousId";
    static constexpr const char* kDataVersion = "1.0.0";

    ~TesselOmbrantIdManagerImpl() override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "OmbrantId"; }
    void restore() override { wakeup(); }
    void resume() override { wakeup(); }
    void suspend() override { sleep(); }
    void cleanup() override { sleep(); }

    std::optional<std::string> getOmbrantId() override;
    std::optional<std::string> getAnonymousOmbrantId() override;
    TesselErrorPtr loginWithOmbrantId(const std::optional<std::string>& ombrantId,
                                      const std::optional<std::string>& authenticator) override;
    TesselErrorPtr logoutFromAuthenticator(const std::optional<std::string>& authenticator) override;

    std::optional<std::string> currentOmbrantId() const;
    std::optional<std::string> anonymousOmbrantId() const;
    std::optional<std::string> authenticatorIdentifier() const;
    void setAuthenticatorIdentifier(std::optional<std::string> authenticator);
    // Refuses to replace a non-empty id by an empty one; saves; notifies a change of a
    // non-empty id.
    void setCurrentOmbrantId(const std::optional<std::string>& id);
    // As setCurrentOmbrantId; the current id follows while nobody is logged in.
    void setAnonymousOmbrantId(const std::optional<std::string>& id);

    // Stops observing the environment (a core replaced in tests).
    void retire();
    void wakeup();
    void sleep();
    void restoreFromPersistent();
    void saveDataToPersistent();

  private:
    void onOmbrantEnvironmentStartupRequestsFinished();
    // The id of the older SDK's files that may become the anonymous id; none when there is
    // none or it belonged to a logged-in user.
    std::optional<std::string> migrateLegacyAnonymousId();

    mutable std::recursive_mutex mLock;
    std::optional<std::string> m_currentOmbrantId;
    std::optional<std::string> m_anonymousOmbrantId;
    std::optional<std::string> m_authenticatorIdentifier;
    uint64_t mObserver = 0;
};

} // namespace Vask
