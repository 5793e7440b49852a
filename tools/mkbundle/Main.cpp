// mkbundle: writes the game's resource folder from the catalogue table.
//   mkbundle --catalogue <resources.txt> --fonts <DejaVu folder> --out <bundle folder>
//            [--data <data folder>] [--version <major.minor.patch>] [--build-number <n>]
// The version defaults to the project's; the build number to the one derived from the version.

#include "BuildVersion.h"
#include "platform/CommandLineHelp.h"
#include "tools/mkbundle/Bundle.h"
#include "tools/mkbundle/BundleInfo.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace
{

const char kUsage[] =
    "usage: mkbundle --catalogue <resources.txt> [--fonts <folder>] --out <folder>\n"
    "               [--data <folder>] [--version <major.minor.patch>] [--build-number <n>]\n";

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    std::string catalogue, fonts = "/usr/share/fonts/truetype/dejavu", out, version = VASK_BUILD_VERSION;
    std::string buildNumber, data;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--catalogue")
            catalogue = argv[++i];
        else if (i + 1 < argc && arg == "--fonts")
            fonts = argv[++i];
        else if (i + 1 < argc && arg == "--out")
            out = argv[++i];
        else if (i + 1 < argc && arg == "--data")
            data = argv[++i];
        else if (i + 1 < argc && arg == "--version")
            version = argv[++i];
        else if (i + 1 < argc && arg == "--build-number")
            buildNumber = argv[++i];
        else
        {
            std::fprintf(stderr, "mkbundle: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (catalogue.empty() || out.empty())
    {
        return Vask::UsageError(kUsage);
    }
    try
    {
        const auto start = std::chrono::steady_clock::now();
        const Vask::Catalogue::Table table = Vask::Catalogue::ReadTable(catalogue);
        Vask::Bundle::Options options;
        options.outDir = out;
        options.fontDir = fonts;
        options.dataDir = data;
        options.version = version;
        if (buildNumber.empty())
            options.buildNumber = Vask::Bundle::BuildNumberOfVersion(version);
        else if (buildNumber.size() > 9 || buildNumber.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error("--build-number needs a decimal number, not \"" + buildNumber + "\"");
        else
            options.buildNumber = std::stoi(buildNumber);
        const Vask::Bundle::Result result = Vask::Bundle::GenerateBundle(table, options);
        size_t images = 0, fonts = 0;
        for (const auto& res : result.resolutions)
        {
            images += res.images.size();
            fonts += res.fonts.size();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("mkbundle: %zu image files and %zu font descriptions in %zu folders, %zu sounds, in %s "
                    "(%.1f s)\n",
                    images, fonts, result.resolutions.size(), result.sounds.size(), out.c_str(), seconds);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "mkbundle: %s\n", e.what());
        return 1;
    }
    return 0;
}
