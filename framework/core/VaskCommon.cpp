/*
 * Converts text between wide and narrow forms, formats wide strings and joins paths. The path
 * functions for both string types share one template, which splits off a drive or network prefix,
 * resolves the leading segments of the relative path against the folder, and puts the three parts
 * together again. It works on the text alone and does not consult the file system.
 */
#include "framework/core/VaskCommon.h"

#include "framework/core/VaskString.h"
#include "platform/Unicode.h"

#include <cwchar>
#include <cwctype>
#include <memory>

namespace Vask::VaskCommon
{

namespace
{

// Only "/" separates on this platform; a backslash is an ordinary byte of a name.
template <class S> bool IsSeparator(typename S::value_type c)
{
    return c == '/';
}

template <class S> bool IsDots(const S& text, size_t count)
{
    if (text.size() != count)
        return false;
    for (auto c : text)
        if (c != '.')
            return false;
    return true;
}

template <class S> S GetPathFromT(const S& relPath, const S& dir)
{
    using C = typename S::value_type;
    const C sep = '/';

    // A path with its own drive or network prefix does not depend on dir. A single leading
    // separator goes on to the loop, which restarts at the root of dir's drive.
    if (relPath.size() > 1 && (relPath[1] == ':' || (relPath[0] == sep && relPath[1] == sep)))
        return relPath;

    S drive;
    S work = dir;
    S rest = relPath;
    if (work.size() > 1 && work[1] == ':')
    {
        drive = work.substr(0, 2);
        work.erase(0, 2);
    }
    else if (work.size() > 1 && work[0] == sep && work[1] == sep)
    {
        // The prefix ends at the separator after the share: "//server/share/x" splits into
        // "//server/share" and "/x".
        size_t server = work.find(sep, 2);
        if (server != S::npos)
        {
            size_t share = work.find(sep, server + 1);
            if (share != S::npos)
            {
                drive = work.substr(0, share);
                work.erase(0, share);
            }
        }
    }
    // From here on a non-empty work ends in a separator, which the search for its last segment
    // relies on.
    if (!work.empty() && !IsSeparator<S>(work.back()))
        work += sep;

    // Each pass consumes one segment of rest. When work runs empty the remaining segments stay as
    // they are: "../../c" against "a" gives "../c".
    while (!work.empty())
    {
        size_t end = rest.find(sep);
        if (end == S::npos)
            break;
        S segment = rest.substr(0, end);
        rest.erase(0, end + 1);
        if (IsDots(segment, 2))
        {
            // Finds where the last segment of work starts. With "a/b/" and "../c.txt", start is 2,
            // the erase leaves "a/", and the result is "a/c.txt".
            size_t start = work.size() - 1;
            while (start > 0 && !IsSeparator<S>(work[start - 1]))
                --start;
            // A ".." cannot cancel another "..", so it is appended: "../" becomes "../../".
            if (IsDots(work.substr(start, work.size() - 1 - start), 2))
            {
                work += segment;
                work += sep;
            }
            else
                work.erase(start);
            continue;
        }
        if (IsDots(segment, 1))
            continue;
        // An empty segment means a leading separator, so work drops back to the root while drive
        // stays: "/x" against "c:/a" gives "c:/x".
        if (segment.empty())
        {
            work = S(1, sep);
            break;
        }
        // The first ordinary segment ends the resolving; a later ".." stays in the text.
        work += segment;
        work += sep;
        break;
    }

    return drive + work + rest;
}

} // namespace

std::string WStringToUTF8String(const std::wstring& text)
{
    return Unicode::WideToUtf8(text);
}

std::wstring UTF8StringToWString(const std::string& text)
{
    return Unicode::Utf8ToWide(text);
}

std::wstring StringToWString(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    // Without the unsigned cast, bytes above 127 could turn into negative values.
    for (char c : text)
        result += wchar_t(static_cast<unsigned char>(c));
    return result;
}

std::string WStringToString(const std::wstring& text, bool* lossless)
{
    if (lossless != nullptr)
        *lossless = true;
    std::string result;
    result.reserve(text.size());
    for (wchar_t c : text)
    {
        if (lossless != nullptr && uint32_t(c) >= 256)
            *lossless = false;
        result += char(uint32_t(c) & 0xFF);
    }
    return result;
}

std::wstring StringToUpper(const std::wstring& text)
{
    // The qualifier is needed: an unqualified call would find this function again and recurse
    // without end.
    return Vask::StringToUpper(text);
}

std::wstring vformat(const wchar_t* fmt, va_list args)
{
    {
        wchar_t buffer[160];
        va_list copy;
        va_copy(copy, args);
        int written = std::vswprintf(buffer, 160, fmt, copy);
        va_end(copy);
        // A negative result can mean a short buffer or an encoding error, so the loop below tries
        // larger blocks either way and gives up after the last.
        if (written >= 0)
            return std::wstring(buffer, size_t(written));
    }
    for (size_t capacity = 320; capacity <= 1310720; capacity *= 2)
    {
        std::unique_ptr<wchar_t[]> block(new wchar_t[capacity + 1]);
        va_list copy;
        // Each attempt uses up its argument list, so it works on a fresh copy.
        va_copy(copy, args);
        int written = std::vswprintf(block.get(), capacity, fmt, copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(block.get(), size_t(written));
    }
    return std::wstring();
}

std::wstring StrFormat(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring result = vformat(fmt, args);
    va_end(args);
    return result;
}

std::string GetPathFrom(const std::string& relPath, const std::string& dir)
{
    return GetPathFromT(relPath, dir);
}

std::wstring GetPathFrom(const std::wstring& relPath, const std::wstring& dir)
{
    return GetPathFromT(relPath, dir);
}

std::wstring GetFileDir(const std::wstring& path)
{
    size_t last = path.rfind(L'/');
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last);
}

} // namespace Vask::VaskCommon
