/*
 * Wraps one ICU SimpleDateFormat, built in the constructor and then shared by format and parse
 * under a mutex. The pattern is first rewritten to use calendar years, then tried out; if ICU
 * refuses it, the fallback pattern takes its place, so the formatter still works while valid()
 * reports false. Callers deal in seconds, ICU in milliseconds, and the conversion is done here at
 * both ends.
 */
#include "services/Base/TesselDateFormatter.h"

#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>
#include <mutex>

namespace Vask
{

namespace
{

// The pattern with every week-based year field (Y, outside quoted text) made a calendar year.
std::string WithCalendarYear(std::string pattern)
{
    // A doubled quote, which stands for a literal one, flips this twice and so leaves it
    // unchanged. For example, YYYY 'Y' becomes yyyy 'Y'.
    bool quoted = false;
    for (char& c : pattern)
    {
        if (c == '\'')
            quoted = !quoted;
        else if (c == 'Y' && !quoted)
            c = 'y';
    }
    return pattern;
}

// Null when ICU refuses the pattern, either on construction or in the trial formatting.
std::unique_ptr<icu::SimpleDateFormat> MakeFormat(const std::string& pattern, const std::string& timeZone)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                          icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status))
        return nullptr;
    // The format takes ownership of the new zone; without this call it keeps the default zone.
    if (!timeZone.empty())
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    // Strict parsing refuses out-of-range fields, such as 30 February, instead of rolling them
    // over into March.
    format->setLenient(false);
    // Some pattern letters are refused only when a time is formatted.
    icu::UnicodeString probe;
    format->format(UDate(0), probe, nullptr, status);
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

} // namespace

struct TesselDateFormatter::Impl
{
    // A SimpleDateFormat keeps working state in its calendar: one call at a time.
    std::mutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

TesselDateFormatter::TesselDateFormatter(std::string pattern, const std::string& timeZone)
    : mImpl(std::make_unique<Impl>())
{
    mImpl->format = MakeFormat(WithCalendarYear(pattern), timeZone);
    mValid = mImpl->format != nullptr;
    if (!mValid)
        mImpl->format = MakeFormat(kFallbackPattern, timeZone);
}

TesselDateFormatter::~TesselDateFormatter() = default;

std::string TesselDateFormatter::format(double secondsSince1970) const
{
    icu::UnicodeString text;
    {
        std::lock_guard<std::mutex> lock(mImpl->mutex);
        // UDate counts milliseconds: 1.5 seconds is passed as 1500.
        mImpl->format->format(UDate(secondsSince1970 * 1000.0), text);
    }
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string TesselDateFormatter::formatNow() const
{
    using namespace std::chrono;
    return format(duration<double>(system_clock::now().time_since_epoch()).count());
}

std::optional<double> TesselDateFormatter::parse(const std::string& text) const
{
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    UDate date = 0;
    {
        std::lock_guard<std::mutex> lock(mImpl->mutex);
        date = mImpl->format->parse(input, position);
    }
    // The error index stays at -1 on success. The end position must also match the length, or text
    // with something left over after a valid date would be accepted.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return date / 1000.0;
}

} // namespace Vask
