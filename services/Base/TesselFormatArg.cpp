/*
 * Captures a format argument as one tagged kind and converts it on demand to text or to a signed,
 * unsigned or floating-point number. Each conversion accepts every kind, so a mismatched pattern
 * still yields a value; text is turned into numbers through TesselValue.
 */
#include "services/Base/TesselFormatArg.h"

#include "services/Base/TesselValue.h"

#include <cstdio>

namespace Vask
{

TesselFormatArg::TesselFormatArg(const char* text)
{
    // A null pointer leaves the default Null kind, which later reads as "(null)" or 0.
    if (text)
    {
        mKind = Kind::Text;
        mText = text;
    }
}

TesselFormatArg::TesselFormatArg(const TesselValue& value)
{
    switch (value.type())
    {
    case TesselValue::Type::Integer:
    case TesselValue::Type::Boolean:
        mKind = Kind::Signed;
        mSigned = value.longLongValue();
        break;
    case TesselValue::Type::Real:
        mKind = Kind::Real;
        mReal = value.doubleValue();
        break;
    // Every other type becomes Text, never Null, so what such a value prints is up to its
    // description().
    default:
        mKind = Kind::Text;
        mText = value.description();
        break;
    }
}

TesselFormatArg::TesselFormatArg(const void* pointer)
{
    if (pointer)
    {
        mKind = Kind::Pointer;
        mPointer = pointer;
    }
}

std::string TesselFormatArg::text() const
{
    switch (mKind)
    {
    case Kind::Null:
        return "(null)";
    case Kind::Text:
        return mText;
    case Kind::Signed:
        return std::to_string(mSigned);
    case Kind::Unsigned:
        return std::to_string(mUnsigned);
    case Kind::Real:
        return TesselValue(mReal).description();
    case Kind::Pointer:
    {
        char buffer[32];
        snprintf(buffer, sizeof buffer, "%p", mPointer);
        return buffer;
    }
    }
    return {};
}

long long TesselFormatArg::asSigned() const
{
    switch (mKind)
    {
    case Kind::Signed:
        return mSigned;
    case Kind::Unsigned:
        return (long long)mUnsigned;
    case Kind::Real:
        return TesselValue(mReal).longLongValue();
    case Kind::Text:
        return TesselValue(mText).longLongValue();
    case Kind::Pointer:
        return (long long)(uintptr_t)mPointer;
    default:
        return 0;
    }
}

unsigned long long TesselFormatArg::asUnsigned() const
{
    // A negative number wraps modulo 2^64, so -1 becomes 18446744073709551615.
    return mKind == Kind::Unsigned ? mUnsigned : (unsigned long long)asSigned();
}

double TesselFormatArg::asReal() const
{
    switch (mKind)
    {
    case Kind::Real:
        return mReal;
    // Without its own case, an unsigned number of 2^63 or more would pass through asSigned() and
    // come out negative.
    case Kind::Unsigned:
        return double(mUnsigned);
    case Kind::Text:
        return TesselValue(mText).doubleValue();
    default:
        return double(asSigned());
    }
}

} // namespace Vask
