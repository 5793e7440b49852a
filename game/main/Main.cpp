#include "BuildVersion.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: skelvander [--version] [--help]\n");
            return 0;
        }
    }
    std::printf("Skelvander %s\n", VASK_BUILD_VERSION);
    return 0;
}
