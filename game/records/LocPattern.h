#pragma once

#include <string>

namespace Vask
{

// The pattern to format a localised text with: the application's string-table entry of id when
// its conversions ("%d", "%S", ... in order, "%%" aside) are those of englishPattern, else
// englishPattern itself, so a damaged translation can never make the formatter read an argument
// of the wrong type or a missing one. Without an application object, englishPattern.
std::wstring LocPattern(int id, const std::wstring& englishPattern);

// True when both patterns take the same arguments in the same order. A pattern with a
// conversion the game never passes ("%n", "*" widths, positional "$" arguments) or with a
// dangling "%" matches nothing.
bool SameConversions(const std::wstring& a, const std::wstring& b);

} // namespace Vask
