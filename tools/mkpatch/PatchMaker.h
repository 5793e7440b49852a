#pragma once

#include <string>

namespace Vask::DiffArchive
{

// Makes a version 0 patch archive that turns the tree under oldFolder into the tree under
// newFolder: both cabinets list every file with its SHA-256, changed files get one CHNG block
// (the common head and tail of the old file are kept), removed files a DELE, new files an ADD.
// With global the initial cabinet is empty and every file is added (a full package, applied to
// an empty folder; oldFolder is not read). False with a reason on error.
bool MakePatch(const std::string& oldFolder, const std::string& newFolder, bool global, std::string* archive,
               std::string* error);

} // namespace Vask::DiffArchive
