#pragma once

namespace Vask
{

// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write a line naming the signal and a backtrace of
// the thread that received it to stderr, then end the process by the signal's default action, so
// the exit status names it and a core is still written where the system keeps cores. A signal
// whose handler is already installed (a sanitizer's own report) is left to it.
class CrashSignals
{
  public:
    // Installs the handlers; `program` (kept, not copied) starts the line. Call early in main.
    static void Install(const char* program);
};

} // namespace Vask
