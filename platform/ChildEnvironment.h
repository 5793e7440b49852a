#pragma once

#include <string>

namespace Vask
{

// The environment handed to the programs this one starts (a browser through the desktop's
// handler): the one the user started it with. A variable the program sets for itself (SetOwn)
// stays out of it, also after the program has started itself again with that variable set.
class ChildEnvironment
{
  public:
    // Records the environment as it is now, first putting back what SetOwn changed before a
    // restart of the program (the marker variables it left go from this process too).
    static void Capture();
    // Sets a variable for this process and a restart of it; the recorded environment keeps the
    // user's value (or its absence), which travels in a marker variable across the restart.
    static void SetOwn(const std::string& name, const std::string& value);
    // The recorded environment, NAME=VALUE entries ending with a null pointer; the process's
    // own environment when nothing was recorded.
    static char* const* Get();
    // The marker variable that keeps the user's value of a variable set with SetOwn.
    static std::string MarkerOf(const std::string& name);
};

} // namespace Vask
