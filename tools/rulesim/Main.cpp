// rulesim: runs a rules script on a real board and prints one trace line per step.
//
//   rulesim SCRIPT                  prints the trace
//   rulesim SCRIPT --check GOLDEN   compares the trace with a golden trace; 1 when they differ
//   rulesim SCRIPT --rewrite GOLDEN writes the trace as the new golden trace

#include "platform/CommandLineHelp.h"
#include "tools/rulesim/RuleSim.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

const char kUsage[] = "usage: rulesim SCRIPT [--check GOLDEN | --rewrite GOLDEN]\n";

int Usage()
{
    return Vask::UsageError(kUsage);
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream file(path);
    if (!file)
        return false;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::trunc);
        for (const std::string& line : lines)
            file << line << '\n';
        if (!file.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    if (argc != 2 && argc != 4)
        return Usage();
    const std::string script = argv[1];
    std::string mode, golden;
    if (argc == 4)
    {
        mode = argv[2];
        golden = argv[3];
        if (mode != "--check" && mode != "--rewrite")
            return Usage();
    }

    std::vector<std::string> trace;
    std::string error;
    if (!RunRuleScriptFile(script, trace, &error))
    {
        std::fprintf(stderr, "rulesim: %s\n", error.c_str());
        return 1;
    }

    if (mode.empty())
    {
        for (const std::string& line : trace)
            std::printf("%s\n", line.c_str());
        return 0;
    }
    if (mode == "--rewrite")
    {
        if (!WriteLines(golden, trace))
        {
            std::fprintf(stderr, "rulesim: %s: cannot be written\n", golden.c_str());
            return 1;
        }
        return 0;
    }
    std::vector<std::string> expected;
    if (!ReadLines(golden, expected))
    {
        std::fprintf(stderr, "rulesim: %s: cannot be read\n", golden.c_str());
        return 1;
    }
    for (size_t i = 0; i < trace.size() || i < expected.size(); ++i)
    {
        const std::string got = i < trace.size() ? trace[i] : "(trace ended)";
        const std::string want = i < expected.size() ? expected[i] : "(golden ended)";
        if (got != want)
        {
            std::fprintf(stderr, "rulesim: %s differs from %s at line %zu\n  golden: %s\n  traced: %s\n",
                         script.c_str(), golden.c_str(), i + 1, want.c_str(), got.c_str());
            return 1;
        }
    }
    return 0;
}
