// mkprofile DOCUMENTS NAME[:POINT]...: adds each named profile to the roster in the documents
// folder (the game's $XDG_DATA_HOME/skelvander), as the game's own profile creation would, and
// writes its details at the progress point (default "new"). "mkprofile --points" lists them.
#include "ProgressPoints.h"
#include "platform/CommandLineHelp.h"

#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "platform/PlatformEnvironment.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace
{

void PrintPoints(std::FILE* out)
{
    for (const Vask::ProgressPoint& point : Vask::ProgressPoints())
        std::fprintf(out, "  %-11s %s\n", point.name, point.description);
}

const char kUsage[] = "usage: mkprofile DOCUMENTS NAME[:POINT]...\n       mkprofile --points\npoints:\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--points") == 0)
    {
        PrintPoints(stdout);
        return 0;
    }
    const bool help = Vask::PrintUsageIfAsked(argc, argv, kUsage);
    if (help || argc < 3)
    {
        if (!help)
            std::fputs(kUsage, stderr);
        PrintPoints(help ? stdout : stderr);
        return help ? 0 : 2;
    }
    Vask::PlatformEnvironment::SetDocumentsDir(argv[1]);
    Vask::ProfileMgr profiles;
    profiles.Load();
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const size_t colon = arg.rfind(':');
        const std::string name = colon == std::string::npos ? arg : arg.substr(0, colon);
        const std::string pointName = colon == std::string::npos ? "new" : arg.substr(colon + 1);
        const Vask::ProgressPoint* point = Vask::FindProgressPoint(pointName);
        if (point == nullptr)
        {
            std::fprintf(stderr, "mkprofile: no progress point \"%s\"; mkprofile --points lists them\n",
                         pointName.c_str());
            return 2;
        }
        Vask::PlayerInfo* player = profiles.GetProfile(name);
        if (player == nullptr)
            player = profiles.AddProfile(name);
        if (player == nullptr)
        {
            std::fprintf(stderr, "mkprofile: cannot add the profile \"%s\"\n", name.c_str());
            return 1;
        }
        try
        {
            point->apply(*player);
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "mkprofile: \"%s\" at \"%s\": %s\n", name.c_str(), pointName.c_str(),
                         e.what());
            return 1;
        }
        if (!player->SaveDetails())
        {
            std::fprintf(stderr, "mkprofile: cannot write the details of \"%s\"\n", name.c_str());
            return 1;
        }
    }
    if (!profiles.Save())
    {
        std::fprintf(stderr, "mkprofile: cannot write the roster in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
