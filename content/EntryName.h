#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask::DiffArchive
{

// Turns an entry name's UTF-16 code units into a wide string of code points, surrogate pairs
// combined; false for a lone surrogate or a NUL unit.
bool DecodeEntryName(const std::vector<uint16_t>& units, std::wstring* name);

// The inverse, for writers: each code point above 0xFFFF becomes a surrogate pair, and one that
// is no Unicode scalar value becomes U+FFFD.
std::vector<uint16_t> EncodeEntryName(const std::wstring& name);

// True for a name that stays inside its folder: not empty, relative ("/" separated, no leading
// "/", no drive letter), no empty, "." or ".." component, no backslash.
bool IsSafeEntryName(const std::wstring& name);

} // namespace Vask::DiffArchive
