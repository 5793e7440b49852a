/*
 * Gives the string, JSON, time, hash, UUID, Base64 and file loading helpers, which report bad
 * input through false, none or an empty result. The character checks share one walk over code
 * points, and validString guards both that walk and the file loader. The only shared state is the
 * atomic fixed time, which replaces the system clock in currentTime while it holds a number.
 */
#include "services/Base/TesselUtility.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Sha256.h"
#include "platform/Unicode.h"
#include "platform/crypto/SecureRandom.h"
#include "services/Base/TesselJson.h"
#include "services/Base/TesselLog.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <unicode/uchar.h>

namespace Vask
{

namespace
{

// The time fixed by a test, or NaN for the system clock.
std::atomic<double> gFixedTime{std::numeric_limits<double>::quiet_NaN()};

// Whether every code point of a non-empty UTF-8 text has a general category in `mask`.
bool AllInCategories(const TesselValue& value, uint32_t mask)
{
    // An empty text is refused here, as the loop below would otherwise accept it without testing a
    // character.
    if (!TesselUtility::validString(value))
        return false;
    const std::string& text = *value.string();
    for (size_t i = 0; i < text.size();)
    {
        // The step is one code point, not one byte, so a multi-byte letter is judged whole. An
        // invalid sequence ends the walk before its length is used.
        const Unicode::Decoded c = Unicode::DecodeUtf8(text.data() + i, text.size() - i);
        if (!c.valid || (U_GET_GC_MASK(UChar32(c.code)) & mask) == 0)
            return false;
        i += c.length;
    }
    return true;
}

int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

bool TesselUtility::validString(const TesselValue* value)
{
    return value && value->isString() && !value->string()->empty();
}

bool TesselUtility::validNSString(const TesselValue* value)
{
    return value && value->isString();
}

std::string TesselUtility::safeNSString(const TesselValue* value)
{
    return validNSString(value) ? *value->string() : std::string();
}

bool TesselUtility::isOnlyDecimalCharacters(const TesselValue& value)
{
    // Digits of other scripts pass too, such as Arabic-Indic ones, so true does not mean that the
    // text holds only 0 to 9.
    return AllInCategories(value, U_GC_ND_MASK);
}

bool TesselUtility::isOnlyAlphanumericCharacters(const TesselValue& value)
{
    return AllInCategories(value, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK);
}

bool TesselUtility::isOnlyLetterCharacters(const TesselValue& value)
{
    return AllInCategories(value, U_GC_L_MASK | U_GC_M_MASK);
}

std::optional<TesselValue> TesselUtility::convertJSONStringToObject(const std::string& text)
{
    return TesselJson::parse(text);
}

std::optional<std::string> TesselUtility::convertObjectToJSONString(const TesselValue& value)
{
    // A bare number, boolean, null or date stops here, so 5 gives none while an array holding 5
    // goes on to the writer.
    if (!value.isDictionary() && !value.isArray() && !value.isString())
        return std::nullopt;
    return TesselJson::write(value);
}

double TesselUtility::currentTime()
{
    // NaN marks that no time is fixed, so a fixed time of 0 still counts as one.
    if (double fixed = gFixedTime.load(); !std::isnan(fixed))
        return fixed;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void TesselUtility::setCurrentTimeForTesting(std::optional<double> secondsSince1970)
{
    gFixedTime.store(secondsSince1970.value_or(std::numeric_limits<double>::quiet_NaN()));
}

std::string TesselUtility::getUTCDateStringFormat(std::optional<double> secondsSince1970)
{
    // The bound keeps the cast to time_t in range and the year at nine digits or fewer, so the
    // text fits the 32-byte buffer.
    if (!secondsSince1970 || !std::isfinite(*secondsSince1970) || std::fabs(*secondsSince1970) > 1e16)
        return {};
    // Rounds down rather than towards zero: -0.5 becomes -1 and gives 19691231_235959, not the
    // first second of 1970.
    time_t whole = time_t(std::floor(*secondsSince1970));
    struct tm parts = {};
    if (!gmtime_r(&whole, &parts))
        return {};
    char buffer[32];
    strftime(buffer, sizeof buffer, "%Y%m%d_%H%M%S", &parts);
    return buffer;
}

std::string TesselUtility::MD5HashString(const std::string&)
{
    return {};
}

std::string TesselUtility::createUUIDString()
{
    std::optional<std::vector<uint8_t>> random = SecureRandom::Bytes(16);
    if (!random)
        return std::string();
    std::vector<uint8_t>& bytes = *random;
    // Sets the version digit to 4 and the top two bits of byte 8 to binary 10: 0xAB in byte 6
    // becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < 16; ++i)
    {
        // Hyphens before these bytes split the 32 digits into groups of 8, 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

std::string TesselUtility::SHA256HashString(const std::string& text)
{
    return Sha256::ToHex(Sha256::Of(text.data(), text.size()));
}

std::vector<uint8_t> TesselUtility::base64DataFromString(const std::optional<std::string>& text)
{
    std::vector<uint8_t> out;
    if (!text)
        return out;
    uint32_t group = 0;
    int pending = 0;
    for (unsigned char c : *text)
    {
        if (c == '=')
        {
            // With n characters pending the group holds 6n bits, and the whole bytes among them
            // are kept: "QQ==" has the values 16 and 16, so the group is 1040, and 1040 >> 4 is
            // 65, the letter A. A lone character gives its six bits padded with two zeros.
            if (pending == 1)
                out.push_back(uint8_t(group << 2));
            else if (pending == 2)
                out.push_back(uint8_t(group >> 4));
            else if (pending == 3)
            {
                out.push_back(uint8_t(group >> 10));
                out.push_back(uint8_t(group >> 2));
            }
            return out;
        }
        int v = Base64Value(c);
        if (v < 0)
            continue;
        group = (group << 6) | uint32_t(v);
        if (++pending == 4)
        {
            // Four characters make 24 bits, and each cast keeps the low 8 of its shift; "TWFu"
            // gives the bytes of "Man".
            out.push_back(uint8_t(group >> 16));
            out.push_back(uint8_t(group >> 8));
            out.push_back(uint8_t(group));
            group = 0;
            pending = 0;
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> TesselUtility::dravLoadDataWithKey(const TesselValue& key,
                                                                       bool fromCacheDir)
{
    if (!validString(key))
        return std::nullopt;
    std::string folder =
        fromCacheDir ? PlatformEnvironment::CachesDir() : PlatformEnvironment::DocumentsDir();
    std::string path = folder + "/" + *key.string();
    // A regular file only, opened without waiting for a pipe.
    if (std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, kMaxDravDataSize))
    {
        TesselLog::getComponent().write(TESSEL_LOG_DEBUG,
                                        "Loaded Drav data: \"%@\", size: %d, from path: %@.", *key.string(),
                                        bytes->size(), path);
        return bytes;
    }
    TesselLog::getComponent().write(TESSEL_LOG_DEBUG, "No Drav data loaded: \"%@\", from path: %@.",
                                    *key.string(), path);
    return std::nullopt;
}

} // namespace Vask
