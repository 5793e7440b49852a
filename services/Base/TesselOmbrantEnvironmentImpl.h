#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselOmbrantEnvironment.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vask
{

class TesselBaseCore;
class TesselEnvironmentDataContainer;
class TesselOmbrantEnvironmentUpdater;

// The back-end environment component: it runs the update sequence at restore and resume when
// its data is missing or stale (and when a value is asked for that is not cached), keeps the
// result, saves it (the secrets in the keychain store only) and restores it at the next start,
// and rate-limits new attempts for 60 s after the director was unavailable. Thread-safe.
class TesselOmbrantEnvironmentImpl : public TesselOmbrantEnvironment, public TesselLogSource
{
  public:
    static constexpr double kRateLimitSeconds = 60.0;
    static constexpr double kStaleSeconds = 300.0;
    static constexpr const char* kCachePersistenceId = "com.qv.tessel.environment.ombrant";
    static constexpr const char* kKeychainPersistenceId =
        "com.qv.tessel.ombrantenvironment.anonymousUserToken";
    static constexpr const char* kDataKey = "environmentData";
    static constexpr const char* kTokenKey = "anonymousUserToken";

    explicit TesselOmbrantEnvironmentImpl(TesselBaseCore* core);
    ~TesselOmbrantEnvironmentImpl() override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "OmbrantEnv"; }
    void restore() override;
    void resume() override;
    void suspend() override;
    void cleanup() override;

    std::optional<std::string> getQVDeviceId() override;
    std::optional<std::string> getOmbrantId() override;
    std::optional<std::string> getSellId() override;
    std::optional<std::string> getProductId() override;
    std::optional<std::string> getQVHardwareId() override;
    std::optional<std::string> getCorvelClientId() override;
    std::optional<std::string> getCorvelClientSecret() override;
    std::optional<std::string> getVrxTlqAppKey() override;
    std::optional<std::string> getServerUrlWithKey(const std::string& key) override;
    bool getOmbrantServerFlags(const std::string& name) override;
    int getLatestAppVersionCheckResult() override;
    int getTrackingPostInterval() override;
    bool isDataAvailable() override;
    bool isUpdateInProgress() override;
    TesselErrorPtr checkAndInitiateOmbrantEnvironmentUpdate() override;
    std::optional<std::string> getAnonymousUserToken() override;

    // Tests: stops observing and drops the running update for good; later notifications and
    // completions reach nothing.
    void retire();

    // The current data (none before the first restore or update).
    std::shared_ptr<TesselEnvironmentDataContainer> environmentData() const;
    bool isInOmbrantEnvironmentUpdateRateLimitingPeriod() const;

  private:
    std::shared_ptr<TesselEnvironmentDataContainer> checkedData();
    void startOmbrantEnvironmentUpdate();
    // Forgets the updater when it is still the held one.
    void dropUpdater(const std::shared_ptr<TesselOmbrantEnvironmentUpdater>& updater);
    void onUpdateFinished(const std::shared_ptr<TesselOmbrantEnvironmentUpdater>& updater,
                          TesselErrorPtr error);
    void onNetworkStatusChange();
    void startOmbrantEnvironmentUpdateRateLimiting();
    void clearOmbrantEnvironmentUpdateRateLimiting();
    void restoreEnvironmentDataFromPersistent();
    void saveEnvironmentDataToPersistent();
    void updateWhenMissingOrStale();
    void stopObservingNetwork();
    double now() const;

    TesselBaseCore* mCore;
    mutable std::recursive_mutex mLock;
    std::shared_ptr<TesselEnvironmentDataContainer> mData;
    std::shared_ptr<TesselEnvironmentDataContainer> mPrevious;
    std::shared_ptr<TesselOmbrantEnvironmentUpdater> mUpdater;
    std::optional<double> mRateLimitTrigger;
    std::vector<uint64_t> mNetworkObservers;
    std::shared_ptr<bool> mAlive;
};

} // namespace Vask
