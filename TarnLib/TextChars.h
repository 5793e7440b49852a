#pragma once

#include <string>

// Character tests shared by the text reader and the parsers.
namespace Vask::TextChars
{

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

// Removes blanks, tabs, carriage returns and line feeds from both ends.
inline void TrimLineSpace(std::wstring& s)
{
    auto isTrim = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    size_t end = s.size();
    while (end > 0 && isTrim(s[end - 1]))
        --end;
    size_t begin = 0;
    while (begin < end && isTrim(s[begin]))
        ++begin;
    s = s.substr(begin, end - begin);
}

} // namespace Vask::TextChars
