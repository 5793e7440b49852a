#pragma once

#include "services/Base/TesselValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// Reader of binary property lists ("bplist00"), the container of the older SDK's keyed
// archives. Objects become SDK values; a UID becomes the dictionary {"CF$UID": n}, as in the
// text form of property lists. Every offset, count and reference is checked against the bytes,
// nesting and the number of expanded objects are limited and a reference cycle is refused.
class DravPropertyList
{
  public:
    static constexpr const char* kUidKey = "CF$UID";
    static constexpr int kMaxDepth = 64;
    // Most objects one list may expand to, references to shared objects counted each time.
    static constexpr size_t kMaxObjects = 200000;
    // Seconds from 1970-01-01 to 2001-01-01, the epoch of stored dates.
    static constexpr double kReferenceDateOffset = 978307200.0;

    // The top object; none with the reason in `failure` for bytes that are not a sound list.
    static std::optional<TesselValue> parse(const std::vector<uint8_t>& bytes,
                                            std::string* failure = nullptr);
    // The n of a UID value; none for any other value.
    static std::optional<uint64_t> uidOf(const TesselValue& value);
};

} // namespace Vask
