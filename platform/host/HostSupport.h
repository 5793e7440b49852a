#pragma once

#include <string>

namespace Vask
{

// Small helpers shared by the host display sources.

// Whether a space-separated extension list (EGL or GL) names the extension exactly.
bool ListHasExtension(const char* list, const char* name);

// Stores text in *error when the caller asked for a message.
void SetHostError(std::string* error, const std::string& text);

} // namespace Vask
