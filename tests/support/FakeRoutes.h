#pragma once

#include "support/FileContents.h"

#include <filesystem>
#include <string>
#include <vector>

namespace VaskTest
{

// A machine's routing state in a folder, laid out as under "/": the IPv4 routing table
// proc/net/route and each interface's sys/class/net/<name>/flags and operstate.
struct FakeRoutes
{
    struct Route
    {
        std::string interface;
        std::string destination; // hexadecimal, as the table writes it
        std::string flags;
        std::string mask;
    };
    struct Interface
    {
        std::string name;
        std::string flags; // "0x1003"
        std::string state; // "up", "down", "unknown"
    };

    // A default route over eth0 and eth0's own subnet.
    static std::vector<Route> DefaultOverEth0()
    {
        return {{"eth0", "00000000", "0003", "00000000"}, {"eth0", "000200C0", "0001", "00FFFFFF"}};
    }

    static void Write(const std::string& root, const std::vector<Route>& routes,
                      const std::vector<Interface>& interfaces)
    {
        std::filesystem::create_directories(root + "/proc/net");
        std::string table =
            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        for (const Route& route : routes)
            table += route.interface + "\t" + route.destination + "\t010200C0\t" + route.flags +
                     "\t0\t0\t0\t" + route.mask + "\t0\t0\t0\n";
        WriteFile(root + "/proc/net/route", table);
        for (const Interface& interface : interfaces)
        {
            const std::string folder = root + "/sys/class/net/" + interface.name;
            std::filesystem::create_directories(folder);
            WriteFile(folder + "/flags", interface.flags + "\n");
            WriteFile(folder + "/operstate", interface.state + "\n");
        }
    }
};

} // namespace VaskTest
