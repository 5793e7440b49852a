#pragma once

namespace Vask::DiffArchive
{

// A switch for crash tests: after the given number of file operations (writes, renames and
// removals made while applying or installing content) the process kills itself with SIGKILL.
// 0, the default, turns it off.
void SetKillAfterFileOperations(int count);

// Counts one file operation that has just completed.
void CountFileOperation();

} // namespace Vask::DiffArchive
