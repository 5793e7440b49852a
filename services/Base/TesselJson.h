#pragma once

#include "services/Base/TesselValue.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace Vask
{

// JSON text and nlohmann-json documents to and from TesselValue. Parsing never throws and refuses
// nesting deeper than kMaxDepth; output is compact.
class TesselJson
{
  public:
    static constexpr int kMaxDepth = 256;

    // The value of a JSON text, or none when it is not valid JSON (or too deep).
    static std::optional<TesselValue> parse(const std::string& text);
    // Compact JSON of any value made only of JSON types (no dates, data, objects or non-finite
    // numbers); none otherwise.
    static std::optional<std::string> write(const TesselValue& value);

    static std::optional<TesselValue> fromJson(const nlohmann::json& json);
    static bool toJson(const TesselValue& value, nlohmann::json& json);
};

} // namespace Vask
