/*
 * Checks formatting and parsing of dates by pattern and time zone. Each formatter is built from
 * both, reports through valid() whether the pattern was accepted, and then turns seconds since
 * 1970 into text or text back into seconds.
 */
#include "services/Base/TesselDateFormatter.h"

#include <gtest/gtest.h>

using Vask::TesselDateFormatter;

namespace
{

// Monday 29 December 2014, 10:00:00.25 UTC: a day of the week-based year 2015.
const double kStamp = 1419847200.25;

// The stamp sits in the first week of week-based year 2015, so "ww" gives 01 while YYYY still
// gives 2014. The fraction is cut to the number of S letters: .25 reads "250" with three and "2"
// with one.
TEST(TesselDateFormatter, PatternsFormatAsTheirFields)
{
    const struct
    {
        const char* pattern;
        const char* zone;
        const char* text;
    } cases[] = {
        {"yyyy", "UTC", "2014"},
        {"YYYY", "UTC", "2014"}, // the calendar year, not the week-based 2015
        {"yy", "UTC", "14"},
        {"'Y'YYYY-ww", "UTC", "Y2014-01"},
        {"MMM", "UTC", "Dec"},
        {"MMMM d", "UTC", "December 29"},
        {"MM", "UTC", "12"},
        {"EEE", "UTC", "Mon"},
        {"EEEE", "UTC", "Monday"},
        {"SSS", "UTC", "250"},
        {"ss.S", "UTC", "00.2"},
        {"hh:mm a", "UTC", "10:00 AM"},
        {"HH:mm Z", "Europe/Berlin", "11:00 +0100"},
        {"'<'yyyy'>' ''", "UTC", "<2014> '"},
        {"[yyyy-MM-dd HH:mm:ss.SSS]", "UTC", "[2014-12-29 10:00:00.250]"},
        {"EEE, dd MMM yyyy HH:mm:ss zzz", "GMT", "Mon, 29 Dec 2014 10:00:00 GMT"},
    };
    for (const auto& c : cases)
    {
        TesselDateFormatter formatter(c.pattern, c.zone);
        EXPECT_TRUE(formatter.valid()) << c.pattern;
        EXPECT_EQ(formatter.format(kStamp), c.text) << c.pattern << " in " << c.zone;
    }
}

TEST(TesselDateFormatter, TextIsParsedWholeOrNotAtAll)
{
    const TesselDateFormatter lastModified("EEE, dd MMM yyyy HH:mm:ss zzz", "GMT");
    // The absent value marks failure because 0.0 is a valid answer, the first second of 1970.
    // Trailing text, a day 32 and a missing time are all refused.
    const struct
    {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"Mon, 29 Dec 2014 10:00:00 GMT", 1419847200.0},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0.0},
        {"Mon, 29 Dec 2014 10:00:00 GMT and more", std::nullopt},
        {"Mon, 32 Dec 2014 10:00:00 GMT", std::nullopt},
        {"Mon, 29 Dec 2014", std::nullopt},
        {"GMT", std::nullopt},
        {"yesterday at noon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastModified.parse(c.text), c.seconds) << c.text;
    const TesselDateFormatter stamp("yyyy-MM-dd HH:mm:ss.SSS", "UTC");
    // Exact equality works because .25 has an exact binary form and fits into the three fraction
    // digits of the pattern.
    EXPECT_EQ(stamp.parse(stamp.format(kStamp)), kStamp);
}

TEST(TesselDateFormatter, ARefusedPatternFallsBackToTheDefault)
{
    // The letter j is not accepted, yet the formatter stays usable: valid() reports the refusal
    // while format() writes the full date, time and milliseconds.
    TesselDateFormatter formatter("yyyy jj", "UTC");
    EXPECT_FALSE(formatter.valid());
    EXPECT_EQ(formatter.format(kStamp), "2014-12-29 10:00:00.250");
}

} // namespace
