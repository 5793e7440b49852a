/*
 * Converts between byte strings and wide strings and parses whole texts as numbers. Both UTF-8
 * readers step through their input with DecodeUTF8 and differ in what they do when it refuses a
 * sequence: one stops, the other takes a single byte as a character and goes on. The number
 * parsers check each character themselves and leave 0 in the output on failure.
 */
#include "framework/resources/TextHelpers.h"

#include <charconv>
#include <cwctype>

namespace Vask
{

namespace TextHelpers
{

namespace
{

// One UTF-8 sequence at bytes[*pos]; false (pos unchanged) when malformed or cut off.
bool DecodeUTF8(std::string_view bytes, size_t* pos, wchar_t* out)
{
    // The callers guarantee *pos < bytes.size(), so the lead byte exists and the subtraction below
    // cannot wrap.
    size_t i = *pos;
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int length;
    unsigned value;
    unsigned minimum;
    if (lead < 0x80)
        length = 1, value = lead, minimum = 0;
    else if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    else
        return false;
    if (bytes.size() - i < size_t(length))
        return false;
    for (int k = 1; k < length; ++k)
    {
        unsigned char b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80)
            return false;
        value = value << 6 | (b & 0x3Fu);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach. Surrogates and values past U+10FFFF are refused too.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *out = wchar_t(value);
    *pos = i + length;
    return true;
}

} // namespace

std::wstring StringToWString(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    // The cast matters where char is signed: without it byte 0xE9 would become a negative value
    // instead of 0xE9.
    for (char c : text)
        result += wchar_t(static_cast<unsigned char>(c));
    return result;
}

std::string WStringToString(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t wc : text)
    {
        unsigned c = static_cast<unsigned>(wc);
        if (c < 0x80)
            result += char(c);
        else if (c < 0x800)
        {
            result += char(0xC0 | c >> 6);
            result += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            if (c >= 0xD800 && c <= 0xDFFF)
                return std::string();
            // U+20AC, for example, is split into 4, 6 and 6 bits and gives E2 82 AC.
            result += char(0xE0 | c >> 12);
            result += char(0x80 | (c >> 6 & 0x3F));
            result += char(0x80 | (c & 0x3F));
        }
        else if (c <= 0x10FFFF)
        {
            result += char(0xF0 | c >> 18);
            result += char(0x80 | (c >> 12 & 0x3F));
            result += char(0x80 | (c >> 6 & 0x3F));
            result += char(0x80 | (c & 0x3F));
        }
        else
            return std::string();
    }
    return result;
}

std::wstring UTF8ToWideString(std::string_view bytes)
{
    std::wstring result;
    size_t pos = 0;
    wchar_t c = 0;
    while (pos < bytes.size() && DecodeUTF8(bytes, &pos, &c))
    {
        // A first U+FEFF takes three bytes, so pos is 3 just after it. A second one right behind
        // it sees pos 6 and is kept.
        if (!(c == 0xFEFF && result.empty() && pos <= 3))
            result += c;
    }
    return result;
}

std::wstring UTF8OrBytesToWString(const std::string& text)
{
    std::wstring result;
    size_t pos = 0;
    wchar_t c = 0;
    while (pos < text.size())
    {
        // A failed decode leaves pos alone, so the fallback consumes one byte and the loop moves
        // on: a lone E9 becomes U+00E9.
        if (DecodeUTF8(text, &pos, &c))
            result += c;
        else
            result += wchar_t(static_cast<unsigned char>(text[pos++]));
    }
    return result;
}

bool StringToInt(const std::wstring& text, int* value)
{
    *value = 0;
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == L'-')
    {
        negative = true;
        i = 1;
    }
    if (i >= text.size())
        return false;
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" ends as -1.
    // For "0x1F" the x at index 1 turns on hex, then 1 and F give 1 * 16 + 15 = 31.
    unsigned result = 0;
    bool hex = false;
    for (; i < text.size(); ++i)
    {
        wchar_t c = text[i];
        if (c >= L'0' && c <= L'9')
            result = result * (hex ? 16 : 10) + unsigned(c - L'0');
        else if (hex && c >= L'a' && c <= L'f')
            result = result * 16 + unsigned(c - L'a' + 10);
        else if (hex && c >= L'A' && c <= L'F')
            result = result * 16 + unsigned(c - L'A' + 10);
        else if ((c == L'x' || c == L'X') && i == 1 && result == 0 && !hex)
            hex = true;
        else
            return false;
    }
    *value = negative ? int(0u - result) : int(result);
    return true;
}

bool StringToDouble(const std::wstring& text, double* value)
{
    *value = 0;
    // Checking the characters first keeps out forms from_chars would accept, such as "1e5" or
    // "inf". A number out of the range of double fails as well.
    std::string ascii;
    bool digits = false;
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        wchar_t c = text[i];
        if (c >= L'0' && c <= L'9')
            digits = true;
        else if (c == L'.' && !point)
            point = true;
        else if (!(c == L'-' && i == 0))
            return false;
        ascii += char(c);
    }
    if (!digits)
        return false;
    double result = 0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return false;
    *value = result;
    return true;
}

std::wstring Upper(const std::wstring& text)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        c = wchar_t(std::towupper(std::wint_t(c)));
    return result;
}

} // namespace TextHelpers

} // namespace Vask
