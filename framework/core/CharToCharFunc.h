#pragma once

namespace Vask
{

// Character policy of the narrow path helpers: characters and literals pass unchanged.
struct CharToCharFunc
{
    static char Char(char c) { return c; }
    static const char* Str(const char* text) { return text; }
};

} // namespace Vask
