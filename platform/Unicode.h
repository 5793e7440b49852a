#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The one UTF-8 / UTF-16 converter of the code base, header-only so that every layer and every
// tool reaches it. One rule set: a Unicode scalar value (0 to 0x10FFFF outside the surrogates)
// is a character; overlong forms, surrogates, values above 0x10FFFF, stray continuation bytes,
// sequences cut short and lone or reversed surrogate units are not. A caller whose format must
// refuse bad input checks `valid`; the text conversions put U+FFFD in its place.
namespace Vask::Unicode
{

inline constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsScalarValue(uint32_t code)
{
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// The first unit of a UTF-16 surrogate pair.
constexpr bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// code itself when it is a scalar value, else U+FFFD.
constexpr char32_t ScalarOrReplacement(uint32_t code)
{
    return IsScalarValue(code) ? char32_t(code) : kReplacement;
}

// One character taken from the front of a text.
struct Decoded
{
    char32_t code; // the character, U+FFFD when not valid
    size_t length; // units taken, at least 1
    bool valid;
};

// Bytes of the sequence that a lead byte starts, 1 to 4; 0 for a byte that starts none (a
// continuation byte, C0, C1, F5 to FF).
constexpr size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

// Decodes the UTF-8 sequence at text (left > 0 bytes). A bad sequence takes its longest prefix
// that could still have begun a character (at least the lead byte), so the next call starts
// at the first byte that could not continue it.
constexpr Decoded DecodeUtf8(const char* text, size_t left)
{
    const auto byte = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const size_t length = Utf8SequenceLength(lead);
    if (length == 0)
        return {kReplacement, 1, false};
    if (length == 1)
        return {char32_t(lead), 1, true};
    // The second byte's range also rules out overlong forms, surrogates and values above
    // U+10FFFF.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
    {
        if (i >= left)
            return {kReplacement, i, false};
        const unsigned next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return {kReplacement, i, false};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length, true};
}

// Decodes the UTF-16 character at units (left > 0 units). A lone or reversed surrogate takes
// one unit.
constexpr Decoded DecodeUtf16(const uint16_t* units, size_t left)
{
    const uint32_t first = units[0];
    if (first < 0xD800 || first > 0xDFFF)
        return {char32_t(first), 1, true};
    if (IsHighSurrogate(first) && left >= 2 && IsLowSurrogate(units[1]))
        return {char32_t(0x10000 + ((first - 0xD800) << 10) + (units[1] - 0xDC00u)), 2, true};
    return {kReplacement, 1, false};
}

// Writes the UTF-8 form of code (U+FFFD for a non-scalar value) and answers the bytes written.
constexpr int EncodeUtf8(uint32_t code, char out[4])
{
    code = ScalarOrReplacement(code);
    if (code < 0x80)
    {
        out[0] = char(code);
        return 1;
    }
    if (code < 0x800)
    {
        out[0] = char(0xC0 | (code >> 6));
        out[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000)
    {
        out[0] = char(0xE0 | (code >> 12));
        out[1] = char(0x80 | ((code >> 6) & 0x3F));
        out[2] = char(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (code >> 18));
    out[1] = char(0x80 | ((code >> 12) & 0x3F));
    out[2] = char(0x80 | ((code >> 6) & 0x3F));
    out[3] = char(0x80 | (code & 0x3F));
    return 4;
}

// Writes the UTF-16 form of code (U+FFFD for a non-scalar value) and answers the units written.
constexpr int EncodeUtf16(uint32_t code, uint16_t out[2])
{
    code = ScalarOrReplacement(code);
    if (code < 0x10000)
    {
        out[0] = uint16_t(code);
        return 1;
    }
    code -= 0x10000;
    out[0] = uint16_t(0xD800 + (code >> 10));
    out[1] = uint16_t(0xDC00 + (code & 0x3FF));
    return 2;
}

inline void AppendUtf8(std::string& out, uint32_t code)
{
    char bytes[4] = {};
    out.append(bytes, size_t(EncodeUtf8(code, bytes)));
}

inline bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();)
    {
        const Decoded c = DecodeUtf8(text.data() + i, text.size() - i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

// Characters of a UTF-8 text, each bad sequence counted as the one U+FFFD it decodes to.
inline size_t Utf8CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count)
        i += DecodeUtf8(text.data() + i, text.size() - i).length;
    return count;
}

// Byte offset at which character `index` of a UTF-8 text starts (counted as
// Utf8CharacterCount counts), or the text's size when it has no more characters. Cutting
// there never splits a sequence.
inline size_t Utf8CharacterOffset(std::string_view text, size_t index)
{
    size_t i = 0;
    for (; i < text.size() && index > 0; --index)
        i += DecodeUtf8(text.data() + i, text.size() - i).length;
    return i;
}

// UTF-8 to 32-bit characters, U+FFFD for each bad sequence.
template <class WideString = std::wstring> WideString Utf8ToWide(std::string_view text)
{
    WideString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const Decoded c = DecodeUtf8(text.data() + i, text.size() - i);
        out.push_back(typename WideString::value_type(c.code));
        i += c.length;
    }
    return out;
}

// 32-bit characters to UTF-8, U+FFFD for each non-scalar value.
template <class Char> std::string WideToUtf8(std::basic_string_view<Char> text)
{
    static_assert(sizeof(Char) == 4, "characters of 32 bits");
    std::string out;
    out.reserve(text.size());
    for (Char c : text)
        AppendUtf8(out, uint32_t(c));
    return out;
}
inline std::string WideToUtf8(std::wstring_view text)
{
    return WideToUtf8<wchar_t>(text);
}
inline std::string WideToUtf8(std::u32string_view text)
{
    return WideToUtf8<char32_t>(text);
}

} // namespace Vask::Unicode
