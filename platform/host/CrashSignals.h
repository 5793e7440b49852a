#pragma once

namespace Vask
{

// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write a line to stderr naming the signal, the
// faulting address (or the process that sent it) and the program counter, then a backtrace of the
// thread that received it, then end the process by the signal's default action, so the exit
// status names it and a core is still written where the system keeps cores. A backtrace that
// faults (at a bad program counter) is cut short with a line saying so. The handlers run on the
// thread's alternate signal stack: the main thread's is set here, other threads make theirs with
// ThreadSignalStack. A signal whose handler is already installed (a sanitizer's own report) is
// left to it.
class CrashSignals
{
  public:
    // Installs the handlers; `program` (kept, not copied) starts the line. Call early in main.
    static void Install(const char* program);
};

} // namespace Vask
