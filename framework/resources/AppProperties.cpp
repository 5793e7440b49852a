#include "framework/resources/AppProperties.h"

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
    const int h = hue, s = saturation, l = lightness;
    int m2 = l < 128 ? (s + 255) * l / 255 : l + s - (l * s / 255);
    int m1 = 2 * l - m2;
    int sector = h * 6 / 256;
    int t = (h - sector * 256 / 6) * 6;
    int up = int(m1 + (m2 - m1) * t / 255.0);
    if (up > 255)
        up = 255;
    int down = int(m2 - (m2 - m1) * t / 255.0);
    if (down < 0)
        down = 0;

    int red, green, blue;
    switch (sector)
    {
    case 1:
        red = down;
        green = m2;
        blue = m1;
        break;
    case 2:
        red = m1;
        green = m2;
        blue = up;
        break;
    case 3:
        red = m1;
        green = down;
        blue = m2;
        break;
    case 4:
        red = up;
        green = m1;
        blue = m2;
        break;
    case 5:
        red = m2;
        green = m1;
        blue = down;
        break;
    default:
        red = m2;
        green = up;
        blue = m1;
        break;
    }
    return int(0xFF000000u | unsigned(red) << 16 | unsigned(green) << 8 | unsigned(blue));
}

} // namespace Vask
