#pragma once

#include <string>

namespace Vask::DiffArchive
{

// Folder helpers for content folders. None of them follows a symbolic link. Trees are copied
// with VaskCommon::CopyDirectory, which refuses links and special files.

// Removes the file or the whole folder tree at `path` (VaskCommon::ClearDir, then the folder);
// links are removed, never entered. Refuses an empty or relative path and "/". True when nothing
// is left (a missing path counts).
bool RemoveTree(const std::string& path);

// Removes every entry of the folder whose name starts with the prefix (the leftovers of work a
// crash interrupted).
void RemoveEntriesWithPrefix(const std::string& folder, const std::string& prefix);

// True when the path is a folder itself, not a link to one.
bool IsRealDirectory(const std::string& path);

// The folder holding `path` and the last component of `path`, trailing slashes ignored.
std::string ParentOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// Creates a new empty file from an mkstemp pattern (ending in "XXXXXX"), of any length the file
// system takes; its path, or empty when it could not be made.
std::string MakeTemporaryFile(const std::string& pattern);

// Flushes the folder's entries (renames, new and removed names) to disk.
void SyncFolder(const std::string& folder);

} // namespace Vask::DiffArchive
