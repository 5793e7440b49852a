#pragma once

#include <optional>
#include <string>

namespace Vask
{

// The machine's own routing state, read from files and never from the network: the IPv4 routing
// table "<root>/proc/net/route" and the interfaces under "<root>/sys/class/net". The root is "/"
// on a running system; a test points it at a folder of its own.
class DefaultRoute
{
  public:
    // True when a default route (destination and mask 0, marked up, not a reject route) leaves
    // over an interface that is up; none when the routing table cannot be read. An empty table
    // (a network namespace without routes) has no default route: false.
    static std::optional<bool> IsUp(const std::string& root);
    // Whether the interface is up: its flags hold the up bit and its operational state is none
    // of "down", "lowerlayerdown" and "notpresent". A name that is no plain file name is never up.
    static bool InterfaceUp(const std::string& root, const std::string& name);
};

} // namespace Vask
