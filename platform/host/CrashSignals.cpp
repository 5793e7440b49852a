#include "platform/host/CrashSignals.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace Vask
{

namespace
{

constexpr int kMaxFrames = 64;
// Room for the handler when the stack itself overflowed.
constexpr size_t kAltStackSize = 64 * 1024;

const char* gProgram = "crash";
alignas(16) char gAltStack[kAltStackSize];

struct CrashSignal
{
    int number;
    const char* name;
};
constexpr CrashSignal kSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"},
};

void Write(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// Only async-signal-safe calls: write, backtrace (its library is loaded by Install),
// backtrace_symbols_fd and raise.
void OnCrash(int signal)
{
    const char* name = "a fatal signal";
    for (const CrashSignal& known : kSignals)
        if (known.number == signal)
            name = known.name;
    Write(gProgram);
    Write(": crashed with ");
    Write(name);
    Write("; backtrace:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The action is back to the default (SA_RESETHAND) and the signal blocked until the handler
    // returns: then it ends the process, with a core where cores are kept. A fault of the code
    // itself would also recur on return; a signal sent from outside would not.
    raise(signal);
}

} // namespace

void CrashSignals::Install(const char* program)
{
    gProgram = program;
    // The first backtrace loads the unwinder, which allocates: never inside the handler.
    void* frame[1];
    backtrace(frame, 1);

    stack_t stack = {};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const CrashSignal& known : kSignals)
    {
        struct sigaction current = {};
        if (sigaction(known.number, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
            current.sa_handler != SIG_IGN)
            continue;
        sigaction(known.number, &action, nullptr);
    }
}

} // namespace Vask
