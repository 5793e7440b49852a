#pragma once

#include "framework/core/FaultInjection.h"

namespace Vask::DiffArchive
{

// The crash tests' switch, shared with the file and folder helpers the updater works through.
using Vask::CountFileOperation;
using Vask::SetKillAfterFileOperations;

} // namespace Vask::DiffArchive
