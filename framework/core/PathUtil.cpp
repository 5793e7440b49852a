/*
 * Binds the path templates to std::string and adds file, folder and sleep helpers. The string
 * functions work on the text alone and don't touch the disk.
 */
#include "framework/core/PathUtil.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

std::string GetFileName(const std::string& path, bool noExtension)
{
    return GetFileName_<std::string, CharToCharFunc>(path, noExtension);
}

bool HasPathExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t backslash = path.rfind('\\');
    size_t separator = std::string::npos;
    // The earlier separator decides, so a dot between the two counts: in "a\b.c/d" the backslash
    // is at 1 and the dot at 3, which gives true.
    if (slash != std::string::npos && backslash != std::string::npos)
        separator = std::min(slash, backslash);
    else if (slash != std::string::npos)
        separator = slash;
    else
        separator = backslash;
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (separator == std::string::npos || dot > separator);
}

std::string GetFileDir(const std::string& path, bool withSlash)
{
    return GetFileDir_<std::string, CharToCharFunc>(path, withSlash);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    // Just one slash goes: "a//" becomes "a/", and "/" becomes the empty string.
    if (!path.empty() && path.back() == '/')
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path)
{
    if (!path.empty() && path.back() != '/')
        return path + "/";
    return path;
}

std::string GetPathFrom(const std::string& relPath, const std::string& dir)
{
    return GetPathFrom_<std::string, CharToCharFunc>(relPath, dir);
}

void MkDir(const std::string& path)
{
    const mode_t mode = 01755;
    // Parents must exist before their children: "a/b/c" makes "a", then "a/b", and the call after
    // the loop makes the full path. Folders that already exist simply fail and are passed over.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), mode);
    mkdir(path.c_str(), mode);
}

bool DeleteFile(const char* path)
{
    // errno is read only after unlink has failed, when it holds the reason.
    return unlink(path) == 0 || errno == ENOENT;
}

int Sleep(unsigned int milliseconds)
{
    // nanosleep takes less than a full second in its nanosecond field, so 2500 becomes 2 seconds
    // here and 500,000,000 nanoseconds below.
    sleep(milliseconds / 1000);
    timespec request;
    request.tv_sec = 0;
    request.tv_nsec = long(milliseconds % 1000) * 1000000L;
    return nanosleep(&request, nullptr);
}

} // namespace Vask
