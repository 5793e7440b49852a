#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Vask
{

class TesselArchivable;

// A dynamically typed SDK value: null, string, number (integer, real or boolean), date, data,
// array, dictionary or an archivable SDK object. Its text form, intValue and boolValue follow
// one set of rules for every type.
class TesselValue
{
  public:
    enum class Type
    {
        Null,
        String,
        Integer,
        Real,
        Boolean,
        Date,
        Data,
        Array,
        Dictionary,
        Object
    };
    using Data = std::vector<uint8_t>;
    using Array = std::vector<TesselValue>;
    using Dictionary = std::map<std::string, TesselValue>;
    using ObjectPtr = std::shared_ptr<const TesselArchivable>;

    TesselValue() = default;
    TesselValue(std::nullptr_t) {}
    TesselValue(const char* text);
    TesselValue(std::string text) : mValue(std::move(text)) {}
    TesselValue(std::string_view text) : mValue(std::string(text)) {}
    TesselValue(bool flag) : mValue(flag) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TesselValue(T number) : mValue(static_cast<long long>(number))
    {
    }
    TesselValue(double number) : mValue(number) {}
    TesselValue(float number) : mValue(double(number)) {}
    TesselValue(Data data) : mValue(std::move(data)) {}
    TesselValue(Array array) : mValue(std::move(array)) {}
    TesselValue(Dictionary dictionary) : mValue(std::move(dictionary)) {}
    TesselValue(ObjectPtr object);

    // A date as seconds since 1970-01-01 00:00 UTC.
    static TesselValue date(double secondsSince1970);

    Type type() const { return Type(mValue.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    // Integers, reals and booleans.
    bool isNumber() const;
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // The held value, or null when the type differs.
    const std::string* string() const { return std::get_if<std::string>(&mValue); }
    const Data* data() const { return std::get_if<Data>(&mValue); }
    const Array* array() const { return std::get_if<Array>(&mValue); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&mValue); }
    Array* mutableArray() { return std::get_if<Array>(&mValue); }
    Dictionary* mutableDictionary() { return std::get_if<Dictionary>(&mValue); }
    ObjectPtr object() const;
    // Seconds since 1970 of a date; 0 for other types.
    double dateValue() const;

    // The entry of a dictionary under `key`, or null.
    const TesselValue* find(const std::string& key) const;

    // The text form: a string as it is, integers in decimal, reals in their shortest exact
    // form, booleans "1" or "0", null "<null>", dates "2014-12-29 10:00:00 +0000", data as
    // hexadecimal in angle brackets, arrays "(a, b)", dictionaries "{k = v; }", objects their
    // description.
    std::string description() const;

    // Numbers convert; strings read a leading decimal number after blanks (0 when there is
    // none, clamped to the type's range); other types give 0.
    int intValue() const;
    long long longLongValue() const;
    double doubleValue() const;
    // Numbers: not zero. Strings: after blanks, an optional sign and leading zeros, the first
    // character is one of "YyTt" or a digit 1-9. Other types: false.
    bool boolValue() const;

    bool operator==(const TesselValue& other) const;
    bool operator!=(const TesselValue& other) const { return !(*this == other); }

  private:
    struct DateBox
    {
        double seconds = 0.0;
        bool operator==(const DateBox& other) const { return seconds == other.seconds; }
    };
    std::variant<std::monostate, std::string, long long, double, bool, DateBox, Data, Array, Dictionary,
                 ObjectPtr>
        mValue;
};

} // namespace Vask
