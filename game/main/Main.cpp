#include "BuildVersion.h"
#include "framework/app/AppController.h"
#include "framework/app/AppEntry.h"
#include "framework/app/AppServices.h"
#include "framework/app/HostOptions.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Vask::HostOptions options;
    std::string error;
    switch (Vask::HostOptions::FromCommandLine(argc, argv, options, error))
    {
    case Vask::HostOptions::Parse::Help:
        std::printf("Skelvander %s\n%s", VASK_BUILD_VERSION, Vask::HostOptions::Usage("skelvander").c_str());
        return 0;
    case Vask::HostOptions::Parse::Version:
        std::printf("Skelvander %s\n", VASK_BUILD_VERSION);
        return 0;
    case Vask::HostOptions::Parse::Error:
        std::fprintf(stderr, "skelvander: %s\n", error.c_str());
        return 2;
    case Vask::HostOptions::Parse::Run:
        break;
    }
    if (options.headless)
    {
        // No sound device either: SDL's silent driver, unless one was asked for.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Before the display opens (VASK_KEEP_DRIVER_MEMORY=0 leaves the allocator's defaults).
    Vask::AppServices::PrepareProcess();
    Vask::AppController controller(options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit});
    return controller.Run();
}
