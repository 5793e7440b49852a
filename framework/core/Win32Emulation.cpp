/*
 * Carries desktop-style file, listing, tick and temporary-file calls over to POSIX. Wide text is
 * turned into UTF-8 first, so that narrow and wide calls share one body. A listing starts in
 * FindFirst, which allocates the state that FindNext reads on from and FindClose frees; the opaque
 * handle is that state's address. The tick count is the current clock reading less gGenesis, and
 * both the clock and that base can be changed at run time. A completed copy, a rename and a
 * removal each call CountFileOperation.
 */
#include "framework/core/Win32Emulation.h"

#include "framework/core/FaultInjection.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using Vask::VaskCommon::UTF8StringToWString;
using Vask::VaskCommon::WStringToUTF8String;

// The state of one listing, owned by the caller from FindFirstFile* until FindClose.
struct __emulateFFF
{
    DIR* stream;
    std::string pattern;
    // Joined to entry names by plain concatenation, so it must end in a separator.
    std::string folder;
};

namespace Vask::Win32Emulation
{

namespace
{

// Null selects CLOCK_MONOTONIC in NowSeconds. It is constant-initialised, so it is ready when the
// initialiser of gGenesis calls NowSeconds at start-up.
std::atomic<double (*)()> gTickSource{nullptr};

double NowSeconds()
{
    if (double (*source)() = gTickSource.load())
        return source();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool IsValid(void* handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// lstat looks at the path itself, so a link whose target is gone still counts as existing.
bool Exists(const char* path)
{
    struct stat info;
    return lstat(path, &info) == 0;
}

// write may take only part of a block: if 5,000 of 8,192 bytes go out, data moves on and the loop
// writes the other 3,192. An interrupted call is retried.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t written = write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Flushes a file's data, or a folder's entries, to disk; false when it cannot be opened or synced.
// Nothing is read; a pipe in the file's place is not waited on.
bool SyncPath(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

void SetFileTime(FILETIME* time, long seconds)
{
    // Second 0 gives 0x019DB1DED53E8000, which splits into high 0x019DB1DE and low 0xD53E8000.
    uint64_t value = MAKE_FILETIME(seconds);
    time->dwLowDateTime = uint32_t(value);
    time->dwHighDateTime = uint32_t(value >> 32);
}

void StoreName(char* out, const std::string& name)
{
    size_t count = std::min(name.size(), size_t(MAX_FIND_NAME - 1));
    std::memcpy(out, name.data(), count);
    out[count] = 0;
}

void StoreName(wchar_t* out, const std::string& name)
{
    std::wstring wide = UTF8StringToWString(name);
    size_t count = std::min(wide.size(), size_t(MAX_FIND_NAME - 1));
    std::wmemcpy(out, wide.data(), count);
    out[count] = 0;
}

// Reads on to the next entry matching the pattern and fills the record from its own status:
// a symbolic link is reported as a link (reparse point), never as what it points to.
template <class Record> bool FindNext(void* handle, Record* data)
{
    if (!IsValid(handle) || data == nullptr)
        return false;
    auto* find = static_cast<__emulateFFF*>(handle);
    while (dirent* entry = readdir(find->stream))
    {
        // Without flags a wildcard also matches a leading dot, so "*" lists hidden names as well
        // as "." and "..".
        if (fnmatch(find->pattern.c_str(), entry->d_name, 0) != 0)
            continue;
        std::string path = find->folder + entry->d_name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;

        // Cleared only once an entry qualifies, so the caller's record keeps its contents when the
        // listing ends.
        std::memset(data, 0, sizeof(*data));
        SetFileTime(&data->ftCreationTime, long(info.st_ctime));
        SetFileTime(&data->ftLastAccessTime, long(info.st_atime));
        SetFileTime(&data->ftLastWriteTime, long(info.st_mtime));
        uint64_t size = uint64_t(info.st_size);
        data->nFileSizeHigh = uint32_t(size >> 32);
        data->nFileSizeLow = uint32_t(size);
        uint32_t attributes = 0;
        if (S_ISDIR(info.st_mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
            attributes |= FILE_ATTRIBUTE_DEVICE;
        if (S_ISLNK(info.st_mode))
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            attributes |= FILE_ATTRIBUTE_READONLY;
        if (entry->d_name[0] == '.')
            attributes |= FILE_ATTRIBUTE_HIDDEN;
        data->dwFileAttributes = attributes;
        StoreName(data->cFileName, entry->d_name);
        return true;
    }
    return false;
}

template <class Record> void* FindFirst(const std::string& pattern, Record* data)
{
    std::string folder = GetFileDir(pattern, true);
    std::string name = GetFileName(pattern);
    // To fnmatch "*.*" would demand a dot in the name; "*" matches names without one too.
    if (name.empty() || name == "*.*")
        name = "*";
    if (folder.empty())
        return INVALID_HANDLE_VALUE;
    DIR* stream = opendir(folder.c_str());
    if (stream == nullptr)
        return INVALID_HANDLE_VALUE;
    auto* find = new __emulateFFF{stream, name, folder};
    // With no match or a null record the state is freed here, as the caller gets no handle to
    // close.
    if (!FindNext(find, data))
    {
        closedir(stream);
        delete find;
        return INVALID_HANDLE_VALUE;
    }
    return find;
}

} // namespace

double gGenesis = NowSeconds();

uint32_t GetTickCount()
{
    double milliseconds = (NowSeconds() - gGenesis) * 1000.0;
    // The negated test also sends a NaN from the tick source to 0. After about 49.7 days the count
    // stays at its top value instead of wrapping.
    if (!(milliseconds > 0.0))
        return 0;
    if (milliseconds >= 4294967295.0)
        return 4294967295u;
    return uint32_t(milliseconds);
}

void SetTickSource(double (*source)())
{
    // The new clock is stored first, because gGenesis must be a reading of the same clock that
    // later ticks subtract it from.
    gTickSource = source;
    gGenesis = NowSeconds();
}

void SetGenesis()
{
    gGenesis = NowSeconds();
}

bool CopyFileA(const char* from, const char* to, bool failIfExists)
{
    if (failIfExists && Exists(to))
        return false;
    // Only a regular file within the player folders' bound is copied, and neither end is a link:
    // nothing outside the named files is read or written, and a pipe never blocks the copy.
    int source = OpenRegularFileForReading(from, kMaxPlayerFolderFileSize, false);
    if (source < 0)
        return false;
    struct stat info;
    // A target without write permission would refuse the open below, whose mode applies only to
    // files it creates. chmod follows links, so it is kept to regular files.
    if (lstat(to, &info) == 0 && S_ISREG(info.st_mode))
        chmod(to, S_IRWXU);
    int target = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRWXU);
    if (target < 0)
    {
        close(source);
        return false;
    }
    char block[8192];
    bool complete = true;
    size_t copied = 0;
    for (;;)
    {
        ssize_t count = read(source, block, sizeof(block));
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0)
            break;
        // A source growing past the bound while copied fails the copy too.
        if (count < 0 || size_t(count) > kMaxPlayerFolderFileSize - copied ||
            !WriteAll(target, block, size_t(count)))
        {
            complete = false;
            break;
        }
        // Never passes the bound, so the subtraction in the test above cannot wrap.
        copied += size_t(count);
    }
    close(source);
    // Some file systems report a failed write only at close, so its result counts too.
    if (close(target) != 0)
        complete = false;
    if (complete)
        CountFileOperation();
    return complete;
}

bool CopyFileW(const wchar_t* from, const wchar_t* to, bool failIfExists)
{
    return CopyFileA(WStringToUTF8String(from).c_str(), WStringToUTF8String(to).c_str(), failIfExists);
}

bool MoveFileExW(const wchar_t* from, const wchar_t* to, unsigned long flags)
{
    std::string source = WStringToUTF8String(from);
    std::string target = WStringToUTF8String(to);
    // rename replaces an existing target by itself, so this test is what enforces the flag.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && Exists(target.c_str()))
        return false;
    const bool writeThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
    // The data goes to disk before the name changes; otherwise a crash could leave the target name
    // on a file whose contents were never written.
    if (writeThrough && !SyncPath(source))
        return false;
    if (rename(source.c_str(), target.c_str()) != 0)
        return false;
    CountFileOperation();
    // The rename has already happened, so a failed folder sync does not change the answer. An
    // empty folder part means the current folder.
    if (writeThrough)
        SyncPath(GetFileDir(target, false).empty() ? std::string(".") : GetFileDir(target, false));
    return true;
}

bool DeleteFileA(const char* path)
{
    if (unlink(path) == 0)
    {
        CountFileOperation();
        return true;
    }
    return errno == ENOENT;
}

bool DeleteFileW(const wchar_t* path)
{
    return DeleteFileA(WStringToUTF8String(path).c_str());
}

bool SetFileAttributesA(const char*, unsigned long)
{
    return false;
}

bool SetFileAttributesW(const wchar_t*, unsigned long)
{
    return false;
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    const std::string narrowMode = WStringToUTF8String(mode);
    // Modes that can write, "r+" among them, go to plain fopen; only pure reading takes the
    // bounded path below.
    if (narrowMode.empty() || narrowMode[0] != 'r' || narrowMode.find('+') != std::string::npos)
        return std::fopen(WStringToUTF8String(path).c_str(), narrowMode.c_str());
    // Reading: a regular file within the player folders' bound, opened without waiting.
    const int fd = OpenRegularFileForReading(WStringToUTF8String(path));
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "rb");
    // fdopen takes over the descriptor only on success, so a failure must close it here.
    if (file == nullptr)
        close(fd);
    return file;
}

void* FindFirstFileA(const char* pattern, _WIN32_FIND_DATAA* data)
{
    return FindFirst(std::string(pattern), data);
}

bool FindNextFileA(void* handle, _WIN32_FIND_DATAA* data)
{
    return FindNext(handle, data);
}

void* FindFirstFileW(const wchar_t* pattern, _WIN32_FIND_DATAW* data)
{
    return FindFirst(WStringToUTF8String(pattern), data);
}

bool FindNextFileW(void* handle, _WIN32_FIND_DATAW* data)
{
    return FindNext(handle, data);
}

bool FindClose(void* handle)
{
    if (!IsValid(handle))
        return false;
    auto* find = static_cast<__emulateFFF*>(handle);
    closedir(find->stream);
    delete find;
    return true;
}

uint64_t MAKE_FILETIME(long seconds)
{
    return uint64_t(int64_t(seconds) * 10000000 + 116444736000000000LL);
}

unsigned long GetTempPathW(unsigned long size, wchar_t* buffer)
{
    const char* environment = std::getenv("TMPDIR");
    std::string folder = environment != nullptr && environment[0] != 0 ? environment : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    std::wstring wide = UTF8StringToWString(folder);
    unsigned long needed = wide.size() + 1;
    // For "/tmp/" needed is 6, terminator included: a size of 5 copies nothing and answers 6, a
    // size of 6 copies and also answers 6. A result above size therefore means that the buffer was
    // left alone.
    if (buffer == nullptr || size < needed)
        return needed;
    std::wmemcpy(buffer, wide.c_str(), needed);
    return needed;
}

bool GetTempFileName(const std::string& dir, const std::string& prefix, std::string* name)
{
    std::string folder = dir;
    for (auto& c : folder)
        if (c == '\\')
            c = '/';
    if (folder.empty())
    {
        char current[1024];
        if (getcwd(current, sizeof(current)) == nullptr)
            return false;
        folder = current;
    }
    if (folder.back() != '/')
        folder += '/';
    std::string pattern = folder + (prefix.empty() ? std::string("tmp") : prefix) + "XXXXXX";
    if (pattern.size() >= 1024)
        return false;
    char path[1024];
    std::memcpy(path, pattern.c_str(), pattern.size() + 1);
    // mkstemp writes the final name over the X's, hence the writable array, and creates the file
    // itself, so the name is already taken when it is handed back.
    int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    if (name != nullptr)
        *name = path;
    return true;
}

unsigned int GetTempFileNameW(const wchar_t* dir, const wchar_t* prefix, unsigned int, wchar_t* name)
{
    std::string path;
    if (!GetTempFileName(WStringToUTF8String(dir), WStringToUTF8String(prefix), &path))
        return 0;
    if (name != nullptr)
        StoreName(name, path);
    return 1;
}

} // namespace Vask::Win32Emulation

void OutputDebugStringA(const char* text)
{
    // Passed as an argument rather than as the format, so percent signs print unchanged.
    if (text != nullptr)
        std::printf("%s\n", text);
}
