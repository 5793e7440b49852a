#pragma once

#include <csignal>
#include <sys/resource.h>

namespace VaskTest
{

// Limits the size of files this process writes, so a write fails half way (even for root);
// the signal that would end the process is ignored meanwhile. Restores both when it goes.
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

} // namespace VaskTest
