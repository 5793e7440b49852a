#pragma once

#include <string>
#include <vector>

namespace Vask
{

class StringParser;

// Comma-separated lists of a configuration value. String items are words (an unquoted item
// ends at white space or a comma). With clear the list is emptied first. The integer reader
// returns false at the first item that is not an integer (a throwing parser throws instead).
bool StringParser_ReadStringList(StringParser& parser, std::vector<std::string>& list, bool clear);
bool StringParser_ReadStringList(StringParser& parser, std::vector<std::wstring>& list, bool clear);
bool StringParser_ReadIntList(StringParser& parser, std::vector<int>& list, bool clear);

} // namespace Vask
