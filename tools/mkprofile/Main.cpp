// mkprofile DOCUMENTS NAME[:POINT]...: adds each named profile to the roster in the documents
// folder (the game's $XDG_DATA_HOME/skelvander), as the game's own profile creation would, and
// writes its details at the progress point (default "new"). "mkprofile --points" lists them.
#include "ProgressPoints.h"
#include "tools/toolargs/ToolArgs.h"

#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "platform/PlatformEnvironment.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace
{

// The usage, with the progress points listed.
std::string Usage()
{
    std::string usage = "usage: mkprofile DOCUMENTS NAME[:POINT]...\n       mkprofile --points\npoints:\n";
    for (const Vask::ProgressPoint& point : Vask::ProgressPoints())
    {
        char line[256];
        std::snprintf(line, sizeof line, "  %-11s %s\n", point.name, point.description);
        usage += line;
    }
    return usage;
}

} // namespace

// Takes the profiles in argument order, writing the details of each as it goes, and saves the
// roster once at the end. The first failure stops the run before that final save. Exit code 2 here
// means an unknown progress point, 1 a profile that could not be made or written.
int main(int argc, char** argv)
{
    const std::string usage = Usage();
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "mkprofile", usage.c_str(), {{"points"}});
    if (args.Has("points"))
    {
        if (!args.operands.empty())
            VaskTool::UsageError("mkprofile", usage.c_str(), "--points takes no other argument");
        // The 8 skips the heading itself, seven characters and the newline. The --points in the
        // usage line above it is no match, as no colon follows it.
        std::fputs(usage.substr(usage.find("points:\n") + 8).c_str(), stdout);
        return 0;
    }
    if (args.operands.size() < 2)
        VaskTool::UsageError("mkprofile", usage.c_str(), "a documents folder and at least one profile");
    const std::string documents = args.operands[0];
    // Set before Load, so that the roster comes from the given folder.
    Vask::PlatformEnvironment::SetDocumentsDir(documents);
    Vask::ProfileMgr profiles;
    profiles.Load();
    for (size_t i = 1; i < args.operands.size(); ++i)
    {
        const std::string arg = args.operands[i];
        // The last colon splits, so a name may hold colons if a point follows: A:B:new is the name
        // A:B at the point new. Without a colon the point is new; a trailing colon gives an empty
        // point name, which the lookup refuses.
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
        // A profile already in the roster is reused, and the point is applied on top of what it
        // holds; the point new changes nothing, so it leaves such a profile's progress as it was.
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
        std::fprintf(stderr, "mkprofile: cannot write the roster in %s\n", documents.c_str());
        return 1;
    }
    return 0;
}
