// mkmaps [--resources DIR] MANIFEST OUTDIR
// Reads an XML resource manifest and writes the five binary resource maps into OUTDIR. Paths
// are completed against the resource folder DIR (default: the current folder); any manifest
// error or missing file fails the run and writes nothing.
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "platform/CommandLineHelp.h"
#include "tools/mkmaps/ResourceMapWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char kUsage[] = "usage: mkmaps [--resources DIR] MANIFEST OUTDIR\n";

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    std::string resources = ".";
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--resources") == 0)
    {
        resources = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg != 2)
    {
        return Vask::UsageError(kUsage);
    }
    Vask::BundleResourceLoader loader(resources);
    Vask::ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    if (!manager.ReadManifest(argv[arg]))
    {
        std::fprintf(stderr, "mkmaps: %s\n", manager.GetErrorText().c_str());
        return 1;
    }
    std::string error;
    if (!Vask::ResourceMaps::WriteAllMaps(manager, argv[arg + 1], &error))
    {
        std::fprintf(stderr, "mkmaps: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
