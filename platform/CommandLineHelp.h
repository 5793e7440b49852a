#pragma once

#include <cstdio>
#include <cstring>

namespace Vask
{

// True when an argument asks for help ("--help" or "-h"); the usage text has then been written to
// stdout and the program exits 0.
inline bool PrintUsageIfAsked(int argc, const char* const* argv, const char* usage)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

// A wrong command line: the usage text goes to stderr; returns the exit code 2.
inline int UsageError(const char* usage)
{
    std::fputs(usage, stderr);
    return 2;
}

} // namespace Vask
