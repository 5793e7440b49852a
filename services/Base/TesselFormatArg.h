/*
 * Turns each supported C++ argument type into a tagged value through implicit constructors, so
 * that a formatter can treat a mixed argument list uniformly. Overload resolution picks the
 * constructor at compile time, and the accessors convert from the stored kind on request. Text is
 * copied during construction, so the source object is not needed afterwards.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vask
{

class TesselValue;

// One argument of a printf-like SDK format, captured with its type so that a conversion never
// reads an argument as something it is not. Objects with a description() give their text.
class TesselFormatArg
{
  public:
    enum class Kind
    {
        Null,
        Text,
        Signed,
        Unsigned,
        Real,
        Pointer
    };

    TesselFormatArg(std::nullptr_t) {}
    TesselFormatArg(const char* text);
    TesselFormatArg(const std::string& text) : mKind(Kind::Text), mText(text) {}
    TesselFormatArg(std::string_view text) : mKind(Kind::Text), mText(text) {}
    TesselFormatArg(bool flag) : mKind(Kind::Signed), mSigned(flag ? 1 : 0) {}
    // Stored as its character code: 'A' prints as 65 with "%d" and as A with "%c".
    TesselFormatArg(char c) : mKind(Kind::Signed), mSigned(c) {}
    template <std::signed_integral T> TesselFormatArg(T number) : mKind(Kind::Signed), mSigned(number) {}
    // bool also satisfies std::unsigned_integral; it is shut out here and goes to the constructor
    // that stores 1 or 0.
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) TesselFormatArg(T number) : mKind(Kind::Unsigned), mUnsigned(number) {}
    template <std::floating_point T> TesselFormatArg(T number) : mKind(Kind::Real), mReal(double(number)) {}
    // Preferred over the description() template below at an equal match, which lets numeric values
    // stay numbers.
    TesselFormatArg(const TesselValue& value);
    template <class T>
    requires requires(const T& object)
    {
        {
            object.description()
            } -> std::convertible_to<std::string>;
    }
    TesselFormatArg(const T& object) : mKind(Kind::Text), mText(object.description()) {}
    template <class T>
    requires requires(const T& object)
    {
        {
            object.description()
            } -> std::convertible_to<std::string>;
    }
    TesselFormatArg(const std::shared_ptr<T>& object)
    {
        if (object)
        {
            mKind = Kind::Text;
            mText = object->description();
        }
    }
    template <class T>
    requires requires(const T& object)
    {
        {
            object.description()
            } -> std::convertible_to<std::string>;
    }
    // A null object stays Null. A pointer to a type without description(), C strings aside, goes
    // to the const void* constructor and prints its address.
    TesselFormatArg(const T* object)
    {
        if (object)
        {
            mKind = Kind::Text;
            mText = object->description();
        }
    }
    TesselFormatArg(const void* pointer);

    Kind kind() const { return mKind; }
    // The argument as text ("(null)" for none).
    std::string text() const;
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;

  private:
    // Selects which one of the fields below holds the value; the others keep their defaults.
    Kind mKind = Kind::Null;
    std::string mText;
    long long mSigned = 0;
    unsigned long long mUnsigned = 0;
    double mReal = 0.0;
    const void* mPointer = nullptr;
};

} // namespace Vask
