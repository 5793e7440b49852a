// A child process that crashes with each fatal signal, on its main thread or another, writes the
// signal's name, where it came from, the program counter and a backtrace to stderr and still dies
// by that signal; also when the program counter itself is bad or the thread's stack overflowed.
#include "platform/host/CrashSignals.h"
#include "platform/ThreadSignalStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// What a child made to crash by `crash` wrote to stderr, and how it ended.
struct Crashed
{
    std::string err;
    int status = 0;
};

Crashed CrashChild(void (*crash)())
{
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0)
    {
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        Vask::CrashSignals::Install("crashtest");
        crash();
        _exit(0);
    }
    close(pipeFds[1]);
    Crashed result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.err.append(buffer, size_t(got));
    close(pipeFds[0]);
    waitpid(pid, &result.status, 0);
    return result;
}

// A sanitizer's own handler, already installed in this process, keeps its signal.
bool HandledBefore(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

volatile int* volatile gNowhere = nullptr;
void (*volatile gNoFunction)() = nullptr;

// The first line: the signal, then " at address A" for a fault of the machine or " sent by
// process P" for a signal sent, then the program counter.
const char kLine[] = "crashtest: crashed with (SIG[A-Z]+) (at address (0x[0-9a-f]+)|sent by process [0-9]+), "
                     "pc (0x[0-9a-f]+); backtrace:\n";

struct Told
{
    bool matched = false;
    std::string signal, address, pc;
    std::string after; // what follows the line
};

Told FirstLine(const std::string& err)
{
    Told told;
    std::smatch match;
    if (!std::regex_search(err, match, std::regex(kLine)) || match.position(0) != 0)
        return told;
    told.matched = true;
    told.signal = match[1];
    told.address = match[3];
    told.pc = match[4];
    told.after = match.suffix();
    return told;
}

volatile bool gStopRecursing = false;

// Recurses until the stack runs out.
int Overflow(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    if (gStopRecursing)
        return depth;
    return Overflow(depth + 1) + frame[0];
}

void WriteNowhere()
{
    *gNowhere = 1;
}

void CallNoFunction()
{
    gNoFunction();
}

void OverflowTheStack()
{
    gNowhere[1] = Overflow(0);
}

// Runs the crash on a thread of its own that made its alternate signal stack.
template <void (*Crash)()> void OnAThread()
{
    std::thread(
        []
        {
            const Vask::ThreadSignalStack signalStack;
            Crash();
        })
        .join();
}

TEST(CrashSignals, EachFatalSignalPrintsABacktraceAndStillEndsTheProcess)
{
    struct Case
    {
        int signal;
        const char* name;
        void (*crash)();
        bool fault; // raised by the machine, with the address that faulted (else sent)
    };
    const Case cases[] = {
        {SIGSEGV, "SIGSEGV", WriteNowhere, true}, // a fault of the code itself
        {SIGSEGV, "SIGSEGV", [] { raise(SIGSEGV); }, false},
        {SIGBUS, "SIGBUS", [] { raise(SIGBUS); }, false},
        {SIGFPE, "SIGFPE", [] { raise(SIGFPE); }, false},
        {SIGILL, "SIGILL", [] { raise(SIGILL); }, false},
        {SIGABRT, "SIGABRT", [] { std::abort(); }, false},
    };
    int checked = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (HandledBefore(c.signal))
            continue;
        ++checked;
        const Crashed crashed = CrashChild(c.crash);
        ASSERT_TRUE(WIFSIGNALED(crashed.status)) << "status " << crashed.status << "\n" << crashed.err;
        EXPECT_EQ(WTERMSIG(crashed.status), c.signal);
        const Told told = FirstLine(crashed.err);
        ASSERT_TRUE(told.matched) << crashed.err;
        EXPECT_EQ(told.signal, c.name);
        EXPECT_EQ(!told.address.empty(), c.fault) << crashed.err;
        if (c.fault)
        {
            EXPECT_EQ(told.address, "0x0");
        }
        EXPECT_NE(told.pc, "0x0") << crashed.err;
        // One line a frame: module, symbol where it has one, and address.
        EXPECT_GE(std::count(told.after.begin(), told.after.end(), '\n'), 3) << told.after;
        EXPECT_NE(told.after.find("[0x"), std::string::npos) << told.after;
    }
    EXPECT_GE(checked, 2) << "SIGILL and SIGABRT are never a sanitizer's";
}

// A jump to a bad program counter, a fault on another thread and a thread's stack overflow: each
// is told with its address and program counter, and the process still ends by SIGSEGV, whether
// the backtrace after the line works or faults itself.
TEST(CrashSignals, BadProgramCountersAndOtherThreadsAreToldAndEndTheProcess)
{
    if (HandledBefore(SIGSEGV))
        GTEST_SKIP() << "a sanitizer keeps SIGSEGV for its own report";
    struct Case
    {
        const char* what;
        void (*crash)();
        const char* address; // empty: any
        const char* pc;      // empty: any but 0x0
    };
    const Case cases[] = {
        {"a call through a null function pointer", CallNoFunction, "0x0", "0x0"},
        {"a null pointer written on another thread", OnAThread<WriteNowhere>, "0x0", ""},
        {"a null function called on another thread", OnAThread<CallNoFunction>, "0x0", "0x0"},
        {"another thread's stack overflowed", OnAThread<OverflowTheStack>, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Crashed crashed = CrashChild(c.crash);
        ASSERT_TRUE(WIFSIGNALED(crashed.status)) << "status " << crashed.status << "\n" << crashed.err;
        EXPECT_EQ(WTERMSIG(crashed.status), SIGSEGV);
        const Told told = FirstLine(crashed.err);
        ASSERT_TRUE(told.matched) << crashed.err;
        EXPECT_EQ(told.signal, "SIGSEGV");
        if (*c.address != '\0')
            EXPECT_EQ(told.address, c.address);
        else
            EXPECT_FALSE(told.address.empty()) << crashed.err;
        if (*c.pc != '\0')
            EXPECT_EQ(told.pc, c.pc);
        else
            EXPECT_NE(told.pc, "0x0");
        // Frames, or the word that the backtrace faulted: the handler ran to its end.
        const bool frames = told.after.find("[0x") != std::string::npos;
        const bool cut = told.after.find("crashtest: the backtrace faulted\n") != std::string::npos;
        EXPECT_TRUE(frames || cut) << told.after;
    }
}

// A process that installed the handler and then ends normally ends with status 0 and says
// nothing: under LeakSanitizer, which checks at exit, the main thread's signal stack is not a leak.
TEST(CrashSignals, ANormalEndAfterInstallingReportsNothing)
{
    const Crashed ended = CrashChild([] { std::exit(0); });
    ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status << "\n" << ended.err;
    EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.err;
    EXPECT_EQ(ended.err, "");
}

} // namespace
