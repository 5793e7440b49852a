#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Vask
{

// The subscriber's cellular provider as a carrier provider reports it; any field may be missing.
struct TesselCarrierInfo
{
    std::optional<std::string> mobileCountryCode;
    std::optional<std::string> mobileNetworkCode;
    std::optional<std::string> carrierName;
};

using TesselCarrierProvider = std::function<std::optional<TesselCarrierInfo>()>;

} // namespace Vask
