// mkbundle: writes the game's resource folder from the catalogue table.
//   mkbundle --catalogue <resources.txt> --fonts <DejaVu folder> --out <bundle folder>
//            [--data <data folder>] [--bundle-version <major.minor.patch>] [--build-number <n>]
// The version defaults to the project's; the build number to the one derived from the version.

#include "BuildVersion.h"
#include "tools/mkbundle/Bundle.h"
#include "tools/mkbundle/BundleInfo.h"
#include "tools/toolargs/ToolArgs.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace
{

const char kUsage[] =
    "usage: mkbundle --catalogue <resources.txt> --fonts <folder> --out <folder>\n"
    "               [--data <folder>] [--bundle-version <major.minor.patch>] [--build-number <n>]\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "mkbundle", kUsage,
                                                {{"catalogue", true},
                                                 {"fonts", true},
                                                 {"out", true},
                                                 {"data", true},
                                                 {"bundle-version", true},
                                                 {"build-number", true}});
    const std::string catalogue = args.Value("catalogue"), fonts = args.Value("fonts"),
                      out = args.Value("out");
    const std::string version = args.Value("bundle-version", VASK_BUILD_VERSION);
    const std::string buildNumber = args.Value("build-number"), data = args.Value("data");
    // An option left empty counts as not given, so one test covers both cases. --data,
    // --bundle-version and --build-number are left out of it because the run can do without them.
    if (catalogue.empty() || fonts.empty() || out.empty() || !args.operands.empty())
        VaskTool::UsageError("mkbundle", kUsage,
                             "--catalogue, --fonts and --out are needed, and no other argument");
    // Reading the table, converting the build number and generating the bundle report failure by
    // throwing. One handler turns such an error into a line on stderr and exit code 1, so a
    // calling build script sees the failure.
    try
    {
        // The steady clock cannot jump when the system time is adjusted, so the printed duration
        // stays true.
        const auto start = std::chrono::steady_clock::now();
        const Vask::Catalogue::Table table = Vask::Catalogue::ReadTable(catalogue);
        Vask::Bundle::Options options;
        options.outDir = out;
        options.fontDir = fonts;
        options.dataDir = data;
        options.version = version;
        // The build number must be plain digits, at most nine. The largest accepted value,
        // 999999999, fits a 32-bit int, so std::stoi cannot go out of range. "-5" and "1.2" are
        // rejected, while "007" passes and becomes 7.
        if (buildNumber.empty())
            options.buildNumber = Vask::Bundle::BuildNumberOfVersion(version);
        else if (buildNumber.size() > 9 || buildNumber.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error("--build-number needs a decimal number, not \"" + buildNumber + "\"");
        else
            options.buildNumber = std::stoi(buildNumber);
        const Vask::Bundle::Result result = Vask::Bundle::GenerateBundle(table, options);
        // From here on, fonts is a counter that hides the folder path of the same name, which
        // options.fontDir has already taken.
        size_t images = 0, fonts = 0;
        // The totals run over all resolutions, so a picture written for two folders counts twice.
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
