#pragma once

#include "services/Base/TesselValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// Reader of the older SDK's keyed archives: a binary property list with "$objects", "$top"
// and UID references. Arrays, sets, dictionaries, strings, data, dates and numbers become SDK
// values; objects are made only of the eight legacy record classes (the allowlist), any other
// class refuses the archive. Every reference is checked, nesting and the number of decoded
// objects are limited, and a reference cycle is refused.
class DravKeyedUnarchiver
{
  public:
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxDecodes = 100000;

    // The root object (under "$top"'s "root"); none with the reason in `failure` otherwise.
    static std::optional<TesselValue> unarchive(const std::vector<uint8_t>& bytes,
                                                std::string* failure = nullptr);
    // Whether the class is one of the legacy record classes.
    static bool isAllowedRecordClass(const std::string& className);
};

} // namespace Vask
