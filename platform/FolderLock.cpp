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

// Why the lock file at path cannot be opened: a link or a folder in its place, else the error.
std::string OpenFailure(const std::string& path, int reason)
{
    struct stat status = {};
    const bool there = lstat(path.c_str(), &status) == 0;
    if (there && S_ISLNK(status.st_mode))
        return path + " is a link, not a file";
    if (there && S_ISDIR(status.st_mode))
        return path + " is a folder, not a file";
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
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return fail(OpenFailure(path, errno));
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
