#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vask
{

class AppProperties;
class Buffer;
class XMLParser;

// Reads an XML property file into the application's property tables.
class PropertiesParser
{
  public:
    explicit PropertiesParser(AppProperties* app);
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;
    virtual ~PropertiesParser();

    bool ParsePropertiesFile(const std::string& fileName);
    // The bytes of a property file, UTF-8 (one leading byte-order mark is dropped).
    bool ParsePropertiesBuffer(std::string_view bytes);
    bool ParsePropertiesBuffer(const Buffer& buffer);
    std::wstring GetErrorText() const { return mErrorText; }

  private:
    bool DoParseProperties();
    bool ParseProperties();
    bool ParseSingleElement(std::wstring* value);
    bool ParseStringArray(std::vector<std::string>* items);
    bool Fail(const std::wstring& text);

    AppProperties* mApp;
    XMLParser* mXMLParser = nullptr;
    std::wstring mErrorText;
    bool mHasFailed = false;
};

} // namespace Vask
