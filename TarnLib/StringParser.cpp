/*
 * Parses integers, floats, booleans and strings from left to right out of text owned by the
 * caller, with mPosition as the cursor shared by all readers. The readers skip leading whitespace,
 * consume what they accept and leave the cursor on the first character they did not use, so
 * separators are then taken with CheckNextChar or EnsureNextChar. Failures go through Error, which
 * stores the message and throws only if both the parser and the call permit it. The overloads
 * taking a fallback build on the others and swallow their own failures.
 */
#include "TarnLib/StringParser.h"

#include "TarnLib/ParserException.h"
#include "TarnLib/TextChars.h"
#include "framework/core/VaskString.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace Vask
{

namespace
{

using TextChars::IsSpace;
using TextChars::TrimLineSpace;

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The -1 for any other character is what ends the hexadecimal loop in ReadIntBase.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool IsWord(const std::wstring& word, const wchar_t* expected)
{
    return wcsicmp(word.c_str(), expected) == 0;
}

// A message naming one character; a 0 character (the end of the text) names none.
std::wstring WithChar(const wchar_t* message, wchar_t c)
{
    std::wstring text = message;
    if (c != 0)
        text += c;
    return text;
}

const wchar_t kEmpty[] = L"";

} // namespace

// Pointing at a static empty string gives mText a valid target before Set is called.
StringParser::StringParser() : mText(kEmpty) {}

StringParser::StringParser(const std::wstring& text) : mText(kEmpty)
{
    Set(text);
}

void StringParser::Set(const std::wstring& text)
{
    // Only the pointer is kept, not a copy. The throwing mode survives a change of text, while the
    // position and error start afresh.
    mText = text.c_str();
    mLength = static_cast<int>(text.size() > INT_MAX ? INT_MAX : text.size());
    mPosition = 0;
    mError.clear();
}

bool StringParser::Error(const std::wstring& message, bool permitThrow)
{
    // The message is stored before the throw, so HadError stays true after the exception is
    // caught, until ClearError or Set. An empty message would not register as an error.
    mError = message;
    if (mThrowing && permitThrow)
        throw ParserException(message);
    return false;
}

void StringParser::SkipWhitespace()
{
    while (mPosition < mLength && IsSpace(mText[mPosition]))
        ++mPosition;
}

// Whitespace stays skipped even when the character does not match; only a match is consumed.
bool StringParser::CheckNextChar(wchar_t c)
{
    SkipWhitespace();
    if (mPosition < mLength && mText[mPosition] == c)
    {
        ++mPosition;
        return true;
    }
    return false;
}

bool StringParser::EnsureNextChar(wchar_t c)
{
    if (CheckNextChar(c))
        return true;
    return Error(WithChar(L"Expecting ", c), true);
}

int StringParser::ReadIntBase(bool permitThrow)
{
    SkipWhitespace();
    const int start = mPosition;
    bool minus = false;
    if (Cur() == L'-')
    {
        minus = true;
        ++mPosition;
    }

    if (Cur() == L'0' && mPosition + 1 < mLength &&
        (mText[mPosition + 1] == L'x' || mText[mPosition + 1] == L'X'))
    {
        mPosition += 2;
        uint32_t value = 0;
        bool saturated = false;
        int digits = 0;
        for (int d; mPosition < mLength && (d = HexValue(mText[mPosition])) >= 0; ++mPosition, ++digits)
        {
            // A value above 0x0FFFFFFF already uses its top four bits, so another shift would lose
            // them. The remaining digits are still consumed.
            if (value > (UINT32_MAX >> 4))
                saturated = true;
            value = (value << 4) | static_cast<uint32_t>(d);
        }
        if (digits == 0)
        {
            Error(L"Expecting Integer", permitThrow);
            return 0;
        }
        if (saturated)
            value = UINT32_MAX;
        // Hexadecimal covers the full 32-bit pattern rather than clamping to the int range:
        // 0xFFFFFFFF gives -1 and -0x10 gives -16.
        return static_cast<int>(minus ? 0u - value : value);
    }

    int64_t value = 0;
    while (mPosition < mLength && IsDigit(mText[mPosition]))
    {
        // Accumulation stops once the value passes 2^40, far outside int yet unable to overflow 64
        // bits, while the loop goes on consuming digits. The clamps below then turn 3000000000
        // into INT_MAX.
        if (value <= INT64_C(1) << 40)
            value = value * 10 + (mText[mPosition] - L'0');
        ++mPosition;
    }
    if (mPosition == start)
    {
        Error(L"Expecting Integer", permitThrow);
        return 0;
    }
    if (minus)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int StringParser::ReadInt(int fallback)
{
    // An earlier error must return here, because the clear below would otherwise erase it. Only a
    // failure of this read is forgotten, so parsing can continue.
    if (HadError())
        return fallback;
    const int value = ReadIntBase(false);
    if (HadError())
    {
        mError.clear();
        return fallback;
    }
    return value;
}

int StringParser::ReadIntOrFloat(float& value, bool& isFloat, bool permitThrow)
{
    SkipWhitespace();
    const int start = mPosition;
    if (Cur() == L'-')
        ++mPosition;

    // This pass only looks for a decimal point to choose the number's kind. A second point ends
    // the number.
    bool point = false;
    bool digit = false;
    while (mPosition < mLength)
    {
        const wchar_t c = mText[mPosition];
        if (c == L'.' && !point)
            point = true;
        else if (IsDigit(c))
            digit = true;
        else
            break;
        ++mPosition;
    }

    if (point)
    {
        if (!digit)
        {
            Error(L"Expecting Number", permitThrow);
            return 0;
        }
        isFloat = true;
        value = static_cast<float>(_wtof(mText + start));
        // Saturate instead of converting an out-of-range float to int.
        if (!(value > static_cast<float>(INT_MIN)))
            return INT_MIN;
        // INT_MAX has no exact float, so the bound is 2^31 itself; the largest float below it,
        // 2147483520, still converts. The fraction is cut toward zero, so -1.9 returns -1 while
        // value keeps the fraction.
        if (value >= 2147483648.0f)
            return INT_MAX;
        return static_cast<int>(value);
    }

    // Without a point the text is read again from its start, which lets ReadIntBase handle
    // hexadecimal: the scan stops at the x of 0x1F, and the second read gives 31.
    mPosition = start;
    const int result = ReadIntBase(permitThrow);
    // The returned int is exact, but value may be rounded above 2^24: 16777217 becomes 16777216.
    value = static_cast<float>(result);
    isFloat = false;
    return result;
}

float StringParser::ReadFloat(float fallback)
{
    if (HadError())
        return fallback;
    float value = 0;
    bool isFloat = false;
    ReadIntOrFloat(value, isFloat, false);
    if (HadError())
    {
        mError.clear();
        return fallback;
    }
    return value;
}

bool StringParser::ReadBool()
{
    // The word ends at whitespace or a comma, and case is ignored. False is also the result of a
    // failed read, so callers that do not throw need HadError to tell them apart.
    std::wstring word;
    if (!ReadString(word, true, true))
        return false;
    if (IsWord(word, L"true") || IsWord(word, L"y"))
        return true;
    if (!IsWord(word, L"false") && !IsWord(word, L"n"))
        Error(L"Expecting Boolean", true);
    return false;
}

bool StringParser::ReadString(std::wstring& out, bool stopAtWhitespace, bool trim)
{
    out.clear();
    SkipWhitespace();
    const bool quoted = Cur() == L'"';
    if (quoted)
        ++mPosition;

    while (mPosition < mLength)
    {
        const wchar_t c = mText[mPosition];
        if (quoted)
        {
            if (c == L'\n')
                return Error(L"Missing end quote", true);
            if (c == L'\\')
            {
                // Moves to the escaped character, which the step at the loop's end then passes. At
                // the end of the text Cur gives 0, which lands in the default case.
                ++mPosition;
                const wchar_t e = Cur();
                switch (e)
                {
                case L'"':
                    out += L'"';
                    break;
                case L't':
                    out += L'\t';
                    break;
                case L'n':
                    out += L'\n';
                    break;
                case L'\\':
                    out += L'\\';
                    break;
                default:
                    return Error(WithChar(L"Invalid escape char: \\", e), true);
                }
            }
            else if (c == L'"')
            {
                ++mPosition;
                // A plus directly after the closing quote joins another quoted piece, with
                // whitespace allowed only after the plus: "ab"+ "cd" reads as abcd. Returning here
                // also means quoted text is never trimmed.
                if (Cur() != L'+')
                    return true;
                ++mPosition;
                SkipWhitespace();
                if (Cur() != L'"')
                    return Error(L"Missing continued quote", true);
                // The loop's step passes the quote that opens the continuation.
            }
            else
            {
                out += c;
            }
        }
        else
        {
            if (IsSpace(c))
            {
                if (stopAtWhitespace)
                    return true;
                out += c;
            }
            else if (c == L',')
            {
                // The comma is left unread for the caller; inside quotes it is ordinary text.
                break;
            }
            else
            {
                out += c;
            }
        }
        ++mPosition;
    }

    if (trim && !stopAtWhitespace)
        TrimLineSpace(out);
    return true;
}

bool StringParser::ReadString(std::string& out, bool stopAtWhitespace, bool trim)
{
    // Characters from 256 up never act as quotes, escapes or separators; each stored
    // character keeps its low 8 bits.
    std::wstring wide;
    // If this throws, the caller's string is untouched; without throwing, it receives whatever was
    // read before the error.
    const bool ok = ReadString(wide, stopAtWhitespace, trim);
    out.clear();
    out.reserve(wide.size());
    for (wchar_t c : wide)
        out += static_cast<char>(static_cast<unsigned char>(c & 0xFF));
    return ok;
}

std::wstring StringParser::ReadString(bool stopAtWhitespace, bool trim)
{
    std::wstring out;
    ReadString(out, stopAtWhitespace, trim);
    return out;
}

bool StringParser::ReadHTMLString(std::wstring& out)
{
    SkipWhitespace();
    if (Cur() == L'"')
        return ReadString(out, false, true);

    // Unquoted text is reflowed up to the end of the input, commas included. A whitespace run is
    // only noted here and written by append before the next character, as one blank or as two
    // after a point, so trailing whitespace vanishes.
    bool blankPending = false;
    bool afterBreak = false;
    bool lastWasPoint = false;
    auto append = [&](wchar_t c)
    {
        if (blankPending)
        {
            out += L' ';
            if (lastWasPoint)
                out += L' ';
        }
        out += c;
        lastWasPoint = c == L'.';
        blankPending = false;
        afterBreak = false;
    };

    while (mPosition < mLength)
    {
        const wchar_t c = mText[mPosition];
        if (c == L'\\')
        {
            ++mPosition;
            const wchar_t e = Cur();
            // A backslash at the end of a line keeps the break. The blank pending before it is
            // dropped, and afterBreak suppresses the indentation of the next line.
            if (e == L'\n')
            {
                out += L'\n';
                blankPending = false;
                afterBreak = true;
            }
            else if (e == L'\\')
            {
                append(L'\\');
            }
            else
            {
                return Error(WithChar(L"Invalid escape char: \\", e), true);
            }
        }
        else if (IsSpace(c))
        {
            if (!afterBreak)
                blankPending = true;
        }
        else
        {
            append(c);
        }
        ++mPosition;
    }
    return true;
}

} // namespace Vask
