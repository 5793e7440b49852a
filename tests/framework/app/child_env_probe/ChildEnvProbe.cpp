// Starts as the game does (possibly starting itself again for the allocator's huge pages), prints
// its own GLIBC_TUNABLES and opens the address argv[1] through the desktop's handler.
#include "framework/app/AppServices.h"
#include "platform/DesktopUrlOpener.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Vask::AppServices::RestartWithHugePages(argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vask_child_env_probe URL\n");
        return 2;
    }
    const char* own = std::getenv("GLIBC_TUNABLES");
    std::printf("GLIBC_TUNABLES=%s\n", own != nullptr ? own : "(unset)");
    std::fflush(stdout);
    return Vask::DesktopUrlOpener::Open(argv[1]) ? 0 : 1;
}
