#include "platform/host/CrashSignals.h"

#include "platform/ThreadSignalStack.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

namespace Vask
{

namespace
{

constexpr int kMaxFrames = 64;

// The main thread's signal stack. Volatile, so the store is never dropped as unused: the pointer
// stays in memory where a leak checker finds it, and the stack is not reported as leaked.
ThreadSignalStack* volatile gMainStack = nullptr;

const char* gProgram = "crash";
// The signal this thread is handling; a second fault while it is set came from the handler itself.
thread_local volatile sig_atomic_t tHandling = 0;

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

// "0x" and the value in hexadecimal.
void WriteHex(uintptr_t value)
{
    char text[2 + 2 * sizeof value + 1];
    char* end = text + sizeof text - 1;
    *end = '\0';
    char* at = end;
    do
    {
        *--at = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    *--at = 'x';
    *--at = '0';
    Write(at);
}

void WriteDecimal(long value)
{
    char text[24];
    char* at = text + sizeof text - 1;
    *at = '\0';
    const bool negative = value < 0;
    unsigned long left =
        negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do
    {
        *--at = char('0' + left % 10);
        left /= 10;
    } while (left != 0);
    if (negative)
        *--at = '-';
    Write(at);
}

// The program counter of the interrupted code, 0 where this machine's context is not known.
uintptr_t ProgramCounter(const void* context)
{
    const auto* user = static_cast<const ucontext_t*>(context);
    if (user == nullptr)
        return 0;
#if defined(__x86_64__)
    return uintptr_t(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return uintptr_t(user->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return uintptr_t(user->uc_mcontext.pc);
#else
    return 0;
#endif
}

// Back to the default action, unblocked, and raised: the process ends by the signal, with a core
// where cores are kept.
[[noreturn]] void EndBy(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// Only async-signal-safe calls: write, sigaction, sigprocmask, raise and _exit, then backtrace
// (its library is loaded by Install) and backtrace_symbols_fd, which may fault themselves (at a
// bad program counter the unwinder reads it): that fault comes back here and ends the process
// by the first signal.
void OnCrash(int signal, siginfo_t* info, void* context)
{
    if (tHandling != 0)
    {
        Write(gProgram);
        Write(": the backtrace faulted\n");
        EndBy(tHandling);
    }
    tHandling = signal;
    const char* name = "a fatal signal";
    for (const CrashSignal& known : kSignals)
        if (known.number == signal)
            name = known.name;
    Write(gProgram);
    Write(": crashed with ");
    Write(name);
    if (info != nullptr && info->si_code > 0)
    {
        // Raised by the machine: the faulting address.
        Write(" at address ");
        WriteHex(uintptr_t(info->si_addr));
    }
    else if (info != nullptr)
    {
        Write(" sent by process ");
        WriteDecimal(long(info->si_pid));
    }
    Write(", pc ");
    WriteHex(ProgramCounter(context));
    Write("; backtrace:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    EndBy(signal);
}

} // namespace

void CrashSignals::Install(const char* program)
{
    gProgram = program;
    // The first backtrace loads the unwinder, which allocates: never inside the handler.
    void* frame[1];
    backtrace(frame, 1);

    // The main thread's, kept to the end of the process; every other thread makes its own.
    if (gMainStack == nullptr)
        gMainStack = new ThreadSignalStack;

    struct sigaction action = {};
    action.sa_sigaction = OnCrash;
    sigemptyset(&action.sa_mask);
    // Not blocked while handled, so that a fault of the handler itself comes back to it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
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
