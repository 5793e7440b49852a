// content_update --bundle BUNDLE --docs DOCUMENTS [--ca FILE] [--no-check]
// Runs the content updater as the game does at every start: fills a missing live content folder
// (DOCUMENTS/net_content) from BUNDLE/net_content and installs content that an earlier check
// staged; then, as after loading, reads BUNDLE/properties/content.xml and checks the content
// server its "ContentUpdateSitePrefix" names for product "Borrin", waiting for the check to end. --ca names
// the CA certificates trusted for an https server. Log lines go to standard output.

#include "content/ContentUpdateDriver.h"
#include "content/ContentUpdateStart.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

const char kUsage[] = "usage: content_update --bundle BUNDLE --docs DOCUMENTS [--ca FILE] [--no-check]\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(
        argc, argv, "content_update", kUsage, {{"bundle", true}, {"docs", true}, {"ca", true}, {"no-check"}});
    const std::string bundle = args.Value("bundle"), docs = args.Value("docs"), ca = args.Value("ca");
    const bool check = !args.Has("no-check");
    if (bundle.empty() || docs.empty() || !args.operands.empty())
        VaskTool::UsageError("content_update", kUsage, "--bundle and --docs are needed, and nothing else");
    if (!std::filesystem::is_directory(bundle))
    {
        std::fprintf(stderr, "content_update: no bundle folder %s\n", bundle.c_str());
        return 1;
    }
    Vask::DynamicContent::ContentUpdateDriver driver(docs, bundle + "/net_content");
    driver.SetCaFile(ca);
    driver.ApplyUpdates();
    if (!check)
        return 0;
    Vask::DynamicContent::StartContentUpdateCheck(&driver, bundle + "/properties/content.xml", "Borrin");
    driver.WaitForUpdateCheck();
    std::fflush(stdout);
    return 0;
}
