#include "framework/resources/EncodingParser.h"

#include "framework/core/VaskString.h"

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
        if (lead < 0x80)
        {
            *c = wchar_t(lead);
            *error = false;
            return true;
        }
        if ((lead & 0xC0) == 0x80)
            return false; // stray continuation byte

        int length;
        unsigned value;
        if ((lead & 0xE0) == 0xC0)
            length = 2, value = unsigned(lead & 0x1F);
        else if ((lead & 0xF0) == 0xE0)
            length = 3, value = unsigned(lead & 0x0F);
        else if ((lead & 0xF8) == 0xF0)
            length = 4, value = unsigned(lead & 0x07);
        else if ((lead & 0xFC) == 0xF8)
            length = 5, value = unsigned(lead & 0x03);
        else
            return false; // 0xFC to 0xFF

        int second = 0;
        for (int i = 1; i < length; ++i)
        {
            int b = ReadByte();
            if (b == EOF || (b & 0xC0) != 0x80)
                return false;
            if (i == 1)
                second = b;
            value = value * 64 + unsigned(b & 0x3F);
        }

        bool overlong = false;
        switch (length)
        {
        case 2:
            overlong = (lead & 0x3E) == 0;
            break;
        case 3:
            overlong = (lead & 0x1F) == 0 && (second & 0x20) == 0;
            break;
        case 4:
            overlong = (lead & 0x0F) == 0 && (second & 0x30) == 0;
            break;
        case 5:
            overlong = (lead & 0x07) == 0 && (second & 0x38) == 0;
            break;
        }
        if (overlong)
            return false;
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return false;
        if (value == 0xFEFF && mAtStart)
        {
            mAtStart = false;
            continue; // a byte-order mark is skipped once
        }
        *c = wchar_t(value);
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
    if (first >= 0xD800 && first <= 0xDBFF)
    {
        *error = true;
        unsigned second = 0;
        if (!ReadUnit(bigEndian, &second) || second < 0xDC00 || second > 0xDFFF)
            return false;
        first = ((first & 0x3FF) * 1024 + (second & 0x3FF)) + 0x10000;
    }
    *c = wchar_t(first);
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
