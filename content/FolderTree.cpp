#include "content/FolderTree.h"

#include "content/FaultInjection.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vask::DiffArchive
{

namespace
{

std::string StripSlashes(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool CopyFile(const std::string& from, const std::string& to, mode_t mode)
{
    int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (out < 0)
    {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;)
    {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        if (!WriteAll(out, buffer, size_t(got)))
        {
            ok = false;
            break;
        }
    }
    close(in);
    if (close(out) != 0)
        ok = false;
    return ok;
}

int RemoveOne(const char* path, const struct stat*, int type, FTW*)
{
    int result = (type == FTW_DP) ? rmdir(path) : unlink(path);
    if (result == 0)
        CountFileOperation();
    return result == 0 || errno == ENOENT ? 0 : -1;
}

} // namespace

bool CopyTree(const std::string& from, const std::string& to)
{
    if (!IsRealDirectory(from))
        return false;
    if (mkdir(to.c_str(), 0700) != 0 && !(errno == EEXIST && IsRealDirectory(to)))
        return false;
    DIR* dir = opendir(from.c_str());
    if (!dir)
        return false;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names)
    {
        std::string source = from + "/" + name;
        std::string target = to + "/" + name;
        struct stat info;
        if (lstat(source.c_str(), &info) != 0)
            return false;
        if (S_ISDIR(info.st_mode))
        {
            if (!CopyTree(source, target))
                return false;
        }
        else if (S_ISREG(info.st_mode))
        {
            if (!CopyFile(source, target, info.st_mode))
                return false;
            CountFileOperation();
        }
        else
        {
            return false;
        }
    }
    return true;
}

bool RemoveTree(const std::string& path)
{
    std::string p = StripSlashes(path);
    if (p.empty() || p[0] != '/' || p == "/")
        return false;
    struct stat info;
    if (lstat(p.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return RemoveOne(p.c_str(), &info, FTW_F, nullptr) == 0;
    return nftw(p.c_str(), RemoveOne, 32, FTW_DEPTH | FTW_PHYS) == 0;
}

void RemoveEntriesWithPrefix(const std::string& folder, const std::string& prefix)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> found;
    while (dirent* entry = readdir(dir))
    {
        if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
            found.push_back(folder + "/" + entry->d_name);
    }
    closedir(dir);
    for (const std::string& path : found)
        RemoveTree(path);
}

bool IsRealDirectory(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentOf(const std::string& path)
{
    std::string p = StripSlashes(path);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    std::string p = StripSlashes(path);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}

} // namespace Vask::DiffArchive
