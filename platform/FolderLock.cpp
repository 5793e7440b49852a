#include "platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// What a file of this mode is, when it is no regular file to lock.
std::string NotAFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return " is a link, not a file";
    if (S_ISDIR(mode))
        return " is a folder, not a file";
    if (S_ISFIFO(mode))
        return " is a pipe, not a file";
    if (S_ISSOCK(mode))
        return " is a socket, not a file";
    return " is a device, not a file";
}

// Why the lock file at path cannot be opened: something other than a file in its place, else the
// error.
std::string OpenFailure(const std::string& path, int reason)
{
    struct stat status = {};
    if (lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return path + NotAFile(status.st_mode);
    return "cannot open " + path + ": " + std::strerror(reason);
}

// flock's answers of a file system that keeps no locks at all.
bool NoLocksThere(int reason)
{
    return reason == ENOLCK || reason == EOPNOTSUPP || reason == ENOSYS;
}

} // namespace

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder, const std::string& fileName,
                                             Result* result, std::string* error)
{
    auto fail = [&](const std::string& message)
    {
        *result = Result::Failed;
        if (error != nullptr)
            *error = message;
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return fail("cannot make the folder " + folder + ": " + ec.message());
    const std::string path = folder + "/" + fileName;
    // The lock needs no write access: a lock file already there is taken read-only when it must.
    // Neither open waits (a pipe in its place has no writer) and only a regular file is locked.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
    {
        const int refused = errno;
        fd = open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == ENOENT)
            errno = refused; // no lock file, and none may be made: the refusal is the cause
    }
    if (fd < 0)
        return fail(OpenFailure(path, errno));
    struct stat opened = {};
    if (fstat(fd, &opened) != 0)
    {
        const int reason = errno;
        close(fd);
        return fail("cannot open " + path + ": " + std::strerror(reason));
    }
    if (!S_ISREG(opened.st_mode))
    {
        close(fd);
        return fail(path + NotAFile(opened.st_mode));
    }
    int status;
    while ((status = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR)
    {
    }
    if (status != 0)
    {
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK)
        {
            *result = Result::Busy;
            return nullptr;
        }
        if (NoLocksThere(reason))
        {
            fail("the file system of " + folder + " keeps no locks (" + std::strerror(reason) + ")");
            *result = Result::Unsupported;
            return nullptr;
        }
        return fail("cannot lock " + path + ": " + std::strerror(reason));
    }
    *result = Result::Locked;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock()
{
    close(mFd);
}

} // namespace Vask
