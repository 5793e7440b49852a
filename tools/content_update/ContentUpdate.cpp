// content_update --bundle BUNDLE --docs DOCUMENTS [--ca FILE] [--no-check]
// Runs the content updater as the game does at every start: fills a missing live content folder
// (DOCUMENTS/net_content) from BUNDLE/net_content and installs content that an earlier check
// staged; then, as after loading, reads BUNDLE/properties/content.xml and checks the content
// server its "ContentUpdateSitePrefix" names for product "Borrin", waiting for the check to end. --ca names
// the CA certificates trusted for an https server. Log lines go to standard output.

#include "content/ContentUpdateDriver.h"
#include "content/ContentUpdateStart.h"
#include "platform/CommandLineHelp.h"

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
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    std::string bundle, docs, ca;
    bool check = true, ok = true;
    for (int i = 1; i < argc && ok; ++i)
    {
        std::string flag = argv[i];
        bool hasValue = i + 1 < argc;
        if (flag == "--bundle" && hasValue)
            bundle = argv[++i];
        else if (flag == "--docs" && hasValue)
            docs = argv[++i];
        else if (flag == "--ca" && hasValue)
            ca = argv[++i];
        else if (flag == "--no-check")
            check = false;
        else
            ok = false;
    }
    if (!ok || bundle.empty() || docs.empty())
    {
        return Vask::UsageError(kUsage);
    }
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
