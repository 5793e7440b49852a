/*
 * Builds, converts, prints and compares dynamically typed values held in one variant. type() casts
 * the variant's index to Type, so the alternatives and the enumerators must stay in the same
 * order; the switches here rely on it when they read the held value. Conversions of text and
 * out-of-range reals go through the helpers at the top, which clamp or fall back to 0 instead of
 * failing.
 */
#include "services/Base/TesselValue.h"

#include "services/Base/TesselArchivable.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>

namespace Vask
{

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

size_t SkipBlanks(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// The leading decimal integer after blanks, clamped to the range of long long.
long long LeadingInteger(const std::string& text)
{
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        unsigned digit = unsigned(text[i] - '0');
        // Tests before multiplying, so the magnitude cannot wrap: at 1844674407370955161 a digit 5
        // still fits and gives the largest unsigned value, while a digit 6 sets the flag. The flag
        // stays set even if a later digit would fit again.
        if (magnitude > (ULLONG_MAX - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    // The negative side reaches one further, so -9223372036854775808 is exact. Negating in
    // unsigned arithmetic avoids the signed overflow that this value would cause.
    if (negative)
        return overflow || magnitude > (unsigned long long)LLONG_MAX + 1 ? LLONG_MIN
                                                                         : (long long)(0 - magnitude);
    return overflow || magnitude > (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)magnitude;
}

double LeadingReal(const std::string& text)
{
    size_t i = SkipBlanks(text);
    // from_chars takes a minus sign but no plus, so the plus is skipped first; "+1.5x" gives 1.5.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0.0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

int ClampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : int(value));
}

long long RealToLongLong(double value)
{
    if (std::isnan(value))
        return 0;
    // This constant is 2 to the power 63, one more than LLONG_MAX; casting a real of that size to
    // long long would be undefined.
    if (value >= 9.2233720368547758e18)
        return LLONG_MAX;
    if (value <= -9.2233720368547758e18)
        return LLONG_MIN;
    return (long long)value;
}

std::string RealText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1" and 3.0 gives "3".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DateText(double seconds)
{
    // Beyond a few hundred million years (or not a number) there is no calendar date to show.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e16)
        return "<invalid date>";
    time_t whole = time_t(std::floor(seconds));
    struct tm parts = {};
    if (!gmtime_r(&whole, &parts))
        return "<invalid date>";
    char buffer[64];
    strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return buffer;
}

} // namespace

TesselValue::TesselValue(const char* text)
{
    if (text)
        mValue = std::string(text);
}

TesselValue::TesselValue(ObjectPtr object)
{
    // An empty pointer leaves the value null rather than of type Object, because description and
    // operator== call through the held object without a check.
    if (object)
        mValue = std::move(object);
}

TesselValue TesselValue::date(double secondsSince1970)
{
    TesselValue value;
    value.mValue = DateBox{secondsSince1970};
    return value;
}

bool TesselValue::isNumber() const
{
    Type t = type();
    return t == Type::Integer || t == Type::Real || t == Type::Boolean;
}

TesselValue::ObjectPtr TesselValue::object() const
{
    const ObjectPtr* object = std::get_if<ObjectPtr>(&mValue);
    return object ? *object : nullptr;
}

double TesselValue::dateValue() const
{
    const DateBox* date = std::get_if<DateBox>(&mValue);
    return date ? date->seconds : 0.0;
}

const TesselValue* TesselValue::find(const std::string& key) const
{
    const Dictionary* dict = dictionary();
    if (!dict)
        return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

std::string TesselValue::description() const
{
    switch (type())
    {
    case Type::Null:
        return "<null>";
    case Type::String:
        return *string();
    case Type::Integer:
        return std::to_string(std::get<long long>(mValue));
    case Type::Real:
        return RealText(std::get<double>(mValue));
    case Type::Boolean:
        return std::get<bool>(mValue) ? "1" : "0";
    case Type::Date:
        return DateText(dateValue());
    case Type::Data:
    {
        static const char kDigits[] = "0123456789abcdef";
        std::string text = "<";
        const Data& bytes = *data();
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            // Bytes are grouped by four: 01 02 03 04 05 gives <01020304 05>.
            if (i > 0 && i % 4 == 0)
                text += ' ';
            text += kDigits[bytes[i] >> 4];
            text += kDigits[bytes[i] & 15];
        }
        return text + ">";
    }
    case Type::Array:
    {
        std::string text = "(";
        const Array& items = *array();
        for (size_t i = 0; i < items.size(); ++i)
            text += (i ? ", " : "") + items[i].description();
        return text + ")";
    }
    case Type::Dictionary:
    {
        std::string text = "{";
        // The map keeps its keys sorted, so the order of insertion does not show. Strings print
        // unquoted, which makes this text unsuited for parsing back.
        for (const auto& [key, value] : *dictionary())
            text += key + " = " + value.description() + "; ";
        return text + "}";
    }
    case Type::Object:
        return object()->description();
    }
    return {};
}

long long TesselValue::longLongValue() const
{
    switch (type())
    {
    case Type::String:
        return LeadingInteger(*string());
    case Type::Integer:
        return std::get<long long>(mValue);
    case Type::Real:
        return RealToLongLong(std::get<double>(mValue));
    case Type::Boolean:
        return std::get<bool>(mValue) ? 1 : 0;
    default:
        return 0;
    }
}

int TesselValue::intValue() const
{
    // Reals are clamped at the int limits here and lose their fraction, so 2.9 gives 2 and -2.9
    // gives -2. Other types go through longLongValue: the string "3000000000" is read in full and
    // then clamped to INT_MAX.
    if (type() == Type::Real)
    {
        double value = std::get<double>(mValue);
        return std::isnan(value)
                   ? 0
                   : (value >= 2147483647.0 ? INT_MAX : (value <= -2147483648.0 ? INT_MIN : int(value)));
    }
    return ClampToInt(longLongValue());
}

double TesselValue::doubleValue() const
{
    switch (type())
    {
    case Type::String:
        return LeadingReal(*string());
    case Type::Integer:
        return double(std::get<long long>(mValue));
    case Type::Real:
        return std::get<double>(mValue);
    case Type::Boolean:
        return std::get<bool>(mValue) ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

bool TesselValue::boolValue() const
{
    switch (type())
    {
    case Type::String:
    {
        const std::string& text = *string();
        size_t i = SkipBlanks(text);
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // Skipping zeros lets the next character decide: "007" is true by its 7, "-0" runs out and
        // is false, and "0.5" stops at the point and is false.
        while (i < text.size() && text[i] == '0')
            ++i;
        if (i >= text.size())
            return false;
        char c = text[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    case Type::Integer:
        return std::get<long long>(mValue) != 0;
    case Type::Real:
        return std::get<double>(mValue) != 0.0;
    case Type::Boolean:
        return std::get<bool>(mValue);
    default:
        return false;
    }
}

bool TesselValue::operator==(const TesselValue& other) const
{
    if (isNumber() && other.isNumber() && type() != other.type())
    {
        // Numbers of different kinds compare by value. A real on either side makes it a comparison
        // of doubles, so 1 equals 1.0, while true equals 1 but not 2.
        if (type() == Type::Real || other.type() == Type::Real)
            return doubleValue() == other.doubleValue();
        return longLongValue() == other.longLongValue();
    }
    if (type() == Type::Object && other.type() == Type::Object)
    {
        ObjectPtr a = object();
        ObjectPtr b = other.object();
        // Two separate objects are equal when class name and encoded content agree. The pointer
        // test comes first and spares encoding the same object twice.
        return a == b || (a->archiveClassName() == b->archiveClassName() &&
                          a->encodeWithCoder() == b->encodeWithCoder());
    }
    // Arrays and dictionaries compare their elements with this operator again, so an array of 1
    // equals an array of 1.0. A date never equals a number, as the alternatives differ.
    return mValue == other.mValue;
}

} // namespace Vask
