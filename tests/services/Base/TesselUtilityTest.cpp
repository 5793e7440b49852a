/*
 * Checks the SDK's error descriptions and its utility functions for strings, Base64, dates, JSON,
 * digests and file loading. Most tests need no core and compare results with fixed values, several
 * through tables of cases. Two of them change process-wide state, the time zone and the platform
 * folders, and put it back before they end.
 */
#include "services/Base/TesselUtility.h"
#include "platform/PlatformEnvironment.h"
#include "services/Base/TesselError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

using namespace Vask;

namespace
{

// Turns the bytes into a string, so results can be compared with literals.
std::string Bytes(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

TEST(TesselErrorTest, DescribesDomainCodeReasonAndCause)
{
    auto timeout = TesselError::errorWithErrorCode(1007, "Network request timeout");
    EXPECT_EQ(timeout->description(), "TesselError(1007): Network request timeout");
    EXPECT_EQ(timeout->userInfo().description(), "{reason = Network request timeout; }");

    auto http = std::make_shared<TesselError>(nullptr, "HttpError", 404, std::nullopt);
    // The format's %@ is filled with "request", and the cause is appended as its own description
    // in brackets.
    auto wrapped = TesselError::errorWithErrorCause(http, 2003, "Device id %@ failed", "request");
    EXPECT_EQ(wrapped->description(), "TesselError(2003): Device id request failed Cause:(HttpError(404))");
    // Without a format there is no reason, and the colon before it disappears as well.
    EXPECT_EQ(TesselError::errorWithErrorCause(http, 300, nullptr)->description(),
              "TesselError(300) Cause:(HttpError(404))");
    EXPECT_TRUE(http->userInfo().isNull());
}

// validString wants a string that is not empty, validNSString accepts the empty one too, and
// safeNSString turns a value of another type into an empty string.
TEST(TesselUtilityTest, StringChecks)
{
    EXPECT_FALSE(TesselUtility::validString(TesselValue("")));
    EXPECT_TRUE(TesselUtility::validString(TesselValue("a")));
    EXPECT_FALSE(TesselUtility::validString(nullptr));
    EXPECT_TRUE(TesselUtility::validNSString(TesselValue("")));
    EXPECT_FALSE(TesselUtility::validNSString(TesselValue(5)));
    EXPECT_EQ(TesselUtility::safeNSString(TesselValue(5)), "");
    EXPECT_EQ(TesselUtility::safeNSString(TesselValue("s")), "s");
}

// An empty or malformed text fails all three checks, and one unsuitable character is enough to
// fail a check: "ab1" is alphanumeric but neither all digits nor all letters.
TEST(TesselUtilityTest, UnicodeCategoryChecks)
{
    struct Case
    {
        const char* text;
        bool decimal;
        bool alphanumeric;
        bool letters;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"0123", true, true, false},
        {"\xd9\xa0\xd9\xa1\xd9\xa2", true, true, false}, // Arabic-Indic digits
        {"abc\xc3\xa9", false, true, true},
        {"e\xcc\x81", false, true, true}, // e and a combining accent
        {"ab1", false, true, false},
        {"\xc2\xbd", false, true, false}, // vulgar fraction: a number, not a decimal digit
        {"a b", false, false, false},
        {"12\xff", false, false, false},           // invalid UTF-8
        {"\xc1\x81", false, false, false},         // an overlong "A"
        {"ab\xc3", false, false, false},           // cut short
        {"\xed\xa0\x80", false, false, false},     // a surrogate
        {"\xf4\x90\x80\x80", false, false, false}, // above U+10FFFF
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TesselUtility::isOnlyDecimalCharacters(TesselValue(c.text)), c.decimal) << c.text;
        EXPECT_EQ(TesselUtility::isOnlyAlphanumericCharacters(TesselValue(c.text)), c.alphanumeric) << c.text;
        EXPECT_EQ(TesselUtility::isOnlyLetterCharacters(TesselValue(c.text)), c.letters) << c.text;
    }
    // A number is not converted to text first, so 12 fails although its digits would pass.
    EXPECT_FALSE(TesselUtility::isOnlyDecimalCharacters(TesselValue(12)));
}

TEST(TesselUtilityTest, LenientBase64)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Characters outside the alphabet are skipped, decoding stops at the first padding, and an
    // unpadded last group is dropped, as in "TWFuTWE". For "T=", T has the value 19, or 010011;
    // filled up with two zero bits it is 01001100, the letter L.
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTWE", "Man"},
        {"TW Fu\r\nTWE=", "ManMa"},
        {"TWE=TWFu", "Ma"},
        {"", ""},
        {"!!!", ""},
        {"TWFu*TWFu", "ManMan"},
        {"T=", "L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(TesselUtility::base64DataFromString(std::string(c.text))), c.expected) << c.text;
    EXPECT_TRUE(TesselUtility::base64DataFromString(std::nullopt).empty());
}

TEST(TesselUtilityTest, UtcStampUsesTheCalendarYearInAnyTimeZone)
{
    const char* old = getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; after this, old only tells
    // whether TZ was set at all.
    std::string saved = old ? old : "";
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Sydney"})
    {
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ before the next conversion.
        tzset();
        // 29 December 2014 already belongs to the first ISO week of 2015, so a format with the
        // week-based year would print 2015 here.
        EXPECT_EQ(TesselUtility::getUTCDateStringFormat(1419847200.0), "20141229_100000") << zone;
        // 2015-03-08 07:30 UTC, just after New York's change to summer time.
        EXPECT_EQ(TesselUtility::getUTCDateStringFormat(1425799800.0), "20150308_073000") << zone;
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(TesselUtility::getUTCDateStringFormat(std::nullopt), "");
}

TEST(TesselUtilityTest, JsonConversions)
{
    auto parsed = TesselUtility::convertJSONStringToObject(R"({"a":[1,2.5,"x",true,null],"b":{}})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->find("a")->array()->at(1).doubleValue(), 2.5);
    EXPECT_EQ(*TesselUtility::convertObjectToJSONString(*parsed), R"({"a":[1,2.5,"x",true,null],"b":{}})");
    // A JSON null is a successful parse that holds a null value, unlike the empty optional that
    // malformed text gives.
    EXPECT_TRUE(TesselUtility::convertJSONStringToObject("null")->isNull());
    EXPECT_FALSE(TesselUtility::convertJSONStringToObject("{\"a\":"));
    // The brackets balance, but the nesting is 100000 deep; it has to be refused rather than
    // exhaust the stack.
    EXPECT_FALSE(
        TesselUtility::convertJSONStringToObject(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_EQ(*TesselUtility::convertObjectToJSONString(TesselValue("q\"")), "\"q\\\"\"");
    // A bare string converts to JSON but a bare number does not, and a date has no JSON form even
    // inside an array.
    EXPECT_FALSE(TesselUtility::convertObjectToJSONString(TesselValue(5)));
    EXPECT_FALSE(TesselUtility::convertObjectToJSONString(TesselValue::Array{TesselValue::date(0)}));
}

TEST(TesselUtilityTest, DigestsAndLegacyFiles)
{
    // The well-known SHA-256 test vector for "abc".
    EXPECT_EQ(TesselUtility::SHA256HashString("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TesselUtility::MD5HashString("abc"), "");

    VaskTest::TempDir docs, caches;
    PlatformEnvironment::SetDocumentsDir(docs.Path());
    PlatformEnvironment::SetCachesDir(caches.Path());
    std::ofstream(caches / "drav") << "cached";
    auto fromCache = TesselUtility::dravLoadDataWithKey(TesselValue("drav"), true);
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(Bytes(*fromCache), "cached");
    // The file lies in the caches folder, so the same key finds nothing when the flag is false.
    EXPECT_FALSE(TesselUtility::dravLoadDataWithKey(TesselValue("drav"), false));
    EXPECT_FALSE(TesselUtility::dravLoadDataWithKey(TesselValue(""), true));
    // Drops the folder settings before the temporary directories they name go out of scope.
    PlatformEnvironment::Reset();
}

} // namespace
