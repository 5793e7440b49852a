#pragma once

#include "services/Base/TesselValue.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// The SDK's keyed archive: a value as self-describing CBOR in which every value carries a type
// tag ("s" string, "i" integer, "r" real, "b" boolean, "t" date, "d" data, "a" array, "m"
// dictionary, "0" null, "o" object with its class name). Archiving the same value always gives
// the same bytes. SDK objects decode only when their class is registered (the allowlist);
// any other object is refused both ways.
class TesselArchiver
{
  public:
    static constexpr int kMaxDepth = 256;
    using Decoder = std::function<TesselValue::ObjectPtr(const TesselValue& encoded)>;

    // Adds a class to the allowlist with the function that rebuilds it from its encoded value.
    static void registerClass(const std::string& className, Decoder decoder);
    static bool isRegistered(const std::string& className);

    // Whether every object inside the value is of a registered class.
    static bool isArchivable(const TesselValue& value);
    // The archive of the value; none when it holds an object of an unregistered class.
    static std::optional<std::vector<uint8_t>> archive(const TesselValue& value);
    // The value of an archive; none for bytes that are not one (or an unregistered class).
    static std::optional<TesselValue> unarchive(const std::vector<uint8_t>& bytes);

    // CBOR bytes to a document, refusing nesting deeper than kMaxDepth; none on any error.
    static std::optional<nlohmann::json> readCbor(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> writeCbor(const nlohmann::json& document);
};

} // namespace Vask
