#pragma once

#include <memory>
#include <string>

namespace Vask
{

// An advisory lock (flock) on a file of a folder, held while the object lives: one program at a
// time works in the folder. The lock goes with the process, however it ends, and programs the
// holder starts never inherit it.
class FolderLock
{
  public:
    enum class Result
    {
        Locked,      // this process holds the lock
        Busy,        // another process holds it
        Unsupported, // the file system keeps no locks (error says so): nobody can hold one there
        Failed       // the folder or its lock file cannot be made or opened, or is not a file to lock
                     // (a link, a folder, a pipe, a socket, a device): error says why
    };

    // Makes the folder when missing, opens (or creates) its file named fileName and takes the lock
    // without waiting: no open waits, and only a regular file is locked. The lock when Locked, else
    // null.
    static std::unique_ptr<FolderLock> Take(const std::string& folder, const std::string& fileName,
                                            Result* result, std::string* error = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : mFd(fd) {}
    int mFd;
};

} // namespace Vask
