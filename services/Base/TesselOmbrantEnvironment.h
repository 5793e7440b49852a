#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselError.h"

#include <optional>
#include <string>

namespace Vask
{

// Server URL keys of the director's answer.
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_DRM = "ombrant.drm";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_DIRECTOR = "ombrant.director";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_MESSAGE_TO_USER = "ombrant.m2u";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_PUSH_NOTIFICATION = "ombrant.pns";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_PRODUCT = "ombrant.product";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_TRACKING = "ombrant.tracking";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_USER = "ombrant.user";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_CENTRAL_IP_GEOLOCATION = "ombrant.cipgl";
inline constexpr const char* TESSEL_SERVER_URL_KEY_OMBRANT_S2S = "ombrant.s2s";
inline constexpr const char* TESSEL_SERVER_URL_KEY_SUNDALE_FRIENDS = "friends.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_SUNDALE_AVATAR = "avatars.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_SUNDALE_CASUAL_APP = "sundalecasualapp.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_SUNDALE_CASUAL_SERVER = "sundalecasualserver.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_AKAMAI = "akamai.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_DYNAMIC_MORE_GAMES = "dmg.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_BRAMBUS = "brambus.url";
inline constexpr const char* TESSEL_SERVER_URL_KEY_LANTREL_FRIENDS_HOST = "lantrel.friends.host";

// Server switch names.
inline constexpr const char* TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS = "sendMacAddress";
inline constexpr const char* TESSEL_OMBRANT_SERVER_FLAGS_CAN_SEND_UDID = "sendUDID";

// An integer setting the environment does not have.
inline constexpr int TESSEL_OMBRANT_ENVIRONMENT_INVALID_INT_VALUE = -1;

// Notifications of the environment component (no sender).
inline constexpr const char* TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_STARTED =
    "tessel.environment.notification.startup_requests_started";
inline constexpr const char* TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_DATA_CHANGED =
    "tessel.environment.notification.startup_environment_data_changed";
inline constexpr const char* TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_APP_VERSION_CHECK_FINISHED =
    "tessel.environment.notification.app_version_check_finished";
inline constexpr const char* TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED =
    "tessel.environment.notification.startup_requests_finished";
inline constexpr const char* TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_RESTORED_FROM_PERSISTENT =
    "tessel.environment.notification.restored_from_persistent";

// What the services back end's director tells this installation: service URLs by key, ids,
// switches, the upgrade result and the tracking post interval. Absent values are none.
class TesselOmbrantEnvironment : public TesselComponent
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.environment.ombrant";

    // The registered environment component; null while the core is not active.
    static TesselOmbrantEnvironment* getComponent();

    virtual std::optional<std::string> getQVDeviceId() = 0;
    virtual std::optional<std::string> getOmbrantId() = 0;
    virtual std::optional<std::string> getSellId() = 0;
    virtual std::optional<std::string> getProductId() = 0;
    virtual std::optional<std::string> getQVHardwareId() = 0;
    virtual std::optional<std::string> getCorvelClientId() = 0;
    virtual std::optional<std::string> getCorvelClientSecret() = 0;
    virtual std::optional<std::string> getVrxTlqAppKey() = 0;
    virtual std::optional<std::string> getServerUrlWithKey(const std::string& key) = 0;
    virtual bool getOmbrantServerFlags(const std::string& name) = 0;
    // 0, 1 or 2.
    virtual int getLatestAppVersionCheckResult() = 0;
    // Seconds; -1 when unknown.
    virtual int getTrackingPostInterval() = 0;
    virtual bool isDataAvailable() = 0;
    virtual bool isUpdateInProgress() = 0;
    // Starts an update when one is due; the reason it is not (code 2006) otherwise.
    virtual TesselErrorPtr checkAndInitiateOmbrantEnvironmentUpdate() = 0;
    virtual std::optional<std::string> getAnonymousUserToken() = 0;
};

} // namespace Vask
