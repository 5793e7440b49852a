#pragma once

#include <string>

namespace Vask
{

class AppProperties;
class Buffer;

// Parses the bytes of a property file into the application's tables; false with the parser's
// error text when the file is malformed (values read before the error stay set).
bool ParsePropertiesInto(AppProperties* app, const Buffer& buffer, std::wstring* errorText);

// Makes VaskAppBase::LoadProperties parse with the properties parser. The application calls it
// once before loading any property file (the game's application object does, in its constructor).
void InstallPropertiesParser();

} // namespace Vask
