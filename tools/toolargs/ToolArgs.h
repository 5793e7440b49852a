#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace VaskTool
{

// A flag a tool takes: "--name", or "--name VALUE" (also "--name=VALUE"); with a short name also
// "-c" or "-c VALUE".
struct Flag
{
    const char* name;
    bool takesValue = false;
    char shortName = 0;
};

// A command line read by Parse: the flags in the order given, then the other arguments.
struct Args
{
    std::vector<std::pair<std::string, std::string>> flags; // name without "--", value ("" for none)
    std::vector<std::string> operands;

    bool Has(const std::string& name) const;
    // The last value given to the flag; fallback when it was not given.
    std::string Value(const std::string& name, const std::string& fallback = "") const;
};

// Reads a tool's command line with getopt_long, the one way every tool reads its arguments.
// --help (or -h) writes the usage to stdout and --version "<tool> <version>", and the program
// exits 0; an unknown flag, a flag without its value or a value given to a flag that takes none
// writes the fault and the usage to stderr and the program exits 2. Flags may stand before or
// after the other arguments; "--" ends the flags.
Args Parse(int argc, char** argv, const char* tool, const char* usage,
           std::initializer_list<Flag> flags = {});

// A command line that does not fit the usage: the message and the usage go to stderr and the
// program exits 2.
[[noreturn]] void UsageError(const char* tool, const char* usage, const std::string& message);

} // namespace VaskTool
