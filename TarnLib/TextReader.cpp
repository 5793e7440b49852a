#include "TarnLib/TextReader.h"

#include "TarnLib/TextChars.h"

#include <cstdint>
#include <cwchar>

namespace Vask
{

TextReader::TextReader() = default;

TextReader::~TextReader() = default;

bool TextReader::Open(const std::string& path)
{
    // Regular files only, opened without waiting: a pipe or a folder in the file's place fails, and
    // a file past the bound is refused by its size before any of it is read.
    std::string bytes;
    const FileRead read = ReadExistingFile(path, kMaxFileSize, bytes);
    mFailure = read == FileRead::TooLarge ? "larger than " + std::to_string(kMaxFileSize) + " bytes" : "";
    if (read != FileRead::Done)
        return false;

    const size_t units = bytes.size() / 2; // a trailing odd byte is dropped
    if (units > UINT32_MAX - 1)
        return false;
    std::vector<uint16_t> buffer(units + 1, 0);
    for (size_t i = 0; i < units; ++i)
        buffer[i] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));

    mBuffer = std::move(buffer);
    mLength = static_cast<uint32_t>(units);
    mPosition = 0;
    mMark = 0;
    mLine = 0;
    return true;
}

wchar_t TextReader::NextChar()
{
    if (EndOfFile())
        return 0;
    if (mPosition == 0)
    {
        // The first unit of the file is never handed out.
        mPosition = 1;
        if (EndOfFile())
            return 0;
    }
    const wchar_t c = mBuffer[mPosition++];
    if (c == L'\n')
        ++mLine;
    return c;
}

wchar_t TextReader::PeekChar() const
{
    return EndOfFile() ? 0 : mBuffer[mPosition];
}

void TextReader::UngetChar()
{
    if (mPosition == 0)
        return;
    --mPosition;
    if (mBuffer[mPosition] == L'\n')
        --mLine;
}

void TextReader::SkipWhitespace()
{
    while (!EndOfFile() && TextChars::IsSpace(mBuffer[mPosition]))
    {
        if (mBuffer[mPosition] == L'\n')
            ++mLine;
        ++mPosition;
    }
}

bool TextReader::GotoChar(wchar_t c, bool after)
{
    while (!EndOfFile())
    {
        if (NextChar() == c)
        {
            if (!after)
                UngetChar();
            return true;
        }
    }
    return false;
}

bool TextReader::GotoString(const wchar_t* text, bool after)
{
    const size_t length = std::wcslen(text);
    if (length == 0)
        return true;
    size_t matched = 0;
    while (!EndOfFile())
    {
        if (NextChar() == text[matched])
        {
            if (++matched == length)
            {
                if (!after)
                    for (size_t i = 0; i < length; ++i)
                        UngetChar();
                return true;
            }
        }
        else if (matched > 0)
        {
            // Retry from the character after the start of the failed attempt.
            for (size_t i = 0; i < matched; ++i)
                UngetChar();
            matched = 0;
        }
    }
    return false;
}

} // namespace Vask
