#pragma once

#include "services/Base/TesselValue.h"

#include <functional>
#include <optional>
#include <string>

namespace Vask
{

// The keyed fields of one object of an older SDK's archive, as its record class reads them. A
// value of another type than asked for reads as none, 0 or false; it is never converted.
class DravCoder
{
  public:
    // Decodes a stored field (a reference or an inline value) to a plain value or an object.
    using Resolver = std::function<TesselValue(const TesselValue& stored)>;

    DravCoder(const TesselValue::Dictionary& fields, Resolver resolver);

    // The decoded value under the key; null when missing.
    TesselValue decodeObjectForKey(const std::string& key) const;
    std::optional<std::string> decodeStringForKey(const std::string& key) const;
    // The integer value of a stored number; 0 otherwise.
    int decodeIntForKey(const std::string& key) const;
    // The boolean value of a stored number; false otherwise.
    bool decodeBoolForKey(const std::string& key) const;
    double decodeDoubleForKey(const std::string& key) const;
    // Seconds since 1970 of a stored date; none otherwise.
    std::optional<double> decodeDateForKey(const std::string& key) const;
    // Every field decoded, "$class" left out.
    TesselValue::Dictionary decodeAll() const;

  private:
    const TesselValue::Dictionary& mFields;
    Resolver mResolver;
};

} // namespace Vask
