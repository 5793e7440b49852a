#include "platform/DesktopUrlOpener.h"

#include "platform/ChildEnvironment.h"
#include "platform/ThreadSignalStack.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

namespace Vask
{

namespace
{

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool DesktopUrlOpener::IsWebAddress(const std::string& url)
{
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/')
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool DesktopUrlOpener::Open(const std::string& url)
{
    if (!IsWebAddress(url))
        return false;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The handler and the browser it starts get the environment the game was started with, and
    // none of the game's open files and connections: only its standard input and outputs.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int status = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, ChildEnvironment::Get());
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0)
    {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(status));
        return false;
    }
    // The handler may outlive the call; a thread of its own waits so no zombie is left.
    std::thread(
        [pid]
        {
            const ThreadSignalStack signalStack;
            int ignored = 0;
            while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

} // namespace Vask
