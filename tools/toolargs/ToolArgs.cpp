/*
 * Turns a tool's argument list into an Args value that callers query by long flag name. Parse
 * translates its Flag list into getopt_long tables, collects flags and operands, and ends the
 * process itself for help, version and usage faults, so a caller gets back a command line that
 * fits. getopt_long keeps its position in process-wide variables, which Parse resets before it
 * scans.
 */
#include "tools/toolargs/ToolArgs.h"

#include "BuildVersion.h"

#include <cstdio>
#include <cstdlib>
#include <getopt.h>

namespace VaskTool
{

bool Args::Has(const std::string& name) const
{
    for (const auto& flag : flags)
        if (flag.first == name)
            return true;
    return false;
}

std::string Args::Value(const std::string& name, const std::string& fallback) const
{
    // The loop runs to the end so that a later flag overrides an earlier one: "-e utf8 -e ascii"
    // gives "ascii". A flag given with an empty value yields "", not the fallback.
    std::string value = fallback;
    for (const auto& flag : flags)
        if (flag.first == name)
            value = flag.second;
    return value;
}

void UsageError(const char* tool, const char* usage, const std::string& message)
{
    // Output already buffered for stdout comes out ahead of the message.
    std::fflush(stdout);
    if (!message.empty())
        std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    std::fputs(usage, stderr);
    std::exit(2);
}

Args Parse(int argc, char** argv, const char* tool, const char* usage, std::initializer_list<Flag> flags)
{
    enum
    {
        // Codes from 1000 up cannot collide with the character codes getopt_long returns for short
        // flags.
        kHelp = 1000,
        kVersion,
        kFirst
    };
    std::vector<option> options;
    // Leading ':': a missing value is told apart from an unknown flag.
    std::string shortNames = ":h";
    for (const Flag& flag : flags)
    {
        // The code is kFirst plus the position in options, so the caller's flags must be pushed
        // before help and version.
        options.push_back({flag.name, flag.takesValue ? required_argument : no_argument, nullptr,
                           kFirst + int(options.size())});
        if (flag.shortName != 0)
            shortNames += std::string(1, flag.shortName) + (flag.takesValue ? ":" : "");
    }
    options.push_back({"help", no_argument, nullptr, kHelp});
    options.push_back({"version", no_argument, nullptr, kVersion});
    options.push_back({nullptr, 0, nullptr, 0});

    Args args;
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortNames.c_str(), options.data(), nullptr)) != -1;)
    {
        const std::string given = argv[optind - 1];
        switch (c)
        {
        case 'h':
        case kHelp:
            std::fputs(usage, stdout);
            std::exit(0);
        case kVersion:
            std::printf("%s %s\n", tool, VASK_BUILD_VERSION);
            std::exit(0);
        case ':':
            UsageError(tool, usage, given + " needs a value");
        case '?':
            // A long flag given an unwanted value leaves its own code in optopt, while an unknown
            // long flag leaves 0.
            if (optopt >= kFirst || optopt == kHelp || optopt == kVersion)
                UsageError(tool, usage, given.substr(0, given.find('=')) + " takes no value");
            if (optopt != 0 && given.rfind("--", 0) != 0)
                UsageError(tool, usage, std::string("unknown flag -") + char(optopt));
            UsageError(tool, usage, "unknown flag " + given.substr(0, given.find('=')));
        default:
            // A short flag is mapped to its long flag's code: with flags c and e, 'e' becomes
            // 1003, and options[1] supplies the long name.
            if (c < kFirst)
                for (const Flag& flag : flags)
                    if (flag.shortName == c)
                        c = kFirst + int(&flag - flags.begin());
            args.flags.emplace_back(options[size_t(c - kFirst)].name, optarg != nullptr ? optarg : "");
        }
    }
    for (int i = optind; i < argc; ++i)
        args.operands.emplace_back(argv[i]);
    return args;
}

} // namespace VaskTool
