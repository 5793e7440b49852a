/*
 * Writes a file under a temporary name and moves it to its final path only when everything
 * succeeded. A failed write or close sticks in mFailed and blocks Commit, and the destructor then
 * unlinks the temporary file.
 */
#include "content/WorkFile.h"

#include "content/FaultInjection.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vask::DiffArchive
{

WorkFile::WorkFile(const std::string& folder)
{
    std::string pattern = folder + "/.TMPXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // On failure the path stays empty and the descriptor negative, which makes Write, Close and
    // Commit return false.
    mFd = mkostemp(name.data(), O_CLOEXEC);
    if (mFd >= 0)
        mPath = name.data();
}

WorkFile::~WorkFile()
{
    if (mFd >= 0)
        close(mFd);
    if (!mPath.empty() && !mCommitted)
        unlink(mPath.c_str());
}

bool WorkFile::Write(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (Ok() && size > 0)
    {
        ssize_t n = write(mFd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            mFailed = true;
            break;
        }
        // write may take only part of the data, so the loop goes on with the rest.
        p += n;
        size -= size_t(n);
    }
    return Ok();
}

bool WorkFile::Close()
{
    if (mFd < 0)
        return false;
    bool ok = !mFailed;
    if (close(mFd) != 0)
        ok = false;
    // The descriptor is given up even when close failed; closing it again could hit a number
    // reused for another file.
    mFd = -1;
    mFailed = !ok;
    if (ok)
        CountFileOperation();
    return ok;
}

bool WorkFile::Commit(const std::string& path)
{
    // Closing before the rename lets an error that only close reports still keep the old file in
    // place.
    if ((mFd >= 0 && !Close()) || mFailed || mPath.empty())
        return false;
    if (!MakeParentFolders(path) || std::rename(mPath.c_str(), path.c_str()) != 0)
        return false;
    mCommitted = true;
    CountFileOperation();
    return true;
}

bool MakeParentFolders(const std::string& path)
{
    // The search starts at 1 to pass over the root slash: "/a/b/c.txt" makes "/a" and "/a/b" but
    // not the last component.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        struct stat info;
        if (lstat(folder.c_str(), &info) == 0)
        {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace Vask::DiffArchive
