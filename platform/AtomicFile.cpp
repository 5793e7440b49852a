/*
 * Writes, reads, opens and moves files with POSIX calls. An atomic write fills a temporary beside
 * the target and then renames it over the target; leftovers of interrupted writes are recognised
 * by the form of their names and swept. Both whole-file readers open through
 * OpenRegularFileForReading, which turns away what is not a regular file or is too large, and then
 * run their own read loops. Where a function reports its failure through errno, the code is read
 * or saved before any cleanup call can change it.
 */
#include "platform/AtomicFile.h"

#include "platform/PlatformEnvironment.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vask
{

namespace
{

// Between a file's name and the random part of its temporary.
constexpr char kTemporaryMark[] = ".saving-";

// Reads errno, so it must run before any call that could change it. The answer is false in every
// case, which lets a caller return it directly.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text + ": " + std::strerror(errno);
    return false;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error,
                         unsigned mode)
{
    // The temporary has to be in the target's own folder, because rename cannot cross file
    // systems.
    std::string pattern = TemporaryPatternBeside(path);
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return Fail(error, "Cannot create a temporary file beside " + path);

    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    std::string what = "Cannot write " + path;
    // write may take fewer bytes than it was given, so each round goes on from where the last one
    // stopped.
    while (ok && left > 0)
    {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write that takes nothing sets no errno, and the message would otherwise show an
            // older error.
            if (n == 0)
                errno = EIO;
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    // mkstemp creates the file readable and writable by its owner alone. fchmod sets the wanted
    // bits exactly, without the umask narrowing them.
    if (ok && fchmod(fd, mode_t(mode)) != 0)
        ok = false;
    // The bytes must be on disk before the rename is, or a crash could leave the target's name on
    // an empty or partial file.
    if (ok && fsync(fd) != 0)
        ok = false;
    // close and unlink may overwrite errno; the first failure's code is kept for the message.
    int savedErrno = errno;
    if (close(fd) != 0 && ok)
    {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.data(), path.c_str()) != 0)
    {
        ok = false;
        savedErrno = errno;
    }
    if (!ok)
    {
        unlink(temp.data());
        errno = savedErrno;
        return Fail(error, what);
    }

    // Make the rename itself durable.
    size_t slash = path.rfind('/');
    // The folder of "save.dat" is ".", of "/save.dat" it is "/", and of "a/b/save.dat" it is
    // "a/b".
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int dirfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirfd >= 0)
    {
        fsync(dirfd);
        close(dirfd);
    }
    if (error)
        error->clear();
    return true;
}

std::string TemporaryPatternBeside(const std::string& path)
{
    return path + kTemporaryMark + "XXXXXX";
}

bool IsAtomicTemporaryName(const std::string& fileName)
{
    constexpr size_t kRandom = 6; // mkstemp's "XXXXXX"
    // sizeof counts the closing zero, so the mark is 8 characters. For "a.saving-Ab12Cd", 15 long,
    // at becomes 15 - 6 - 8 = 1. A name of 14 characters or fewer has nothing before the mark and
    // is refused above the subtraction, which could otherwise wrap.
    const size_t mark = sizeof kTemporaryMark - 1;
    if (fileName.size() <= mark + kRandom)
        return false;
    const size_t at = fileName.size() - kRandom - mark;
    if (fileName.compare(at, mark, kTemporaryMark) != 0)
        return false;
    for (size_t i = at + mark; i < fileName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(fileName[i])))
            return false;
    return true;
}

int RemoveStaleTemporaries(const std::string& dir)
{
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (!IsAtomicTemporaryName(name))
            continue;
        struct stat info = {};
        // A symbolic link is judged as itself and not by what it points to, so it is no regular
        // file and stays.
        if (fstatat(dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            unlinkat(dirfd(folder), name.c_str(), 0) == 0)
            ++removed;
    }
    closedir(folder);
    return removed;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    // The flag makes the check and the rename one step; a separate look first would leave a gap in
    // which the target could appear.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes say that the flag or the call is not supported. Other errors, EEXIST among
    // them, go to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails as well when `to` exists.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

std::string MoveDamagedFileAside(const std::string& path)
{
    const std::tm local = PlatformEnvironment::LocalTime();
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const std::string base = path + ".damaged-" + date;
    // The first try has no number, the second ends in "-2", the last in "-999". Only a taken name
    // leads to another try; any other error would meet the next name as well.
    for (int n = 1; n < 1000; ++n)
    {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameWithoutReplacing(path, target))
            return target;
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

FileRead ReadExistingFile(const std::string& path, size_t maxSize, std::string& bytes, std::string* error)
{
    const int fd = OpenRegularFileForReading(path, maxSize);
    if (fd < 0)
    {
        // A folder on the way that is a file: nothing can stand there either.
        if (errno == ENOENT || errno == ENOTDIR)
            return FileRead::Missing;
        // EFBIG alone passes on with fd at -1: ok is then false and tooLarge true, so the loop is
        // skipped and the size message is given below.
        if (errno != EFBIG)
        {
            Fail(error, (errno == EINVAL || errno == EISDIR ? "Cannot read " : "Cannot open ") + path);
            return FileRead::Failed;
        }
    }
    // A file that grows past the bound while it is read is refused as well.
    bool ok = fd >= 0;
    bool tooLarge = !ok;
    std::string read;
    char chunk[65536];
    // The text read so far never exceeds maxSize, so the subtraction cannot wrap. With a bound of
    // 100000 and 65536 bytes held, 34464 more are allowed; a chunk of 40000 ends the read as too
    // large.
    while (ok)
    {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else if (size_t(n) > maxSize - read.size())
        {
            tooLarge = true;
            break;
        }
        else
            read.append(chunk, size_t(n));
    }
    if (fd >= 0 && !ok)
        Fail(error, "Cannot read " + path);
    if (fd >= 0)
        close(fd);
    if (tooLarge)
    {
        if (error)
            *error = "Cannot read " + path + ": larger than " + std::to_string(maxSize) + " bytes";
        return FileRead::TooLarge;
    }
    if (!ok)
        return FileRead::Failed;
    // The caller's string changes only on success.
    bytes = std::move(read);
    return FileRead::Done;
}

bool MakeDirectories(const std::string& dir, unsigned mode)
{
    if (dir.empty())
        return false;
    // The search starts at 1 to pass over a leading slash. "/a/b" gives "/a", then the whole path
    // when no slash is left.
    for (size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1))
    {
        std::string partial = dir.substr(0, pos);
        if (!partial.empty() && mkdir(partial.c_str(), mode_t(mode)) != 0 && errno != EEXIST)
            return false;
        if (pos == std::string::npos)
            break;
    }
    // EEXIST above may also have meant a plain file, so the end result is checked here.
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, size_t maxSize, bool followLinks)
{
    const int fd = OpenRegularFileForReading(path, maxSize, followLinks);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> data;
    struct stat info = {};
    // The size is asked again because the file may have changed since it was opened; this value
    // sizes the buffer.
    if (fstat(fd, &info) == 0 && uint64_t(info.st_size) <= maxSize)
    {
        std::vector<uint8_t> bytes(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size())
        {
            ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // A file that shrank meanwhile ends the loop early, and the answer is then none instead of
        // a part.
        if (done == bytes.size())
            data = std::move(bytes);
    }
    close(fd);
    return data;
}

namespace
{

// Opens `path` with `flags` (never waiting: O_NONBLOCK makes a pipe without a peer fail at once,
// a regular file ignores it) and keeps the descriptor only for a regular file of at most `maxSize`
// bytes.
int OpenRegularFile(const std::string& path, int flags, unsigned mode, uint64_t maxSize = UINT64_MAX)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode_t(mode));
    if (fd < 0)
        return -1;
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // handed out.
    struct stat info = {};
    int failure = 0;
    if (fstat(fd, &info) != 0)
        failure = errno;
    else if (!S_ISREG(info.st_mode))
        failure = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    else if (uint64_t(info.st_size) > maxSize)
        failure = EFBIG;
    if (failure == 0)
        return fd;
    close(fd);
    errno = failure;
    return -1;
}

} // namespace

int OpenRegularFileForReading(const std::string& path, size_t maxSize, bool followLinks)
{
    return OpenRegularFile(path, O_RDONLY | (followLinks ? 0 : O_NOFOLLOW), 0, maxSize);
}

int OpenRegularFileForWriting(const std::string& path, int flags, unsigned mode)
{
    // No size bound is passed, so the default lets a file of any size through.
    return OpenRegularFile(path, flags | O_NOFOLLOW, mode);
}

bool WriteAllBytes(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace Vask
