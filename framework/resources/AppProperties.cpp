/*
 * Keeps one map per value type, so the same key can hold, say, a boolean and an integer side by
 * side. Getters look up with find, which adds no entry for a missing key, and fall back to the
 * caller's default. Setters replace the earlier value.
 */
#include "framework/resources/AppProperties.h"

#include "framework/core/Color.h"
#include "framework/core/VaskString.h"

namespace Vask
{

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
    int id = 0;
    // The string table is written for any key; "42" is also passed to mLoc as string id 42.
    if (StringToInt(key, &id))
        mLoc.SetString(id, value, false);
}

void AppProperties::SetBoolean(const std::string& key, bool value)
{
    mBoolProperties[key] = value;
}

void AppProperties::SetInteger(const std::string& key, int value)
{
    mIntProperties[key] = value;
}

void AppProperties::SetDouble(const std::string& key, double value)
{
    mDoubleProperties[key] = value;
}

int AppProperties::HSLToRGB(int hue, int saturation, int lightness)
{
    // The Vask:: prefix selects the namespace function; without it this method would call itself
    // without end.
    return Vask::HSLToRGB(hue, saturation, lightness);
}

} // namespace Vask
