#pragma once

#include <string>

namespace Vask
{

// Small helpers shared by the host display sources.

// Whether a space-separated extension list (EGL or GL) names the extension exactly.
bool ListHasExtension(const char* list, const char* name);

// Stores text in *error when the caller asked for a message.
void SetHostError(std::string* error, const std::string& text);

// In a build with AddressSanitizer or ThreadSanitizer: keeps the loaded Mesa driver mapped until
// the process ends. The driver is unloaded when its display ends: the blocks it still holds would
// then be reported as leaks that no stack can name, and a race report could no longer name the
// driver in its stacks, which its ThreadSanitizer suppressions match by the library's name.
// Does nothing in other builds.
void KeepGlDriverLoaded();

} // namespace Vask
