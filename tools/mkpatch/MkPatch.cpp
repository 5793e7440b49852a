// mkpatch [--global] OLD_FOLDER NEW_FOLDER OUT.vzu
// Writes a patch archive that turns OLD_FOLDER into NEW_FOLDER; with --global a full package
// (an empty initial cabinet, every file added) made from NEW_FOLDER alone (OLD_FOLDER may then be
// left out).

#include "platform/AtomicFile.h"
#include "platform/CommandLineHelp.h"
#include "tools/mkpatch/PatchMaker.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const char kUsage[] = "usage: mkpatch [--global] OLD_FOLDER NEW_FOLDER OUT.vzu\n";

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    bool global = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--global") == 0)
            global = true;
        else
            args.push_back(argv[i]);
    }
    if (global && args.size() == 2)
        args.insert(args.begin(), "");
    if (args.size() != 3)
    {
        return Vask::UsageError(kUsage);
    }
    std::string archive, error;
    if (!Vask::DiffArchive::MakePatch(args[0], args[1], global, &archive, &error))
    {
        std::fprintf(stderr, "mkpatch: %s\n", error.c_str());
        return 1;
    }
    if (!Vask::WriteFileAtomically(args[2], archive.data(), archive.size(), &error))
    {
        std::fprintf(stderr, "mkpatch: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
