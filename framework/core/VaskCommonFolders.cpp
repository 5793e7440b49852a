/*
 * Lists, copies, empties and creates folders with Win32-style find and file calls and a few POSIX
 * ones. Both CopyDirectory overloads run the CopyTree template, and small overloads pick the
 * narrow or wide call for its string type. CopyTree stops at the first failure, whereas ClearDir
 * remembers it and carries on with the next entry. Both recurse with one open find handle per
 * level, so every exit after a successful find has to close that handle.
 */
#include "framework/core/FaultInjection.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using namespace Vask::Win32Emulation;

namespace Vask::VaskCommon
{

namespace
{

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool IsDotEntry(const wchar_t* name)
{
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

bool IsRoot(const std::string& folder)
{
    char resolved[PATH_MAX];
    // realpath resolves links and "..", so other spellings of the root are recognised too. A path
    // that cannot be resolved counts as not the root.
    return realpath(folder.c_str(), resolved) != nullptr && std::strcmp(resolved, "/") == 0;
}

template <class S> S StarPattern();
template <> std::string StarPattern<std::string>()
{
    return "*.*";
}
template <> std::wstring StarPattern<std::wstring>()
{
    return L"*.*";
}

void* FindFirst(const std::string& pattern, _WIN32_FIND_DATAA* data)
{
    return FindFirstFileA(pattern.c_str(), data);
}
void* FindFirst(const std::wstring& pattern, _WIN32_FIND_DATAW* data)
{
    return FindFirstFileW(pattern.c_str(), data);
}
bool FindNext(void* handle, _WIN32_FIND_DATAA* data)
{
    return FindNextFileA(handle, data);
}
bool FindNext(void* handle, _WIN32_FIND_DATAW* data)
{
    return FindNextFileW(handle, data);
}
// The path names a folder itself, not a link to one.
bool IsFolderItself(const std::string& path)
{
    struct stat info;
    // lstat describes a link itself where stat would describe its target, so a link to a folder
    // fails the S_ISDIR test.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
bool IsFolderItself(const std::wstring& path)
{
    return IsFolderItself(WStringToUTF8String(path));
}

bool CopyOneFile(const std::string& from, const std::string& to)
{
    return CopyFileA(from.c_str(), to.c_str(), false);
}
bool CopyOneFile(const std::wstring& from, const std::wstring& to)
{
    return CopyFileW(from.c_str(), to.c_str(), false);
}

// Depth-first copy. Devices, symbolic links and other special files stop the copy with false,
// and so does a source or target folder that is a link, so nothing outside the two trees is
// ever read or written.
template <class S, class Record> bool CopyTree(const S& from, const S& to)
{
    // The recursion passes through here as well, so each subfolder is checked again just before it
    // is listed.
    if (!IsFolderItself(from))
        return false;
    Record data;
    std::memset(&data, 0, sizeof(data));
    void* handle = FindFirst(GetPathFrom(StarPattern<S>(), from), &data);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    MkDir(to);
    // MkDir answers true whatever happened, so this check is what finds out whether the target
    // exists and is a real folder.
    if (!IsFolderItself(to))
    {
        FindClose(handle);
        return false;
    }
    do
    {
        // "." and ".." must be skipped, or the recursion would re-enter the same folder or climb
        // to its parent. The continue jumps to the loop condition, so the listing still advances.
        if (IsDotEntry(data.cFileName))
            continue;
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        {
            FindClose(handle);
            return false;
        }
        S name(data.cFileName);
        S source = GetPathFrom(name, from);
        S target = GetPathFrom(name, to);
        // The record type is passed on explicitly because the function arguments do not let the
        // compiler deduce it.
        bool copied = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                          ? CopyTree<S, Record>(source, target)
                          : CopyOneFile(source, target);
        if (!copied)
        {
            FindClose(handle);
            return false;
        }
    } while (FindNext(handle, &data));
    FindClose(handle);
    return true;
}

} // namespace

bool ClearDir(const std::string& folder)
{
    // The recursion calls this too, but its paths hold at least a folder character, a separator
    // and a name, so the length test matters only for the caller's own path.
    if (folder.size() < 2 || IsRoot(folder))
        return false;
    std::string dir = folder;
    // Pattern and entry paths are made by plain appending, so the separator has to be there.
    if (dir.back() != '/')
        dir += '/';
    _WIN32_FIND_DATAA data;
    void* handle = FindFirstFileA((dir + "*").c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool result = true;
    do
    {
        std::string path = dir + data.cFileName;
        bool removed;
        // The listing reports links as links, so a link to a folder is unlinked, not entered.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        {
            if (IsDotEntry(data.cFileName))
                continue;
            // rmdir removes only empty folders, so the contents go first; if anything inside
            // remains, the folder stays and the failure travels up through result.
            removed = ClearDir(path) && rmdir(path.c_str()) == 0;
            if (removed)
                CountFileOperation();
        }
        else
        {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
            removed = DeleteFileA(path.c_str());
        }
        // One entry that cannot be removed does not end the loop: the rest is still deleted and
        // the final answer is false.
        if (!removed)
            result = false;
    } while (FindNextFileA(handle, &data));
    FindClose(handle);
    return result;
}

bool FileExists(const std::wstring& path)
{
    _WIN32_FIND_DATAW data;
    void* handle = FindFirstFileW(path.c_str(), &data);
    // Only a successful find yields a handle that needs closing.
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FindClose(handle);
    return true;
}

bool MkDir(const std::string& path)
{
    // Creates each parent before its child: "a/b/c" makes "a", then "a/b", and the last call makes
    // "a/b/c". Results are ignored because a folder that already exists also makes mkdir fail. For
    // an absolute path the first call gets an empty name and fails harmlessly.
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '/')
            mkdir(path.substr(0, i).c_str(), S_IRWXU);
    mkdir(path.c_str(), S_IRWXU);
    return true;
}

bool MkDir(const std::wstring& path)
{
    return MkDir(WStringToUTF8String(path));
}

bool CopyDirectory(const std::string& from, const std::string& to)
{
    return CopyTree<std::string, _WIN32_FIND_DATAA>(from, to);
}

bool CopyDirectory(const std::wstring& from, const std::wstring& to)
{
    return CopyTree<std::wstring, _WIN32_FIND_DATAW>(from, to);
}

} // namespace Vask::VaskCommon

int Sleep(unsigned long milliseconds)
{
    // usleep counts microseconds, so 5 milliseconds become 5000.
    return usleep(useconds_t(milliseconds * 1000));
}
