/*
 * Gives the rules harness programs their shared command line. RuleSimMain checks the arguments,
 * has RunRuleScriptFile produce the whole trace in memory, and only then prints it, stores it as a
 * golden file or compares it with one. Nothing is printed or written when the script fails. The
 * result is the exit code: 0 for success, 1 for a failed run, an unusable golden file or a
 * difference.
 */
#include "tools/rulesim/RuleSim.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace Vask
{

namespace
{

bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream file(path);
    if (!file)
        return false;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return true;
}

// Writes to a temporary file beside the target and renames it at the end, so a failed write leaves
// the old golden file as it was.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the file before the rename. A stream that could not be opened or
        // written stays in a failed state, so the single test after flush covers opening, writing
        // and flushing.
        std::ofstream file(temp, std::ios::trunc);
        for (const std::string& line : lines)
            file << line << '\n';
        if (!file.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int RuleSimMain(int argc, char** argv, const char* program, const RuleSimMaker& make)
{
    const std::string usage =
        std::string("usage: ") + program + " SCRIPT [--check GOLDEN | --rewrite GOLDEN]\n";
    const VaskTool::Args args =
        VaskTool::Parse(argc, argv, program, usage.c_str(), {{"check", true}, {"rewrite", true}});
    // UsageError must not return here, because operands[0] is read further down.
    if (args.operands.size() != 1)
        VaskTool::UsageError(program, usage.c_str(), "one script, please");
    // Counting the flags rules out both options together as well as the same one given twice.
    if (args.flags.size() > 1)
        VaskTool::UsageError(program, usage.c_str(), "--check or --rewrite, once");
    const std::string script = args.operands[0];
    std::string mode, golden;
    if (!args.flags.empty())
    {
        mode = "--" + args.flags[0].first;
        golden = args.flags[0].second;
    }

    std::vector<std::string> trace;
    std::string error;
    if (!RunRuleScriptFile(script, make, trace, &error))
    {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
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
            std::fprintf(stderr, "%s: %s: cannot be written\n", program, golden.c_str());
            return 1;
        }
        return 0;
    }
    std::vector<std::string> expected;
    if (!ReadLines(golden, expected))
    {
        std::fprintf(stderr, "%s: %s: cannot be read\n", program, golden.c_str());
        return 1;
    }
    for (size_t i = 0; i < trace.size() || i < expected.size(); ++i)
    {
        const std::string got = i < trace.size() ? trace[i] : "(trace ended)";
        const std::string want = i < expected.size() ? expected[i] : "(golden ended)";
        if (got != want)
        {
            std::fprintf(stderr, "%s: %s differs from %s at line %zu\n  golden: %s\n  traced: %s\n", program,
                         script.c_str(), golden.c_str(), i + 1, want.c_str(), got.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace Vask
