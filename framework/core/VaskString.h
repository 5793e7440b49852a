#pragma once

#include <string>

namespace Vask
{

// The framework's string type: wide text of 32-bit characters.
typedef std::wstring VaskString;

// printf-style formatting. Wide formats take wide text with "%S" and narrow text with "%s".
// Results are never cut: a result that does not fit the per-thread buffer is formatted again
// into a larger one.
std::wstring StrFormat(const wchar_t* fmt, ...);
std::string StrFormat(const char* fmt, ...);
// Formats into this thread's format buffer and returns it; valid until this thread's next
// wide formatting call.
wchar_t* StrFormat_(const wchar_t* fmt, ...);

// Thousands separation of non-negative numbers; a negative number gives the empty text.
void SetCommaSeparator(wchar_t separator);
// Points into this thread's separation buffer; valid until its next call on this thread.
wchar_t* CommaSeperate_(int value);
std::wstring CommaSeparate(int value);

// Case-insensitive prefix test over at most maxLength positions (0 or less answers true).
bool StrPrefixNoCase(const char* str, const char* prefix, int maxLength = 10000000);
// Case-insensitive comparisons answering -1, 0 or 1; narrow bytes compare as signed values.
int strcasecmp(const char* a, const char* b);
int wcsicmp(const wchar_t* a, const wchar_t* b);

std::string StringToUpper(const std::string& text);
std::wstring StringToUpper(const std::wstring& text);
std::wstring Upper(const std::wstring& text);
std::wstring Trim(const std::wstring& text);
// Replaces the character entities lt, amp, gt, quot, apos, nbsp (a space) and cr (a line feed);
// any other entity collapses to "&".
std::wstring XMLDecodeString(const std::wstring& text);

// Strict whole-string parses; on failure the result is 0 and the answer false.
// Integers: optional leading "-", decimal digits, or hexadecimal after an "x" at index 1 while
// the value read is still 0 ("0x1F", "-x10"). Overflow wraps.
bool StringToInt(const std::string& text, int* result);
bool StringToInt(const std::wstring& text, int* result);
// Decimals: optional leading "-", digits, optionally "." and digits; no exponent, sign or blanks.
bool StringToDouble(const std::string& text, double* result);
bool StringToDouble(const std::wstring& text, double* result);
double _wtof(const wchar_t* text);
// wcstok with a per-thread position.
wchar_t* _wcstok(wchar_t* text, const wchar_t* delimiters);

// Narrow text is decoded as UTF-8 when it is valid UTF-8, else byte per character (Latin-1),
// so the conversion cannot fail and ASCII is unchanged. Narrow to wide and back gives the same
// bytes only for valid UTF-8: Latin-1 bytes come back UTF-8 encoded.
std::wstring StringToWString(const std::string& text);
// Wide text encoded as UTF-8; the empty string when a character is no Unicode scalar value
// (a surrogate, negative or above U+10FFFF).
std::string WStringToString(const std::wstring& text);
VaskString StringToVaskString(const std::string& text);
VaskString WStringToVaskString(const std::wstring& text);
std::string VaskStringToString(const VaskString& text);
std::string ToString(const std::wstring& text);
VaskString ToVaskString(const std::wstring& text);

// Decodes one UTF-8 character at *text with length bytes left (platform/Unicode.h rules).
// Answers the bytes consumed and advances *text, or 0 (nothing touched) for a sequence that is
// no character, and for U+FFFE and U+FFFF.
int GetUTF8Char(const char** text, int length, wchar_t* out);
// Appends the UTF-8 form of c; a surrogate or a value from 0x110000 up adds nothing and answers
// false.
bool AppendUTF8Char(std::string& out, unsigned int c);

} // namespace Vask
