#pragma once

#include "services/Base/TesselError.h"
#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselValue.h"

#include <functional>
#include <memory>
#include <string>

namespace Vask
{

class TesselBaseCore;
class TesselEnvironmentDataContainer;

// One update of the back-end environment: the direction, switches, device-id (or its
// validation) and anonymous-id requests, one after another, filling a fresh container. The
// completion is called exactly once, with none on success or the error that ended the chain.
class TesselOmbrantEnvironmentUpdater : public TesselLogSource,
                                        public std::enable_shared_from_this<TesselOmbrantEnvironmentUpdater>
{
  public:
    using Completion = std::function<void(TesselErrorPtr error)>;
    static constexpr const char* kApiVersion = "1.0.0";
    static constexpr const char* kDirectionApi = "/director/api/iphone/getDirectionByBundle";
    static constexpr const char* kSwitchesApi = "/director/api/core/getSwitchesBasedOnSellId";
    static constexpr const char* kDeviceIdApi = "/user/api/iphone/getDeviceID";
    static constexpr const char* kValidateApi = "/user/api/iphone/validateDeviceID";
    static constexpr const char* kAnonUidApi = "/user/api/iphone/getAnonUid";
    // User-defaults keys of configuration 4 ("custom").
    static constexpr const char* kCustomEndpointKey = "TesselCustomizedOmbrantServerEndpointUrl";
    static constexpr const char* kCustomEnvironmentNameKey = "TesselCustomizedOmbrantServerEnvironmentName";

    explicit TesselOmbrantEnvironmentUpdater(TesselBaseCore* core);

    std::string getLogSourceTitle() const override { return "OmbrantEnvUpdater"; }

    void startOmbrantStartupSequenceWithPreviousEnvironmentData(
        std::shared_ptr<TesselEnvironmentDataContainer> previous, Completion completion);
    std::shared_ptr<TesselEnvironmentDataContainer> environmentDataContainer() const { return mContainer; }

    std::string getOmbrantDirectorServerUrl() const;
    std::string getOmbrantServerEnvironmentName() const;
    // The director endpoints of configurations 1-3 (settings; the defaults never resolve).
    // Empty restores the default.
    static void setDirectorEndpoint(int configuration, const std::string& url);

    // Stores a direction answer in the container: the answer itself, its time and the server
    // URLs of its "serverData" (a later key wins; an entry without a value removes the key).
    static void applyDirectionAnswer(TesselEnvironmentDataContainer& container,
                                     const std::optional<TesselValue::Dictionary>& answer, double now);
    // Sets the switches of a switches answer's "switchPair" over the container's.
    static void applySwitchesAnswer(TesselEnvironmentDataContainer& container,
                                    const std::optional<TesselValue::Dictionary>& answer);

  private:
    void callOmbrantGetDirection();
    void callOmbrantGetSwitches();
    void callOmbrantGetQVDeviceId();
    void callOmbrantValidateQVDeviceId();
    void callOmbrantGetAnonUid();
    void onStartUpSequenceFinished(TesselErrorPtr error, TesselErrorPtr detail);
    void afterSwitches();
    // "apiVer", "hwId" when known, "macHash" when the switch allows it, "vendorID" when known.
    std::map<std::string, std::string> deviceParameters() const;

    TesselBaseCore* mCore;
    std::shared_ptr<TesselEnvironmentDataContainer> mContainer;
    std::shared_ptr<TesselEnvironmentDataContainer> mPrevious;
    Completion mCompletion;
    unsigned mGetDeviceIdRetryCount = 0;
    unsigned mValidateRetryCount = 0;
};

} // namespace Vask
