// dumpmaps MAPDIR
// dumpmaps --manifest [--resources DIR] MANIFEST
// Prints the records of the five map files in MAPDIR, or of an XML resource manifest, in the
// listing of ResourceDump. Exits 1 when a map file is damaged or the manifest fails.
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "tools/mkmaps/ResourceDump.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

const char kUsage[] = "usage: dumpmaps MAPDIR | dumpmaps --manifest [--resources DIR] MANIFEST\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args =
        VaskTool::Parse(argc, argv, "dumpmaps", kUsage, {{"manifest"}, {"resources", true}});
    if (args.operands.size() != 1)
        VaskTool::UsageError("dumpmaps", kUsage, "one map folder or manifest, please");
    const bool manifest = args.Has("manifest");
    const std::string resources = args.Value("resources", ".");
    const char* input = args.operands[0].c_str();
    Vask::BundleResourceLoader loader(resources);
    Vask::ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    bool ok;
    if (manifest)
    {
        ok = manager.ReadManifest(input);
        if (!ok)
            std::fprintf(stderr, "dumpmaps: %s\n", manager.GetErrorText().c_str());
    }
    else if (!std::filesystem::is_directory(input))
    {
        std::fprintf(stderr, "dumpmaps: %s is not a folder\n", input);
        return 1;
    }
    else
    {
        ok = Vask::ResourceMaps::ReadMapFolder(manager, input);
    }
    std::fputs(Vask::ResourceMaps::DumpRecords(manager).c_str(), stdout);
    return ok ? 0 : 1;
}
