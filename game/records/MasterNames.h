#pragma once

#include <string>

namespace Vask
{

// The names of the twelve masters of "characters.cfg", by master id, for reading the challenge
// catalogue when no masters catalogue is attached to it.
constexpr int NUM_MASTERS = 12;
extern const wchar_t* const kMasterNames[NUM_MASTERS];

// The id of the master of that name (letter case ignored), or -1.
int GetMasterIdByName(const std::wstring& name);

} // namespace Vask
