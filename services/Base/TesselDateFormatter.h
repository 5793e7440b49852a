#pragma once

#include <string>

namespace Vask
{

// Formats local times with a date pattern of the common TR35 subset: y (yyyy, yy), M (MM, M),
// d, H, h, m, s, S (fractions), a (AM/PM), Z (zone offset); text in single quotes and every
// other character is literal.
class TesselDateFormatter
{
  public:
    explicit TesselDateFormatter(std::string pattern) : mPattern(std::move(pattern)) {}

    std::string format(double secondsSince1970) const;
    // The current time.
    std::string formatNow() const;

  private:
    std::string mPattern;
};

} // namespace Vask
