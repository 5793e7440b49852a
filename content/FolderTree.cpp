/*
 * Removes files and trees, splits paths, makes temporary files and flushes folders for the code
 * that changes content folders. RemoveTree does the deleting for RemoveEntriesWithPrefix too, and
 * the path helpers share StripSlashes, so "/a/b/" and "/a/b" are treated alike.
 */
#include "content/FolderTree.h"

#include "content/FaultInjection.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

} // namespace

bool RemoveTree(const std::string& path)
{
    // Stripping comes before the checks: "//" turns into "/" and is refused, and lstat on "link/"
    // would otherwise look at the link's target.
    std::string p = StripSlashes(path);
    if (p.empty() || p[0] != '/' || p == "/")
        return false;
    struct stat info;
    if (lstat(p.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return Win32Emulation::DeleteFileA(p.c_str());
    // The listing reports links as links: ClearDir unlinks them and never enters them.
    if (!VaskCommon::ClearDir(p) || rmdir(p.c_str()) != 0)
        return false;
    CountFileOperation();
    return true;
}

void RemoveEntriesWithPrefix(const std::string& folder, const std::string& prefix)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    // The paths are collected first and removed after closedir, because deleting while the folder
    // is being listed could make readdir skip or repeat names.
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
    // "/a/b" gives "/a", "/a" gives "/", and a bare "a" has already given ".".
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    std::string p = StripSlashes(path);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string MakeTemporaryFile(const std::string& pattern)
{
    // mkostemp writes the chosen name over the pattern, so it needs a writable copy with its own
    // terminator.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return std::string();
    close(fd);
    return path.data();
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
