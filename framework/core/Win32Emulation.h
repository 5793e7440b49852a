#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The desktop file, folder and tick calls that the content code is written against, over POSIX.
namespace Vask::Win32Emulation
{

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
// Set by the listing for symbolic links, which are never followed.
constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

constexpr unsigned long MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr unsigned long MOVEFILE_COPY_ALLOWED = 0x2;
constexpr unsigned long MOVEFILE_WRITE_THROUGH = 0x8;

constexpr int MAX_FIND_NAME = 1024;

struct FILETIME
{
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

// The find record; the narrow form holds the name's bytes, the wide form its characters.
template <class Char> struct FindData
{
    uint32_t dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    Char cFileName[MAX_FIND_NAME];
    Char cAlternateFileName[14];
};
using _WIN32_FIND_DATAA = FindData<char>;
using _WIN32_FIND_DATAW = FindData<wchar_t>;

inline void* const INVALID_HANDLE_VALUE = reinterpret_cast<void*>(~uintptr_t(0));

// Seconds on the monotonic clock at which the tick count is 0.
extern double gGenesis;

// Milliseconds since the time base, saturating at 0 and 4,294,967,295.
uint32_t GetTickCount();
void SetGenesis();
// The clock of the tick count, in seconds; null restores the monotonic clock. Restarts the
// count from 0 either way. For a host that runs on a clock of its own (fixed steps).
void SetTickSource(double (*source)());

// Copies a regular file in blocks of 8,192 bytes, every write checked; the target gets owner-only
// permissions. A source that is no regular file, is larger than kMaxPlayerFolderFileSize, or a
// link at either end, fails the copy. A copy that fails part way leaves the partly written target.
bool CopyFileA(const char* from, const char* to, bool failIfExists);
bool CopyFileW(const wchar_t* from, const wchar_t* to, bool failIfExists);
// Renames; an existing target is replaced only with MOVEFILE_REPLACE_EXISTING. With
// MOVEFILE_WRITE_THROUGH the source's data is on disk before the rename and the target's folder
// entry after it. No copy is ever tried.
bool MoveFileExW(const wchar_t* from, const wchar_t* to, unsigned long flags);
// True when the file was removed or did not exist.
bool DeleteFileA(const char* path);
bool DeleteFileW(const wchar_t* path);
// No effect; always false.
bool SetFileAttributesA(const char* path, unsigned long attributes);
bool SetFileAttributesW(const wchar_t* path, unsigned long attributes);
// fopen; a file opened for reading only ("r", "rb") is a regular file within the player folders'
// bound, opened through OpenRegularFileForReading (close-on-exec either way).
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);

// Wildcard listing ("dir/*.txt"). Entries are reported as they are, links not followed.
// The handle is INVALID_HANDLE_VALUE when the folder cannot be opened or nothing matches.
void* FindFirstFileA(const char* pattern, _WIN32_FIND_DATAA* data);
bool FindNextFileA(void* handle, _WIN32_FIND_DATAA* data);
void* FindFirstFileW(const wchar_t* pattern, _WIN32_FIND_DATAW* data);
bool FindNextFileW(void* handle, _WIN32_FIND_DATAW* data);
bool FindClose(void* handle);

// POSIX seconds to 100-nanosecond steps since 1 January 1601.
uint64_t MAKE_FILETIME(long seconds);

// Copies the temporary folder (ending in "/") with its terminator and answers the count copied.
// When the buffer is too small nothing is copied and the size needed is answered.
unsigned long GetTempPathW(unsigned long size, wchar_t* buffer);
// Creates a new empty file dir/<prefix>XXXXXX (prefix "tmp" when empty; the current folder when
// dir is empty) and keeps it on disk.
bool GetTempFileName(const std::string& dir, const std::string& prefix, std::string* name);
// 1 on success, 0 on failure; name must hold MAX_FIND_NAME characters; unique is ignored.
unsigned int GetTempFileNameW(const wchar_t* dir, const wchar_t* prefix, unsigned int unique, wchar_t* name);

} // namespace Vask::Win32Emulation

// Prints the text and a line feed to standard output; nothing for a null pointer.
void OutputDebugStringA(const char* text);
