#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselError.h"

#include <optional>
#include <string>

namespace Vask
{

// Notifications of the id manager (no sender; user information TesselOmbrantIdChange).
inline constexpr const char* TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_OMBRANT_ID_CHANGED =
    "tessel.ombrantidmanager.notification.ombrant_id_changed";
inline constexpr const char* TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_ANONYMOUS_OMBRANT_ID_CHANGED =
    "tessel.ombrantidmanager.notification.anonymous_ombrant_id_changed";

// The user information of an id change: "previousOmbrantId" and "currentOmbrantId".
struct TesselOmbrantIdChange
{
    std::optional<std::string> previousOmbrantId;
    std::optional<std::string> currentOmbrantId;
};

// The back-end user ids: the current one (the logged-in user's, else the anonymous one).
class TesselOmbrantIdManager : public TesselComponent
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.ombrantidmanager";

    // The registered id manager; null while the core is not active or none is registered.
    static TesselOmbrantIdManager* getComponent();

    // The current id when there is one, else the anonymous id.
    virtual std::optional<std::string> getOmbrantId() = 0;
    // The anonymous id when there is one, else the environment's (which may start its update).
    virtual std::optional<std::string> getAnonymousOmbrantId() = 0;
    // Makes `ombrantId` (decimal digits) current for the named authenticator; the refusal
    // (5001 logged in already, 5002 not digits, 5003 no name) otherwise.
    virtual TesselErrorPtr loginWithOmbrantId(const std::optional<std::string>& ombrantId,
                                              const std::optional<std::string>& authenticator) = 0;
    // Returns to the anonymous id; 5001 when nobody is logged in, 5003 without a name, 5000
    // for another authenticator than the one that logged in.
    virtual TesselErrorPtr logoutFromAuthenticator(const std::optional<std::string>& authenticator) = 0;
};

} // namespace Vask
