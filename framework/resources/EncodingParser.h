#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Vask
{

// Character source of the text parsers: decodes a file (ASCII, UTF-8 or UTF-16, told by a
// leading byte-order mark) or a string held in memory, one wide character at a time, with a
// push-back stack in front of it.
class EncodingParser
{
  public:
    enum EncodingType
    {
        ENCODING_ASCII = 0,
        ENCODING_UTF8 = 1,
        ENCODING_UTF16 = 2,
        ENCODING_UTF16_LE = 3,
        ENCODING_UTF16_BE = 4,
    };

    enum CharResult
    {
        CHAR_OK = 0,
        CHAR_INVALID = 1,
        CHAR_END = 2,
        CHAR_NO_TARGET = 3,
    };

    EncodingParser();
    EncodingParser(const EncodingParser&) = delete;
    EncodingParser& operator=(const EncodingParser&) = delete;
    virtual ~EncodingParser();

    virtual void SetEncodingType(EncodingType type);
    virtual bool OpenFile(const std::string& name);
    virtual bool CloseFile();
    virtual bool EndOfFile();
    virtual void SetStringSource(const std::wstring& text);
    virtual CharResult GetChar(wchar_t* c);
    virtual bool PutChar(const wchar_t& c);
    virtual bool PutString(const std::wstring& text);

    // Widens each byte to the character of the same value, then calls the wide form.
    void SetStringSource(const std::string& text);

    bool GetAsciiChar(wchar_t* c, bool* error);
    bool GetUTF8Char(wchar_t* c, bool* error);
    bool GetUTF16Char(wchar_t* c, bool* error);
    bool GetUTF16LEChar(wchar_t* c, bool* error);
    bool GetUTF16BEChar(wchar_t* c, bool* error);

  protected:
    using CharReader = bool (EncodingParser::*)(wchar_t*, bool*);

    std::vector<unsigned char> mData; // the open file's bytes
    size_t mPos = 0;                  // the next byte to decode
    bool mOpen = false;
    bool mHitEnd = false;    // a read has met the end of the bytes
    bool mReadError = false; // reading the file stopped at an error
    std::vector<wchar_t> mPushedChars;
    CharReader mCharReader = &EncodingParser::GetUTF8Char;
    bool mEncodingForced = false;
    bool mAtStart = false;
    bool mSwapBytes = false;

  private:
    int ReadByte();
    bool ReadUnit(bool bigEndian, unsigned* unit);
    bool DecodeUTF16(unsigned first, bool bigEndian, wchar_t* c, bool* error);
    bool SourceExhausted() const;
};

} // namespace Vask
