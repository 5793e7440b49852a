#pragma once

namespace Vask
{

// A switch for crash tests: after the given number of file operations (files copied, written,
// renamed or removed by the file and folder helpers and the content updater) the process kills
// itself with SIGKILL. 0, the default, turns it off.
void SetKillAfterFileOperations(int count);

// Counts one file operation that has just completed.
void CountFileOperation();

} // namespace Vask
