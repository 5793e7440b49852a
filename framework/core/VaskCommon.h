#pragma once

#include <cstdarg>
#include <string>

namespace Vask::VaskCommon
{

// Text. Wide strings hold 32-bit characters; narrow ones UTF-8 or bytes.
// Both UTF-8 conversions put U+FFFD in place of each bad sequence or non-scalar character.
std::string WStringToUTF8String(const std::wstring& text);
std::wstring UTF8StringToWString(const std::string& text);
// Each byte becomes the character of the same value.
std::wstring StringToWString(const std::string& text);
// Each character becomes its low byte; *lossless turns false at the first character above 255.
std::string WStringToString(const std::wstring& text, bool* lossless);
std::wstring StringToUpper(const std::wstring& text);
// Formats without a length limit below 1,310,720 characters; the empty string on failure.
std::wstring vformat(const wchar_t* fmt, va_list args);
std::wstring StrFormat(const wchar_t* fmt, ...);

// Paths. Only "/" separates (a backslash is a byte of a name, as the file system has it); drive
// ("c:") and network ("//server/share") prefixes are kept. Only leading "..", "." and empty
// segments of relPath are resolved.
std::string GetPathFrom(const std::string& relPath, const std::string& dir);
std::wstring GetPathFrom(const std::wstring& relPath, const std::wstring& dir);
// The text before the last "/"; empty when there is none.
std::wstring GetFileDir(const std::wstring& path);

// Folders.
// Deletes everything inside the folder, keeping the folder itself. Symbolic links are removed,
// never followed. Refuses the root and paths shorter than two characters.
bool ClearDir(const std::string& folder);
// True when the listing of the path finds an entry (wildcards in the name act as wildcards).
bool FileExists(const std::wstring& path);
// Creates the whole folder chain ("/" separating) with owner-only permissions; always answers
// true.
bool MkDir(const std::string& path);
bool MkDir(const std::wstring& path);
// Copies a folder tree depth first through CopyFileA; refuses (false) devices, symbolic links and
// other special files, and a source or target folder that is a link. Stops at the first failure,
// keeping what was copied.
bool CopyDirectory(const std::string& from, const std::string& to);
bool CopyDirectory(const std::wstring& from, const std::wstring& to);

} // namespace Vask::VaskCommon

// Suspends the calling thread for the given milliseconds; answers the sleep's result.
int Sleep(unsigned long milliseconds);
