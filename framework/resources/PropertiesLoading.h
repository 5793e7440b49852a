#pragma once

#include <string>

namespace Vask
{

class AppProperties;
class Buffer;

// Parses the bytes of a property file into the application's tables; false with the parser's
// error text when the file is malformed (values read before the error stay set).
bool ParsePropertiesInto(AppProperties* app, const Buffer& buffer, std::wstring* errorText);

} // namespace Vask
