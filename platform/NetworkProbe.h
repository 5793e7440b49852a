#pragma once

#include <string>

namespace Vask
{

// The request of the network test: a HEAD request of one http(s) page, never read from a cache,
// with a time-out of 20 seconds, on a thread of its own. Nobody waits for its answer; the
// process's exit cancels a request still running and joins its thread.
class NetworkProbe
{
  public:
    static constexpr long kTimeoutSeconds = 20;

    // Starts the request; false when the address is not an absolute http or https address or no
    // thread could start. While a request runs, a start leaves it alone and answers true.
    static bool Start(const std::string& url);
    // Waits up to `seconds` for a running request to end; true when none runs.
    static bool WaitUntilIdle(double seconds);
};

} // namespace Vask
