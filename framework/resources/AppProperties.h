#pragma once

#include "framework/core/QuelLoc.h"

#include <map>
#include <string>
#include <vector>

namespace Vask
{

// The typed property tables of the application, filled from the XML property files.
// The application object derives from this, so the properties reader can fill any of them.
class AppProperties
{
  public:
    bool GetBoolean(const std::string& key, bool defaultValue) const;
    int GetInteger(const std::string& key, int defaultValue) const;
    std::wstring GetString(const std::string& key) const;
    std::wstring GetString(const std::string& key, const std::wstring& defaultValue) const;

    // A key that reads as an integer also defines that localised string id (first one wins).
    void SetString(const std::string& key, const std::wstring& value);
    void SetBoolean(const std::string& key, bool value);
    void SetInteger(const std::string& key, int value);
    void SetDouble(const std::string& key, double value);

    // Hue, saturation and lightness (0..255 each) to an opaque packed colour 0xAARRGGBB.
    static int HSLToRGB(int hue, int saturation, int lightness);

    std::map<std::string, std::wstring> mStringProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
    std::map<std::string, std::vector<std::string>> mStringVectorProperties;
    QuelLoc mLoc;
};

} // namespace Vask
