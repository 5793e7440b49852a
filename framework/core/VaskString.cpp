/*
 * Formats, parses, compares, trims and converts narrow and wide strings. Wide formatting goes
 * through one growing buffer per thread: StrFormat copies the result out, while StrFormat_ returns
 * a pointer into the buffer. Number parsing is shared by both string types through templates. The
 * comma character is the one setting shared between threads; the buffers and the tokeniser
 * position belong to each thread.
 */
#include "framework/core/VaskString.h"

#include "platform/Unicode.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <vector>

namespace Vask
{

namespace
{

const size_t kWideFormatChars = 2048;
const size_t kNarrowFormatBytes = 8192;

// Atomic because one thread may set it while others format numbers.
std::atomic<wchar_t> gCommaChar{L','};

// Makes this thread format with UTF-8 character conversion ("%s" in wide formats, "%ls" in
// narrow ones) for its lifetime, whatever the process locale; every other category stays the
// process's. Without a UTF-8 locale on the system it changes nothing.
class Utf8FormatScope
{
  public:
    // uselocale switches the calling thread only and returns the locale it had, which the
    // destructor puts back. Zero in mPrevious means nothing was switched. The object must
    // therefore be destroyed on the thread that created it.
    Utf8FormatScope() : mPrevious(Utf8Locale() != (locale_t)0 ? uselocale(Utf8Locale()) : (locale_t)0) {}
    ~Utf8FormatScope()
    {
        if (mPrevious != (locale_t)0)
            uselocale(mPrevious);
    }
    Utf8FormatScope(const Utf8FormatScope&) = delete;
    Utf8FormatScope& operator=(const Utf8FormatScope&) = delete;

  private:
    static locale_t Utf8Locale()
    {
        // Built once on first use and shared by all threads. It is not freed, since a scope on
        // some thread may still have it installed.
        static const locale_t locale = []
        {
            locale_t base = duplocale(LC_GLOBAL_LOCALE);
            if (base == (locale_t)0)
                return (locale_t)0;
            // On success newlocale takes over base, so base is freed only on failure.
            locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
            if (utf8 == (locale_t)0)
                freelocale(base);
            return utf8;
        }();
        return locale;
    }

    locale_t mPrevious;
};

// This thread's wide format buffer; grows when a result does not fit.
std::vector<wchar_t>& WideFormatBuffer()
{
    // Per-thread storage lets callers format without a lock. A pointer into it lasts until the
    // same thread's next wide format, which overwrites the text and may move the storage.
    thread_local std::vector<wchar_t> buffer(kWideFormatChars);
    return buffer;
}

// Formats into this thread's buffer and returns its length. A result that does not fit is
// formatted again through a growing memory stream; when the formatter reports an encoding
// error, what the bounded formatter wrote is kept.
size_t FormatWide(const wchar_t* fmt, va_list args)
{
    std::vector<wchar_t>& buffer = WideFormatBuffer();
    Utf8FormatScope utf8;
    va_list copy;
    // The first pass consumes its list, and args must stay intact for the second.
    va_copy(copy, args);
    int written = vswprintf(buffer.data(), buffer.size(), fmt, copy);
    va_end(copy);
    if (written >= 0)
        return size_t(written);
    // After a failure the text may lack its terminator; this one keeps wcslen inside the buffer.
    buffer.back() = 0;
    size_t partial = wcslen(buffer.data());

    wchar_t* text = nullptr;
    size_t length = 0;
    // vswprintf does not report the length it needs, so the second pass writes to a stream that
    // allocates its own memory.
    FILE* stream = open_wmemstream(&text, &length);
    if (stream == nullptr)
        return partial;
    va_copy(copy, args);
    int full = vfwprintf(stream, fmt, copy);
    va_end(copy);
    // text and length are final only after the stream is flushed or closed, so this has to come
    // before they are read.
    fclose(stream);
    // The terminator needs a place too: with 2048 elements, a text of 2048 characters enlarges the
    // buffer to 2049.
    if (full >= 0 && length >= buffer.size())
        buffer.resize(length + 1);
    if (full >= 0)
    {
        wmemcpy(buffer.data(), text, length);
        buffer[length] = 0;
        partial = length;
    }
    // The stream's block belongs to the caller, even when the formatting failed.
    free(text);
    return partial;
}

// False for the empty text; otherwise the start after an optional leading "-".
template <typename Char> bool BeginNumber(const std::basic_string<Char>& text, size_t* start, bool* negative)
{
    *negative = !text.empty() && text[0] == Char('-');
    *start = *negative ? 1 : 0;
    return !text.empty();
}

template <typename Char> bool ParseInt(const std::basic_string<Char>& text, int* result)
{
    *result = 0;
    size_t i;
    bool negative;
    // The result is already 0 here, so each failing return leaves 0 behind.
    if (!BeginNumber(text, &i, &negative))
        return false;
    unsigned int base = 10;
    unsigned int value = 0;
    for (; i < text.size(); ++i)
    {
        Char c = text[i];
        unsigned int digit;
        // Letters count as digits only after the base has changed to 16, so "1F" without a prefix
        // is refused.
        if (c >= Char('0') && c <= Char('9'))
            digit = unsigned(c - Char('0'));
        else if (base == 16 && c >= Char('A') && c <= Char('F'))
            digit = unsigned(c - Char('A')) + 10;
        else if (base == 16 && c >= Char('a') && c <= Char('f'))
            digit = unsigned(c - Char('a')) + 10;
        else if ((c == Char('x') || c == Char('X')) && i == 1 && value == 0 && base == 10)
        {
            base = 16;
            continue;
        }
        else
            return false;
        // Too many digits are not an error. Unsigned arithmetic wraps modulo 2^32, so "4294967297"
        // yields 1.
        value = value * base + digit;
    }
    *result = int(negative ? 0u - value : value);
    return true;
}

template <typename Char> bool ParseDouble(const std::basic_string<Char>& text, double* result)
{
    *result = 0;
    size_t i;
    bool negative;
    if (!BeginNumber(text, &i, &negative))
        return false;
    // Accepts digits and one point, with no exponent, and does not depend on the locale. For
    // "-2.5" value becomes 2, the 5 adds 5 * 0.1, and the sign is applied at the end.
    double value = 0;
    bool fraction = false;
    double weight = 0.1;
    for (; i < text.size(); ++i)
    {
        Char c = text[i];
        if (c >= Char('0') && c <= Char('9'))
        {
            int digit = int(c - Char('0'));
            if (fraction)
            {
                value += digit * weight;
                weight /= 10;
            }
            else
                value = value * 10 + digit;
        }
        else if (c == Char('.') && !fraction)
            fraction = true;
        else
        {
            *result = 0;
            return false;
        }
    }
    *result = negative ? -value : value;
    return true;
}

char LowerByte(char c)
{
    // tolower is defined only for unsigned char values and EOF, so a negative char must be cast
    // first.
    return static_cast<char>(tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::wstring StrFormat(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    size_t length = FormatWide(fmt, args);
    va_end(args);
    // Copies by length, so a null character produced by the format does not cut the text short.
    return std::wstring(WideFormatBuffer().data(), length);
}

wchar_t* StrFormat_(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatWide(fmt, args);
    va_end(args);
    // The address is fetched after formatting because the buffer may have moved while growing. The
    // caller must not free it.
    return WideFormatBuffer().data();
}

std::string StrFormat(const char* fmt, ...)
{
    thread_local char buffer[kNarrowFormatBytes];
    Utf8FormatScope utf8;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // args itself is kept for the second pass, which runs when the text does not fit.
    va_copy(copy, args);
    int written = vsnprintf(buffer, sizeof(buffer), fmt, copy);
    va_end(copy);
    std::string result;
    if (written < 0)
    {
        buffer[sizeof(buffer) - 1] = 0;
        result = buffer;
    }
    else if (size_t(written) < sizeof(buffer))
        result.assign(buffer, size_t(written));
    else
    {
        // The extra byte holds the terminator that vsnprintf writes; the second resize removes it
        // again.
        result.resize(size_t(written) + 1);
        vsnprintf(result.data(), result.size(), fmt, args);
        result.resize(size_t(written));
    }
    va_end(args);
    return result;
}

void SetCommaSeparator(wchar_t separator)
{
    // Relaxed order is enough because no other data is published along with the character.
    gCommaChar.store(separator, std::memory_order_relaxed);
}

wchar_t* CommaSeperate_(int value)
{
    // The largest int has 10 digits and 3 separators, which with the terminator takes 14 of the 20
    // places. The returned pointer lasts until this thread's next call.
    thread_local wchar_t buf[20];
    if (value < 0)
    {
        buf[0] = 0;
        return buf;
    }
    wchar_t comma = gCommaChar.load(std::memory_order_relaxed);
    int pos = 19;
    buf[pos] = 0;
    int digits = 0;
    // Fills the buffer from the right. 1234567 writes 7, 6, 5, a separator, 4, 3, 2, a separator
    // and 1, giving "1,234,567". Testing at the end of the loop makes 0 come out as "0".
    do
    {
        if (digits == 3 || digits == 6 || digits == 9)
            buf[--pos] = comma;
        buf[--pos] = wchar_t(L'0' + value % 10);
        value /= 10;
        ++digits;
    } while (value > 0);
    return buf + pos;
}

std::wstring CommaSeparate(int value)
{
    return CommaSeperate_(value);
}

bool StrPrefixNoCase(const char* str, const char* prefix, int maxLength)
{
    if (maxLength <= 0)
        return true;
    int i = 0;
    char b = 0;
    for (; i < maxLength; ++i)
    {
        char a = LowerByte(str[i]);
        b = LowerByte(prefix[i]);
        // Stops at the end of either text, so neither is read past its terminator.
        if (a == 0 || b == 0)
            break;
        if (a != b)
            return false;
    }
    // True when the prefix ran out or maxLength characters matched. "abc" with prefix "ab"
    // succeeds; "ab" with prefix "abc" stops with b at 'c' and fails.
    return b == 0 || i == maxLength;
}

int strcasecmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // The signed comparison puts bytes above 127 before ASCII ones. StringLessNoCase orders
        // its keys by this result, so a change here reorders those maps and sets.
        signed char ca = static_cast<signed char>(LowerByte(*a));
        signed char cb = static_cast<signed char>(LowerByte(*b));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        // Both characters are equal at this point, so testing one finds the end of both.
        if (ca == 0)
            return 0;
    }
}

int wcsicmp(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b)
    {
        wint_t ca = towlower(wint_t(*a));
        wint_t cb = towlower(wint_t(*b));
        if (wchar_t(ca) < wchar_t(cb))
            return -1;
        if (wchar_t(ca) > wchar_t(cb))
            return 1;
        if (ca == 0)
            return 0;
    }
}

std::string StringToUpper(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return result;
}

std::wstring StringToUpper(const std::wstring& text)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        c = wchar_t(towupper(wint_t(c)));
    return result;
}

std::wstring Upper(const std::wstring& text)
{
    return StringToUpper(text);
}

std::wstring Trim(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && iswspace(wint_t(text[first])))
        ++first;
    size_t last = text.size();
    // The bound on first stops the scan on an all-blank text, which then yields an empty result.
    while (last > first && iswspace(wint_t(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

std::wstring XMLDecodeString(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        wchar_t c = text[i];
        size_t end;
        // end is assigned only when c is an ampersand. With no semicolon after it, the ampersand
        // is copied like any other character.
        if (c != L'&' || (end = text.find(L';', i)) == std::wstring::npos)
        {
            result.push_back(c);
            ++i;
            continue;
        }
        std::wstring name = text.substr(i + 1, end - i - 1);
        // Moves past the semicolon, so the decoded character is not examined again: "&amp;lt;"
        // gives "&lt;".
        i = end + 1;
        if (name == L"lt")
            result.push_back(L'<');
        else if (name == L"gt")
            result.push_back(L'>');
        else if (name == L"quot")
            result.push_back(L'"');
        else if (name == L"apos")
            result.push_back(L'\'');
        else if (name == L"nbsp")
            result.push_back(L' ');
        else if (name == L"cr")
            result.push_back(L'\n');
        else
            result.push_back(L'&');
    }
    return result;
}

bool StringToInt(const std::string& text, int* result)
{
    return ParseInt(text, result);
}
bool StringToInt(const std::wstring& text, int* result)
{
    return ParseInt(text, result);
}
bool StringToDouble(const std::string& text, double* result)
{
    return ParseDouble(text, result);
}
bool StringToDouble(const std::wstring& text, double* result)
{
    return ParseDouble(text, result);
}

double _wtof(const wchar_t* text)
{
    // Unlike StringToDouble, this reads as far as the number goes, so "12abc" gives 12, and the
    // decimal sign follows the locale.
    return wcstod(text, nullptr);
}

wchar_t* _wcstok(wchar_t* text, const wchar_t* delimiters)
{
    // Remembers the position between calls: pass the text first, then null for each further token.
    // A thread can therefore split only one text at a time, and the text is modified in place.
    thread_local wchar_t* ctx = nullptr;
    return wcstok(text, delimiters, &ctx);
}

std::wstring StringToWString(const std::string& text)
{
    // The choice covers the whole text: one bad sequence makes every byte its own character. The
    // bytes C3 A9 give U+00E9, and so does a lone E9 through the loop below.
    if (Unicode::IsValidUtf8(text))
        return Unicode::Utf8ToWide(text);
    std::wstring result;
    result.reserve(text.size());
    for (char c : text)
        result.push_back(wchar_t(static_cast<unsigned char>(c)));
    return result;
}

std::string WStringToString(const std::wstring& text)
{
    // One character that is no scalar value, such as a surrogate, empties the whole result instead
    // of being replaced.
    for (wchar_t c : text)
        if (!Unicode::IsScalarValue(uint32_t(c)))
            return std::string();
    return Unicode::WideToUtf8(text);
}

VaskString StringToVaskString(const std::string& text)
{
    return StringToWString(text);
}
VaskString WStringToVaskString(const std::wstring& text)
{
    return text;
}
std::string VaskStringToString(const VaskString& text)
{
    return WStringToString(text);
}
std::string ToString(const std::wstring& text)
{
    return WStringToString(text);
}
VaskString ToVaskString(const std::wstring& text)
{
    return WStringToVaskString(text);
}

int GetUTF8Char(const char** text, int length, wchar_t* out)
{
    if (length <= 0)
        return 0;
    const Unicode::Decoded c = Unicode::DecodeUtf8(*text, size_t(length));
    // On 0 the text pointer has not moved, so a caller reading in a loop must stop there or skip
    // ahead itself.
    if (!c.valid || c.code == 0xFFFE || c.code == 0xFFFF)
        return 0;
    *out = wchar_t(c.code);
    *text += c.length;
    return int(c.length);
}

bool AppendUTF8Char(std::string& out, unsigned int c)
{
    // A refused value leaves out unchanged.
    if (!Unicode::IsScalarValue(c))
        return false;
    Unicode::AppendUtf8(out, c);
    return true;
}

} // namespace Vask
