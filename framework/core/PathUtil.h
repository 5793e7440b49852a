#pragma once

#include "framework/core/CharToCharFunc.h"

#include <string>

namespace Vask
{

// Path helpers over "/"-separated narrow paths. The templates take the string type and a
// character policy (CharToCharFunc for narrow paths).

// The part after the last separator; with noExtension also without the text from the last ".".
template <typename String, typename Func> String GetFileName_(const String& path, bool noExtension)
{
    typedef long long Pos;
    size_t found = path.rfind(Func::Char('/'));
    Pos slash = found == String::npos ? -1 : Pos(found);
    if (noExtension)
    {
        size_t dotFound = path.rfind(Func::Char('.'));
        Pos dot = dotFound == String::npos ? -1 : Pos(dotFound);
        if (dot > slash)
            return path.substr(size_t(slash + 1), size_t(dot - slash - 1));
    }
    return path.substr(size_t(slash + 1));
}

// The part before the last separator (with it when withSlash); empty when there is none.
template <typename String, typename Func> String GetFileDir_(const String& path, bool withSlash)
{
    size_t slash = path.rfind(Func::Char('/'));
    if (slash == String::npos)
        return String();
    return path.substr(0, withSlash ? slash + 1 : slash);
}

// Resolves the leading "..", "." and empty segments of relPath against dir. A relative path
// with a drive ("C:...") is returned unchanged; the first ordinary segment ends the resolution.
template <typename String, typename Func> String GetPathFrom_(const String& relPath, const String& dir)
{
    const auto slashChar = Func::Char('/');
    if (relPath.size() > 1 && relPath[1] == Func::Char(':'))
        return relPath;
    String drive;
    String folder = dir;
    String rest = relPath;
    if (folder.size() > 1 && folder[1] == Func::Char(':'))
    {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    if (!folder.empty() && folder.back() != slashChar)
        folder += slashChar;
    while (!folder.empty())
    {
        size_t slash = rest.find(slashChar);
        if (slash == String::npos)
            break;
        String segment = rest.substr(0, slash);
        rest.erase(0, slash + 1);
        if (segment == Func::Str(".."))
        {
            size_t end = folder.size() - 1;
            size_t start = end;
            while (start > 0 && folder[start - 1] != slashChar)
                --start;
            if (folder.compare(start, end - start, Func::Str("..")) == 0)
                folder += Func::Str("../");
            else
                folder.erase(start);
            continue;
        }
        if (segment == Func::Str("."))
            continue;
        if (segment.empty())
        {
            folder = String(1, slashChar);
            break;
        }
        folder += segment;
        folder += slashChar;
        break;
    }
    return drive + folder + rest;
}

std::string GetFileName(const std::string& path, bool noExtension = false);
// The path's last "." starts an extension when it lies after the earlier of the last "/" and the
// last backslash (any "." when the path has neither): the rule of resource and sound paths.
bool HasPathExtension(const std::string& path);
std::string GetFileDir(const std::string& path, bool withSlash = false);
// Drops one final "/".
std::string RemoveTrailingSlash(const std::string& path);
// Appends "/" unless the path ends in one; the empty path stays empty.
std::string AddTrailingSlash(const std::string& path);
std::string GetPathFrom(const std::string& relPath, const std::string& dir);

// Creates every folder along the path (mode 01755), ignoring failures.
void MkDir(const std::string& path);
// True when the file is gone afterwards (a missing file counts as deleted).
bool DeleteFile(const char* path);
// Whole seconds first, then the remaining milliseconds; answers the last sleep's result.
int Sleep(unsigned int milliseconds);

} // namespace Vask
