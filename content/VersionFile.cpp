#include "content/VersionFile.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask::DynamicContent
{

namespace
{

// ASCII only: a byte with the high bit set is never a digit or a separator.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

} // namespace

VersionFile::VersionFile(const std::string& version, int updateIntervalHours)
    : mVersion(version), mUpdateInterval(updateIntervalHours)
{
}

bool VersionFile::parseVersionInfo(const std::string& line)
{
    size_t at = 0;
    const size_t end = line.size();
    if (end == 0)
        return false;
    // The version: runs of digits joined by single dots.
    for (;;)
    {
        if (at >= end || !IsDigit(line[at]))
            return false;
        while (at < end && IsDigit(line[at]))
            ++at;
        if (at < end && line[at] == '.')
        {
            ++at;
            continue;
        }
        break;
    }
    std::string version = line.substr(0, at);
    // Separators with at least one comma.
    bool comma = false;
    while (at < end && IsSeparator(line[at]))
        comma |= line[at++] == ',';
    if (at >= end || !IsDigit(line[at]) || !comma)
        return false;
    // The interval, then the end or a separator.
    long long hours = 0;
    while (at < end && IsDigit(line[at]))
    {
        hours = hours * 10 + (line[at++] - '0');
        if (hours > INT_MAX)
            hours = INT_MAX;
    }
    if (at < end && !IsSeparator(line[at]))
        return false;
    mVersion = version;
    mUpdateInterval = int(hours);
    return true;
}

void VersionFile::setVersion(const std::string& version)
{
    parseVersionInfo(version + "," + std::to_string(mUpdateInterval));
}

FileRead VersionFile::load(const std::string& path, std::string* error)
{
    // Never waits: a pipe or a device in the file's place opens at once and is refused, and so is
    // a file past the player folders' bound.
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileRead::Missing;
        if (error)
            *error = errno == EINVAL || errno == EISDIR ? std::string("not a regular file")
                     : errno == EFBIG ? "larger than " + std::to_string(kMaxPlayerFolderFileSize) + " bytes"
                                      : std::string(std::strerror(errno));
        return FileRead::Failed;
    }
    struct stat info = {};
    fstat(fd, &info);
    // Only the first line counts: at most kMaxLine bytes are read.
    char line[kMaxLine + 1] = {};
    size_t got = 0;
    while (got < kMaxLine)
    {
        const ssize_t n = read(fd, line + got, kMaxLine - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(fd);
    // The first line with its line feed, ending early at a zero byte.
    std::string text(line, got);
    if (const size_t feed = text.find('\n'); feed != std::string::npos)
        text.resize(feed + 1);
    text = text.substr(0, text.find('\0'));
    parseVersionInfo(text);
    long long age = (long long)std::time(nullptr) - (long long)info.st_mtime;
    mUpdateCheckNeeded = age > (long long)mUpdateInterval * 3600;
    return FileRead::Done;
}

bool VersionFile::operator>(const VersionFile& other) const
{
    const std::string& a = mVersion;
    const std::string& b = other.mVersion;
    if (a == b)
        return false;
    size_t i = 0, j = 0;
    for (;;)
    {
        if (i >= a.size())
            return false;
        if (j >= b.size())
            return true;
        // Each field is a run of digits (compared as a number, overflow saturating) followed by
        // one separator byte.
        auto field = [](const std::string& s, size_t* at)
        {
            unsigned long long value = 0;
            while (*at < s.size() && IsDigit(s[*at]))
            {
                value = value > (ULLONG_MAX - 9) / 10 ? ULLONG_MAX : value * 10 + unsigned(s[*at] - '0');
                ++*at;
            }
            if (*at < s.size())
                ++*at;
            return value;
        };
        unsigned long long x = field(a, &i);
        unsigned long long y = field(b, &j);
        if (x != y)
            return x > y;
    }
}

} // namespace Vask::DynamicContent
