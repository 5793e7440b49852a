#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Vask
{

// Formats and parses times with a TR35 date pattern (ICU's SimpleDateFormat) in the fixed
// en_US_POSIX locale, so month and day names are the English abbreviations whatever the user's
// locale. Time stamps use the calendar year: a week-based year (Y) in the pattern counts as y,
// since it differs from the calendar year in the days around New Year. A pattern ICU refuses (a
// letter it does not know as a field) leaves the formatter with kFallbackPattern (valid() is then
// false). Thread-safe.
class TesselDateFormatter
{
  public:
    static constexpr const char* kFallbackPattern = "yyyy-MM-dd HH:mm:ss.SSS";

    // timeZone: an Olson id such as "UTC" or "Europe/Berlin"; empty for the local zone.
    explicit TesselDateFormatter(std::string pattern, const std::string& timeZone = "");
    ~TesselDateFormatter();

    std::string format(double secondsSince1970) const;
    // The current time.
    std::string formatNow() const;
    // The time the whole text stands for, seconds since 1970; nullopt when the text does not
    // follow the pattern.
    std::optional<double> parse(const std::string& text) const;
    bool valid() const { return mValid; }

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mValid = false;
};

} // namespace Vask
