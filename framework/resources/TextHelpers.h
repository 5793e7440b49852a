#pragma once

#include <string>
#include <string_view>

namespace Vask
{

// String conversions used by the resource parsers.
namespace TextHelpers
{

// Each byte becomes the character of the same value (0 to 255).
std::wstring StringToWString(const std::string& text);

// UTF-8 encoding; a text holding a value that UTF-8 cannot encode gives an empty string.
std::string WStringToString(const std::wstring& text);

// Decodes UTF-8 bytes; one leading U+FEFF is dropped and decoding stops at the first malformed
// sequence, giving the text decoded so far.
std::wstring UTF8ToWideString(std::string_view bytes);

// Decodes UTF-8 and takes any malformed byte as the character of its value; for messages.
std::wstring UTF8OrBytesToWString(const std::string& text);

// The whole text as an optional "-" and decimal digits, or hexadecimal digits after "0x".
// False (value 0) otherwise. Wraps around on overflow.
bool StringToInt(const std::wstring& text, int* value);

// The whole text as an optional "-", decimal digits, and optionally "." and more digits,
// with at least one digit. False (value 0) otherwise.
bool StringToDouble(const std::wstring& text, double* value);

std::wstring Upper(const std::wstring& text);

} // namespace TextHelpers

} // namespace Vask
