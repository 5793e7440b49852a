#pragma once

#include <string>
#include <vector>

namespace VaskTest
{

// The argv array of a spawned program: pointers into args, ended by a null pointer.
inline std::vector<char*> ArgvOf(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

} // namespace VaskTest
