// mkpatch [--global] OLD_FOLDER NEW_FOLDER OUT.vzu
// Writes a patch archive that turns OLD_FOLDER into NEW_FOLDER; with --global a full package
// (an empty initial cabinet, every file added) made from NEW_FOLDER alone (OLD_FOLDER may then be
// left out).

#include "platform/AtomicFile.h"
#include "tools/mkpatch/PatchMaker.h"
#include "tools/toolargs/ToolArgs.h"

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
    const VaskTool::Args parsed = VaskTool::Parse(argc, argv, "mkpatch", kUsage, {{"global"}});
    const bool global = parsed.Has("global");
    std::vector<std::string> args = parsed.operands;
    if (global && args.size() == 2)
        args.insert(args.begin(), "");
    if (args.size() != 3)
        VaskTool::UsageError("mkpatch", kUsage, "OLD, NEW and OUT, please");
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
