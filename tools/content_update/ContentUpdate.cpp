// content_update --bundle BUNDLE --docs DOCUMENTS [--ca FILE] [--no-check]
// Runs the content updater as the game does at every start: fills a missing live content folder
// (DOCUMENTS/net_content) from BUNDLE/net_content and installs content that an earlier check
// staged; then, as after loading, reads BUNDLE/properties/content.xml and checks the content
// server its "ContentUpdateSitePrefix" names for product "Borrin", waiting for the check to end. --ca names
// the CA certificates trusted for an https server. Log lines go to standard output.

#include "content/ContentUpdateDriver.h"
#include "content/ContentUpdateStart.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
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
        std::fprintf(stderr,
                     "usage: content_update --bundle BUNDLE --docs DOCUMENTS [--ca FILE] [--no-check]\n");
        return 2;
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
