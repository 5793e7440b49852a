#pragma once

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <unistd.h>

namespace VaskTest
{

// Runs `read`, which reads the named pipe at `path` that no one writes, on a thread of its own;
// true when it ends by itself. A read still waiting for a writer after `seconds` is let go (the
// pipe is opened for writing once, and closed) and false is answered, so a test of a reader that
// waits fails instead of hanging.
template <class Read> bool EndsWithoutAWriter(const std::string& path, Read read, int seconds = 20)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
    {
        done.get();
        return true;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    done.get();
    return false;
}

} // namespace VaskTest
