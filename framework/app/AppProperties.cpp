/*
 * Keeps booleans, integers, doubles and strings in a separate map per type, so one key can hold a
 * value of each type side by side. Lookups search without inserting, and a missing key gives the
 * caller's default. Storing a string whose key reads as a number also passes it to mLoc under that
 * number.
 */
#include "framework/app/AppProperties.h"

namespace Vask
{

namespace
{

// Whole key as a decimal integer with an optional minus, or hexadecimal after "0x".
bool KeyToInt(const std::string& key, int* result)
{
    *result = 0;
    if (key.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (key[0] == '-')
    {
        negative = true;
        i = 1;
    }
    // A lone "-" has no digits, so it is not a number.
    if (i >= key.size())
        return false;
    unsigned value = 0;
    bool hex = false;
    // "0x1F": the 0 leaves value at 0, the x at index 1 switches to hexadecimal, then 1 and F give
    // 1 * 16 + 15 = 31. "1x5" fails because value is already 1, and "-0x5" because its x stands at
    // index 2.
    for (; i < key.size(); ++i)
    {
        char c = key[i];
        if (c >= '0' && c <= '9')
            value = value * (hex ? 16 : 10) + unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            value = value * 16 + unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            value = value * 16 + unsigned(c - 'A' + 10);
        else if ((c == 'x' || c == 'X') && i == 1 && value == 0 && !hex)
            hex = true;
        else
            return false;
    }
    *result = negative ? -int(value) : int(value);
    return true;
}

} // namespace

bool AppProperties::GetBoolean(const std::string& key, bool defaultValue) const
{
    auto it = mBoolProperties.find(key);
    return it != mBoolProperties.end() ? it->second : defaultValue;
}

int AppProperties::GetInteger(const std::string& key, int defaultValue) const
{
    auto it = mIntProperties.find(key);
    return it != mIntProperties.end() ? it->second : defaultValue;
}

std::wstring AppProperties::GetString(const std::string& key) const
{
    return GetString(key, std::wstring());
}

std::wstring AppProperties::GetString(const std::string& key, const std::wstring& defaultValue) const
{
    auto it = mStringProperties.find(key);
    return it != mStringProperties.end() ? it->second : defaultValue;
}

void AppProperties::SetString(const std::string& key, const std::wstring& value)
{
    mStringProperties[key] = value;
    // "12" is stored in the map and also becomes string 12 of mLoc; a key such as "Title" goes
    // into the map alone.
    int id = 0;
    if (KeyToInt(key, &id))
        mLoc.SetString(id, value, false);
}

void AppProperties::SetBoolean(const std::string& key, bool value) { mBoolProperties[key] = value; }

void AppProperties::SetInteger(const std::string& key, int value) { mIntProperties[key] = value; }

void AppProperties::SetDouble(const std::string& key, double value) { mDoubleProperties[key] = value; }

} // namespace Vask
