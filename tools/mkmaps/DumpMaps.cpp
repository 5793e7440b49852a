// dumpmaps MAPDIR
// dumpmaps --manifest [--resources DIR] MANIFEST
// Prints the records of the five map files in MAPDIR, or of an XML resource manifest, in the
// listing of ResourceDump. Exits 1 when a map file is damaged or the manifest fails.
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "platform/CommandLineHelp.h"
#include "tools/mkmaps/ResourceDump.h"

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
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    bool manifest = false;
    std::string resources = ".";
    int arg = 1;
    for (; arg < argc; ++arg)
    {
        if (std::strcmp(argv[arg], "--manifest") == 0)
            manifest = true;
        else if (std::strcmp(argv[arg], "--resources") == 0 && arg + 1 < argc)
            resources = argv[++arg];
        else
            break;
    }
    if (argc - arg != 1)
    {
        return Vask::UsageError(kUsage);
    }
    Vask::BundleResourceLoader loader(resources);
    Vask::ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    bool ok;
    if (manifest)
    {
        ok = manager.ReadManifest(argv[arg]);
        if (!ok)
            std::fprintf(stderr, "dumpmaps: %s\n", manager.GetErrorText().c_str());
    }
    else if (!std::filesystem::is_directory(argv[arg]))
    {
        std::fprintf(stderr, "dumpmaps: %s is not a folder\n", argv[arg]);
        return 1;
    }
    else
    {
        ok = Vask::ResourceMaps::ReadMapFolder(manager, argv[arg]);
    }
    std::fputs(Vask::ResourceMaps::DumpRecords(manager).c_str(), stdout);
    return ok ? 0 : 1;
}
