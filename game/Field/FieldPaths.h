#pragma once

#include <string>

namespace Vask
{

// The bundle's resource folder with a trailing "/", as the application's GetResourceDir gives it.
std::string FieldResourceDir();
// The folder of the particle pictures at the current display size: the resource folder,
// "images/", the resolution prefix (e.g. "960x640/") and "emitters/".
std::string EmitterImageDir();

} // namespace Vask
