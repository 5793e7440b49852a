#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

// A whole UTF-16LE text file in memory, handed out one 16-bit unit at a time (no surrogate
// handling). The first unit of the file (its byte-order mark) is dropped by NextChar.
class TextReader
{
  public:
    TextReader();
    virtual ~TextReader();

    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    TextReader(TextReader&&) noexcept = default;
    TextReader& operator=(TextReader&&) noexcept = default;

    // Reads the whole file; false (reader unchanged) when it cannot be read.
    bool Open(const std::string& path);

    bool EndOfFile() const { return mPosition >= mLength; }
    wchar_t NextChar();
    wchar_t PeekChar() const;
    void UngetChar();
    void Mark() { mMark = mPosition; }
    void RewindToMark() { mPosition = mMark; }
    void SkipWhitespace();
    bool GotoChar(wchar_t c, bool after);
    bool GotoString(const wchar_t* text, bool after);

    int GetLine() const { return mLine; }
    uint32_t GetPosition() const { return mPosition; }
    uint32_t GetLength() const { return mLength; }

  private:
    std::vector<uint16_t> mBuffer; // the units, followed by one 0 unit once opened
    uint32_t mPosition = 0;
    uint32_t mMark = 0;
    uint32_t mLength = 0;
    int mLine = 0;
};

} // namespace Vask
