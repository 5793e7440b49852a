// dumpmaps MAPDIR
// dumpmaps --manifest [--resources DIR] MANIFEST
// Prints the records of the five map files in MAPDIR, or of an XML resource manifest, in the
// listing of ResourceDump. Exits 1 when a map file is damaged or the manifest fails.
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "tools/mkmaps/ResourceDump.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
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
        std::fprintf(stderr, "usage: dumpmaps MAPDIR | dumpmaps --manifest [--resources DIR] MANIFEST\n");
        return 2;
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
    else
    {
        ok = Vask::ResourceMaps::ReadMapFolder(manager, argv[arg]);
    }
    std::fputs(Vask::ResourceMaps::DumpRecords(manager).c_str(), stdout);
    return ok ? 0 : 1;
}
