// mkmaps [--resources DIR] MANIFEST OUTDIR
// Reads an XML resource manifest and writes the five binary resource maps into OUTDIR. Paths
// are completed against the resource folder DIR (default: the current folder); any manifest
// error or missing file fails the run and writes nothing.
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "tools/mkmaps/ResourceMapWriter.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char kUsage[] = "usage: mkmaps [--resources DIR] MANIFEST OUTDIR\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "mkmaps", kUsage, {{"resources", true}});
    if (args.operands.size() != 2)
        VaskTool::UsageError("mkmaps", kUsage, "a manifest and an output folder, please");
    Vask::BundleResourceLoader loader(args.Value("resources", "."));
    Vask::ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    if (!manager.ReadManifest(args.operands[0]))
    {
        std::fprintf(stderr, "mkmaps: %s\n", manager.GetErrorText().c_str());
        return 1;
    }
    std::string error;
    if (!Vask::ResourceMaps::WriteAllMaps(manager, args.operands[1], &error))
    {
        std::fprintf(stderr, "mkmaps: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
