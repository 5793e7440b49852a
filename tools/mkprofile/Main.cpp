// mkprofile DOCUMENTS NAME...: adds each named profile to the roster in the documents folder
// (the game's $XDG_DATA_HOME/skelvander), as the game's own profile creation would.
#include "game/ProfileMgr.h"
#include "platform/PlatformEnvironment.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: mkprofile DOCUMENTS NAME...\n");
        return 2;
    }
    Vask::PlatformEnvironment::SetDocumentsDir(argv[1]);
    Vask::ProfileMgr profiles;
    profiles.Load();
    for (int i = 2; i < argc; ++i)
    {
        if (profiles.GetProfile(argv[i]) != nullptr)
            continue;
        if (profiles.AddProfile(argv[i]) == nullptr)
        {
            std::fprintf(stderr, "mkprofile: cannot add the profile \"%s\"\n", argv[i]);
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
