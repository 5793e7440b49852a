#pragma once

#include "services/Base/TesselValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// The SDK's static toolbox: string checks, JSON conversion, the UTC time stamp, digests, Base64
// and the loader of an older SDK's data files. Bad input gives false, none or empty results.
class TesselUtility
{
  public:
    // A string with at least one character.
    static bool validString(const TesselValue* value);
    static bool validString(const TesselValue& value) { return validString(&value); }
    // A string, empty or not.
    static bool validNSString(const TesselValue* value);
    static bool validNSString(const TesselValue& value) { return validNSString(&value); }
    // The string, or "" for anything else.
    static std::string safeNSString(const TesselValue* value);
    static std::string safeNSString(const TesselValue& value) { return safeNSString(&value); }

    // validString and every character of the UTF-8 text a decimal digit (category Nd); letters,
    // marks or numbers (L, M, N); letters or marks (L, M). Invalid UTF-8 gives false.
    static bool isOnlyDecimalCharacters(const TesselValue& value);
    static bool isOnlyAlphanumericCharacters(const TesselValue& value);
    static bool isOnlyLetterCharacters(const TesselValue& value);

    // The value of a JSON text (null JSON gives a null value), or none when it is not JSON.
    static std::optional<TesselValue> convertJSONStringToObject(const std::string& text);
    // Compact JSON of a dictionary, array or string; none for anything else or what JSON
    // cannot hold.
    static std::optional<std::string> convertObjectToJSONString(const TesselValue& value);

    // The wall-clock time in seconds since 1970 (the fixed time set for tests, if any).
    static double currentTime();
    // Tests: fixes currentTime at `secondsSince1970`; none gives the system clock back.
    static void setCurrentTimeForTesting(std::optional<double> secondsSince1970);
    // "yyyyMMdd_HHmmss" of the date in UTC (calendar year); "" for no date.
    static std::string getUTCDateStringFormat(std::optional<double> secondsSince1970);

    // Always "": no MD5 digest is made.
    static std::string MD5HashString(const std::string& text);
    // SHA-256 of the text's bytes as 64 lower-case hexadecimal digits.
    static std::string SHA256HashString(const std::string& text);

    // A random (version 4) UUID as 36 characters, upper-case hexadecimal with hyphens; "" when
    // no random bytes can be had.
    static std::string createUUIDString();

    // Lenient Base64: bytes outside the alphabet are skipped, the first "=" ends the data
    // (flushing a partial group), a partial group without "=" is dropped.
    static std::vector<uint8_t> base64DataFromString(const std::optional<std::string>& text);

    // The largest file of the older SDK read, far above any it wrote (small records).
    static constexpr size_t kMaxDravDataSize = 16u << 20;
    // The bytes of the older SDK's regular file `key` in the documents folder (the caches folder
    // when `fromCacheDir`), or none (also for a larger file than kMaxDravDataSize).
    static std::optional<std::vector<uint8_t>> dravLoadDataWithKey(const TesselValue& key, bool fromCacheDir);
};

} // namespace Vask
