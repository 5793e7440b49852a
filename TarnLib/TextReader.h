#pragma once

#include "platform/AtomicFile.h"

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

    // The largest file Open reads: the update notice of the documents is one of its files.
    static constexpr size_t kMaxFileSize = kMaxPlayerFolderFileSize;

    // Reads the whole file; false (reader unchanged but for Failure) when it cannot be read.
    bool Open(const std::string& path);
    // Why the last Open failed when the reason is more than a missing or unreadable file: "larger
    // than ... bytes"; empty otherwise.
    const std::string& Failure() const { return mFailure; }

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
    std::string mFailure;
};

} // namespace Vask
