// content_update --bundle BUNDLE --docs DOCUMENTS
// Runs the start-up half of the content updater as the game does at every start: fills a missing
// live content folder (DOCUMENTS/net_content) from BUNDLE/net_content and installs content that an
// earlier check staged. Log lines go to standard output.

#include "content/ContentUpdateDriver.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string bundle, docs;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--bundle") == 0 && i + 1 < argc)
            bundle = argv[++i];
        else if (std::strcmp(argv[i], "--docs") == 0 && i + 1 < argc)
            docs = argv[++i];
        else
            bundle.clear(), docs.clear(), i = argc;
    }
    if (bundle.empty() || docs.empty())
    {
        std::fprintf(stderr, "usage: content_update --bundle BUNDLE --docs DOCUMENTS\n");
        return 2;
    }
    Vask::DynamicContent::ContentUpdateDriver driver(docs, bundle + "/net_content");
    driver.ApplyUpdates();
    return 0;
}
