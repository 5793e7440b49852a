#pragma once

#include <string>

namespace Vask
{

// One log line held back until the log is connected to the core.
struct TesselLogRecord
{
    int level = 0;
    std::string message;
};

} // namespace Vask
