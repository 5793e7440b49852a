#pragma once

#include <string>

namespace Vask::DiffArchive
{

// Puts the folder `newFolder` in the place of `target` (both on one file system) so that the
// target is at every moment either wholly old or wholly new, then deletes the old folder. The
// two are exchanged atomically where the file system allows (renameat2 RENAME_EXCHANGE); else
// the old folder is moved aside to "<parent>/.<name>.replaced" and the new one renamed in, and a
// swap interrupted there is finished or undone by the next call (or by RecoverFolderSwap).
// A missing target is simply created by the rename. False when nothing was replaced.
bool ReplaceFolder(const std::string& newFolder, const std::string& target);

// Finishes or undoes a swap of `target` that a crash interrupted.
void RecoverFolderSwap(const std::string& target);

} // namespace Vask::DiffArchive
