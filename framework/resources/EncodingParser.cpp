#include "framework/resources/EncodingParser.h"

#include "framework/core/VaskString.h"
#include "platform/Unicode.h"

namespace Vask
{

EncodingParser::EncodingParser() = default;

EncodingParser::~EncodingParser() = default;

void EncodingParser::SetEncodingType(EncodingType type)
{
    switch (type)
    {
    case ENCODING_ASCII:
        mCharReader = &EncodingParser::GetAsciiChar;
        break;
    case ENCODING_UTF8:
        mCharReader = &EncodingParser::GetUTF8Char;
        break;
    case ENCODING_UTF16:
        mCharReader = &EncodingParser::GetUTF16Char;
        break;
    case ENCODING_UTF16_LE:
        mCharReader = &EncodingParser::GetUTF16LEChar;
        break;
    case ENCODING_UTF16_BE:
        mCharReader = &EncodingParser::GetUTF16BEChar;
        break;
    default:
        return;
    }
    mEncodingForced = true;
}

bool EncodingParser::OpenFile(const std::string& name)
{
    FILE* file = fopen(name.c_str(), "rb");
    if (!file)
        return false;
    // The whole file is read at once; a read error (a folder opened as a file, say) ends the
    // source where it happened, like the end of the file, so loops waiting for the end finish.
    mData.clear();
    unsigned char chunk[65536];
    for (;;)
    {
        const size_t got = fread(chunk, 1, sizeof chunk, file);
        mData.insert(mData.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            break;
    }
    mReadError = ferror(file) != 0;
    fclose(file);
    mPos = 0;
    mHitEnd = false;
    mOpen = true;

    if (!mEncodingForced)
    {
        mCharReader = &EncodingParser::GetAsciiChar;
        // The decoder reads the mark itself.
        if (mData.size() >= 2 &&
            ((mData[0] == 0xFF && mData[1] == 0xFE) || (mData[0] == 0xFE && mData[1] == 0xFF)))
            mCharReader = &EncodingParser::GetUTF16Char;
        else if (mData.size() >= 3 && mData[0] == 0xEF && mData[1] == 0xBB && mData[2] == 0xBF)
            mCharReader = &EncodingParser::GetUTF8Char;
    }
    mAtStart = true;
    return true;
}

bool EncodingParser::CloseFile()
{
    if (!mOpen)
        return false;
    mOpen = false;
    mData.clear();
    mPos = 0;
    mHitEnd = false;
    mReadError = false;
    return true;
}

// Like a file's end-of-file flag, the end counts once a read has met it; after a read error the
// source ends where the error was.
bool EncodingParser::SourceExhausted() const
{
    return !mOpen || mHitEnd || (mReadError && mPos >= mData.size());
}

bool EncodingParser::EndOfFile()
{
    if (!mPushedChars.empty())
        return false;
    return SourceExhausted();
}

void EncodingParser::SetStringSource(const std::wstring& text)
{
    mPushedChars.assign(text.rbegin(), text.rend());
}

void EncodingParser::SetStringSource(const std::string& text)
{
    SetStringSource(StringToWString(text));
}

EncodingParser::CharResult EncodingParser::GetChar(wchar_t* c)
{
    if (!c)
        return CHAR_NO_TARGET;
    if (!mPushedChars.empty())
    {
        *c = mPushedChars.back();
        mPushedChars.pop_back();
        return CHAR_OK;
    }
    // An ASCII byte is its own character to the single-byte and the UTF-8 readers: most of a
    // descriptor's text takes this way.
    if (mOpen && !mHitEnd && mPos < mData.size() && mData[mPos] < 0x80 &&
        (mCharReader == &EncodingParser::GetUTF8Char || mCharReader == &EncodingParser::GetAsciiChar))
    {
        *c = wchar_t(mData[mPos++]);
        return CHAR_OK;
    }
    if (SourceExhausted())
        return CHAR_END;
    bool error = false;
    if ((this->*mCharReader)(c, &error))
        return CHAR_OK;
    return error ? CHAR_INVALID : CHAR_END;
}

bool EncodingParser::PutChar(const wchar_t& c)
{
    mPushedChars.push_back(c);
    return true;
}

bool EncodingParser::PutString(const std::wstring& text)
{
    mPushedChars.insert(mPushedChars.end(), text.rbegin(), text.rend());
    return true;
}

int EncodingParser::ReadByte()
{
    if (mPos < mData.size())
        return int(mData[mPos++]);
    mHitEnd = true;
    return EOF;
}

bool EncodingParser::GetAsciiChar(wchar_t* c, bool*)
{
    int b = ReadByte();
    if (b == EOF)
        return false;
    *c = wchar_t(b);
    return true;
}

bool EncodingParser::GetUTF8Char(wchar_t* c, bool* error)
{
    for (;;)
    {
        *error = true;
        int lead = ReadByte();
        if (lead == EOF)
        {
            *error = false;
            return false;
        }
        // The lead's prefix bits announce the length (110xxxxx two bytes up to 111110xx five);
        // the continuation bytes are read up to the first that is none (it is consumed too),
        // and the shared decoder judges the sequence.
        size_t length = 0;
        while (length < 6 && (lead & (0x80 >> length)) != 0)
            ++length;
        if (length == 0)
            length = 1; // ASCII
        else if (length == 1 || length > 5)
            return false; // a continuation byte, or 0xFC to 0xFF
        char bytes[5] = {char(lead)};
        size_t read = 1;
        while (read < length)
        {
            int b = ReadByte();
            if (b == EOF || (b & 0xC0) != 0x80)
                return false;
            bytes[read++] = char(b);
        }
        const Unicode::Decoded decoded = Unicode::DecodeUtf8(bytes, read);
        if (!decoded.valid || decoded.length != length || decoded.code == 0xFFFE || decoded.code == 0xFFFF)
            return false;
        if (decoded.code == 0xFEFF && mAtStart)
        {
            mAtStart = false;
            continue; // a byte-order mark is skipped once
        }
        *c = wchar_t(decoded.code);
        *error = false;
        return true;
    }
}

bool EncodingParser::ReadUnit(bool bigEndian, unsigned* unit)
{
    int b0 = ReadByte();
    if (b0 == EOF)
        return false;
    int b1 = ReadByte();
    if (b1 == EOF)
        return false;
    *unit = bigEndian ? unsigned(b0 << 8 | b1) : unsigned(b1 << 8 | b0);
    return true;
}

bool EncodingParser::DecodeUTF16(unsigned first, bool bigEndian, wchar_t* c, bool* error)
{
    *error = true;
    uint16_t units[2] = {uint16_t(first), 0};
    size_t count = 1;
    if (Unicode::IsHighSurrogate(first))
    {
        // Both units are consumed even when they make no pair.
        unsigned second = 0;
        if (!ReadUnit(bigEndian, &second))
            return false;
        units[count++] = uint16_t(second);
    }
    const Unicode::Decoded decoded = Unicode::DecodeUtf16(units, count);
    if (!decoded.valid)
        return false;
    *c = wchar_t(decoded.code);
    *error = false;
    return true;
}

bool EncodingParser::GetUTF16Char(wchar_t* c, bool* error)
{
    unsigned unit = 0;
    if (!ReadUnit(false, &unit))
        return false;
    if (mAtStart)
    {
        mAtStart = false;
        if (unit == 0xFEFF || unit == 0xFFFE)
        {
            mSwapBytes = unit == 0xFFFE;
            if (!ReadUnit(false, &unit))
                return false;
        }
    }
    if (mSwapBytes)
        unit = ((unit & 0xFF) << 8) | (unit >> 8);
    return DecodeUTF16(unit, mSwapBytes, c, error);
}

bool EncodingParser::GetUTF16LEChar(wchar_t* c, bool* error)
{
    unsigned unit = 0;
    if (!ReadUnit(false, &unit))
        return false;
    return DecodeUTF16(unit, false, c, error);
}

bool EncodingParser::GetUTF16BEChar(wchar_t* c, bool* error)
{
    unsigned unit = 0;
    if (!ReadUnit(true, &unit))
        return false;
    return DecodeUTF16(unit, true, c, error);
}

} // namespace Vask
