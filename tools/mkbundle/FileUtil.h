#pragma once

#include <string>

namespace Vask::Bundle
{

// Creates the folders above a file path. Throws std::runtime_error on failure.
void EnsureParentDir(const std::string& path);

// Renames a finished temporary file over its final name. Throws std::runtime_error on failure.
void RenameOver(const std::string& temp, const std::string& path);

// Writes a whole file through a temporary file and a rename.
void WriteFileAtomically(const std::string& path, const std::string& contents);

} // namespace Vask::Bundle
