// A child process that crashes with each fatal signal writes the signal's name and a backtrace to
// stderr and still dies by that signal.
#include "platform/host/CrashSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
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

volatile int* gNowhere = nullptr;

TEST(CrashSignals, EachFatalSignalPrintsABacktraceAndStillEndsTheProcess)
{
    struct Case
    {
        int signal;
        const char* name;
        void (*crash)();
    };
    const Case cases[] = {
        {SIGSEGV, "SIGSEGV", [] { *gNowhere = 1; }}, // a fault of the code itself
        {SIGSEGV, "SIGSEGV", [] { raise(SIGSEGV); }}, {SIGBUS, "SIGBUS", [] { raise(SIGBUS); }},
        {SIGFPE, "SIGFPE", [] { raise(SIGFPE); }},    {SIGILL, "SIGILL", [] { raise(SIGILL); }},
        {SIGABRT, "SIGABRT", [] { std::abort(); }},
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
        const std::string head = std::string("crashtest: crashed with ") + c.name + "; backtrace:\n";
        ASSERT_EQ(crashed.err.rfind(head, 0), 0u) << crashed.err;
        // One line a frame: module, symbol where it has one, and address.
        const std::string frames = crashed.err.substr(head.size());
        EXPECT_GE(std::count(frames.begin(), frames.end(), '\n'), 3) << frames;
        EXPECT_NE(frames.find("[0x"), std::string::npos) << frames;
    }
    EXPECT_GE(checked, 2) << "SIGILL and SIGABRT are never a sanitizer's";
}

} // namespace
