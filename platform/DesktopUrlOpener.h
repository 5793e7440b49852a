#pragma once

#include <string>

namespace Vask
{

// Hands web addresses to the desktop's handler (xdg-open). Anything other than an http or https
// address is refused; the address is passed as one argument to a program started without a
// shell, so nothing in it is interpreted. The program gets ChildEnvironment's environment and no
// open file of this process but its standard input and outputs.
class DesktopUrlOpener
{
  public:
    // Whether the text is an http or https address (scheme in any case, "://", a host part) with
    // no spaces or control characters.
    static bool IsWebAddress(const std::string& url);
    // Starts the handler for a web address and reaps it in the background; false for any other
    // address or when the handler cannot be started.
    static bool Open(const std::string& url);
};

} // namespace Vask
