#pragma once

namespace Vask
{

// SIGINT and SIGTERM ask the host to quit. The handler only records the signal; the host's loop
// reads it and ends through the application's own termination path. A second such signal, while
// that path runs, stops the process the default way.
class TerminationSignals
{
  public:
    // Installs the handlers and tells SDL to leave both signals alone. Call before SDL starts.
    static void Install();
    // The signal received since Install (SIGINT or SIGTERM), or 0.
    static int Received();
    // Forgets a received signal (for tests).
    static void Clear();
};

} // namespace Vask
