#pragma once

#include "content/CabinetEntry.h"

#include <string>

namespace Vask::DiffArchive
{

// The entry's path inside a folder (VaskCommon::GetPathFrom of its name), as UTF-8.
std::string EntryPath(const std::wstring& folder, const CabinetEntry* entry);

// True when `path` is a regular file (a link is never followed) whose SHA-256, read in pieces of
// 2048 bytes, equals the entry's hash.
bool FileMatchesEntry(const std::string& path, const CabinetEntry* entry);

} // namespace Vask::DiffArchive
