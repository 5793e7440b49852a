// network_answer ROOT [PAGE]: the network test's answer, from the routing state under ROOT and,
// with PAGE, after requesting that page. Prints 1 or 0 once the page's request has ended, so a
// connection recorder preloaded into it sees every connection the test made.
#include "framework/app/VaskPlatform.h"
#include "platform/NetworkProbe.h"
#include "platform/PlatformEnvironment.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: network_answer ROOT [PAGE]\n");
        return 2;
    }
    Vask::PlatformEnvironment::ReadReachabilityFromRoutes(argv[1]);
    if (argc == 3)
        Vask::PlatformEnvironment::SetNetworkProbePage(argv[2]);
    const bool connected = Vask::IsConnectedToNetwork();
    if (!Vask::NetworkProbe::WaitUntilIdle(30))
        return 3;
    std::printf("%d\n", connected ? 1 : 0);
    return 0;
}
