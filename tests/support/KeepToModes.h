#pragma once

#include <cerrno>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace VaskTest
{

// In a child about to exec: the program it starts cannot override files' modes, as root's
// capabilities to do so are dropped; it keeps to them as any player's program would. False when
// they cannot be dropped.
inline bool DropModeOverrides()
{
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EINVAL)
            return false;
    return true;
}

// Runs a shell command whose programs keep to files' modes (DropModeOverrides); its wait status,
// or -1 when it cannot be run.
inline int RunKeepingToModes(const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!DropModeOverrides())
            _exit(126);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

// Whether a program keeping to modes is refused reading or writing the file or folder at path
// (made so for a test): false where modes are overridden all the same.
inline bool ModesHoldFor(const std::string& path)
{
    const int status = RunKeepingToModes("[ -r \"" + path + "\" ] && [ -w \"" + path + "\" ]");
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace VaskTest
