#pragma once

#include <string>

namespace Vask
{

// Reads typed values out of a wide string. Keeps the text of its last error; when throwing
// is on, errors raised with permission to throw become ParserException.
// The parsed string must stay alive and unchanged while it is parsed.
class StringParser
{
  public:
    StringParser();
    explicit StringParser(const std::wstring& text);

    void Set(const std::wstring& text);
    void SetThrowing(bool throwing) { mThrowing = throwing; }
    bool IsThrowing() const { return mThrowing; }

    // Records the message (replacing any earlier one); always returns false.
    bool Error(const std::wstring& message, bool permitThrow);

    void SkipWhitespace();
    bool CheckNextChar(wchar_t c);
    bool EnsureNextChar(wchar_t c);

    int ReadIntBase(bool permitThrow);
    int ReadInt() { return ReadIntBase(true); }
    int ReadInt(int fallback);
    int ReadIntOrFloat(float& value, bool& isFloat, bool permitThrow);
    float ReadFloat(float fallback);
    bool ReadBool();

    bool ReadString(std::wstring& out, bool stopAtWhitespace, bool trim);
    bool ReadString(std::string& out, bool stopAtWhitespace, bool trim);
    std::wstring ReadString(bool stopAtWhitespace, bool trim);
    bool ReadHTMLString(std::wstring& out);

    bool EndOfString() const { return mPosition >= mLength; }
    bool HadError() const { return !mError.empty(); }
    const std::wstring& GetError() const { return mError; }
    void ClearError() { mError.clear(); }
    int GetPosition() const { return mPosition; }

  private:
    // The character at the position; the string's terminating 0 at the end.
    wchar_t Cur() const { return mPosition < mLength ? mText[mPosition] : 0; }

    const wchar_t* mText;
    int mPosition = 0;
    int mLength = 0;
    std::wstring mError;
    bool mThrowing = false;
};

} // namespace Vask
