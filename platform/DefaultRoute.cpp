/*
 * Tells from the kernel's text files under a chosen root whether a default IPv4 route is usable.
 * IsUp reads the routing table whole, walks its rows and hands the interface of a fitting row to
 * InterfaceUp, which checks that interface's files in sysfs. The first row that passes both ends
 * the search. Nothing is kept between calls, so each answer is a fresh look at the files.
 */
#include "platform/DefaultRoute.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Vask
{

namespace
{

constexpr unsigned long kRouteUp = 0x0001;     // RTF_UP
constexpr unsigned long kRouteReject = 0x0200; // RTF_REJECT
constexpr unsigned long kInterfaceUp = 0x1;    // IFF_UP

std::string Under(const std::string& root, const std::string& path)
{
    // The path brings its own leading slash, so a trailing one of the root is cut: "/tmp/r/" and
    // "/proc/net/route" give "/tmp/r/proc/net/route".
    if (root.empty() || root == "/")
        return path;
    return (root.back() == '/' ? root.substr(0, root.size() - 1) : root) + path;
}

// A field of hexadecimal digits alone; false for anything else.
bool Hex(const std::string& text, unsigned long* value)
{
    // Sixteen digits fill a 64-bit value; with more, the top digits would be shifted out
    // unnoticed.
    if (text.empty() || text.size() > 16)
        return false;
    unsigned long result = 0;
    for (char c : text)
    {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        result = result << 4 | unsigned(digit);
    }
    *value = result;
    return true;
}

std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The whole file; none when it cannot be opened or read.
std::optional<std::string> ReadWhole(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;)
    {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file, so an empty file gives an empty text; an error drops what
        // was gathered.
        if (n <= 0)
        {
            close(fd);
            return n == 0 ? std::optional<std::string>(text) : std::nullopt;
        }
        text.append(chunk, size_t(n));
    }
}

} // namespace

bool DefaultRoute::InterfaceUp(const std::string& root, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    const std::string folder = Under(root, "/sys/class/net/" + name);
    // An unreadable flags file gives an empty text, which Hex refuses, so the interface counts as
    // down. "0x1003" becomes "1003", whose lowest bit is the up bit.
    std::string flagText = FirstLine(folder + "/flags");
    if (flagText.rfind("0x", 0) == 0)
        flagText.erase(0, 2);
    unsigned long flags = 0;
    if (!Hex(flagText, &flags) || (flags & kInterfaceUp) == 0)
        return false;
    const std::string state = FirstLine(folder + "/operstate");
    // Any other state passes, "unknown" included, and so does the empty text of a missing file.
    return state != "down" && state != "lowerlayerdown" && state != "notpresent";
}

std::optional<bool> DefaultRoute::IsUp(const std::string& root)
{
    const std::optional<std::string> text = ReadWhole(Under(root, "/proc/net/route"));
    if (!text)
        return std::nullopt;
    // A network namespace without routes has no main table, and the file is empty, without
    // even its heading: no route at all.
    std::istringstream table(*text);
    std::string line;
    std::getline(table, line);
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string name, destination, gateway, flagText, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flagText >> refCount >> use >> metric >> mask))
            continue;
        unsigned long target = 1, flags = 0, netmask = 1;
        if (!Hex(destination, &target) || !Hex(flagText, &flags) || !Hex(mask, &netmask))
            continue;
        if (target == 0 && netmask == 0 && (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0 &&
            InterfaceUp(root, name))
            return true;
    }
    return false;
}

} // namespace Vask
