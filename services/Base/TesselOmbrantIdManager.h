#pragma once

#include "services/Base/TesselComponent.h"

#include <optional>
#include <string>

namespace Vask
{

// The back-end user ids: the current one (the logged-in user's, else the anonymous one).
class TesselOmbrantIdManager : public TesselComponent
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.ombrantidmanager";

    // The registered id manager; null while the core is not active or none is registered.
    static TesselOmbrantIdManager* getComponent();

    // The current back-end user id; none when there is none yet.
    virtual std::optional<std::string> getOmbrantId() = 0;
};

} // namespace Vask
