#pragma once

#include "support/KeepToModes.h"
#include "support/ProcessArgs.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace VaskTest
{

// Polls done every 10 ms until it holds (true) or the limit has passed (false).
inline bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A program run in a child process with extra environment (NAME=VALUE), its stdout in a file and
// its stderr in another (the same one unless given); killed if still running at the end. With
// keepToModes it keeps to files' modes (DropModeOverrides), exiting 126 when it cannot.
class Child
{
  public:
    Child(std::vector<std::string> args, const std::vector<std::string>& environment,
          const std::filesystem::path& log, const std::filesystem::path& errors = {},
          bool keepToModes = false)
    {
        std::vector<char*> argv = ArgvOf(args);
        mPid = fork();
        if (mPid == 0)
        {
            if (keepToModes && !DropModeOverrides())
                _exit(126);
            for (const std::string& assignment : environment)
                putenv(strdup(assignment.c_str()));
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(errors.empty() ? out : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child()
    {
        if (mPid > 0 && !mStatus)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t Pid() const { return mPid; }
    bool Running()
    {
        if (mStatus)
            return false;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
            mStatus = status;
        return !mStatus;
    }
    // The wait status, once Running has seen the end.
    int Status() const { return *mStatus; }

  private:
    pid_t mPid = -1;
    std::optional<int> mStatus;
};

} // namespace VaskTest
