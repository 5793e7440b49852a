#pragma once

#include "services/Base/TesselValue.h"

#include <optional>
#include <string>

namespace Vask
{

// One logged event: its type, the caller's parameters (may be none) and when it was logged
// (seconds since 1970).
struct TesselTrackingEventBase
{
    std::string type;
    std::optional<TesselValue::Dictionary> parameters;
    double timestamp = 0.0;
};

} // namespace Vask
