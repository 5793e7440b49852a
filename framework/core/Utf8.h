#pragma once

#include <string>

namespace Vask
{

// The UTF-8 form of a wide text, held for the length of one call (file names handed to the C
// library). A character that is no Unicode scalar value becomes U+FFFD; a null text is empty.
class Utf8
{
  public:
    explicit Utf8(const wchar_t* text);

    operator char const*() const { return mText.c_str(); }

  private:
    std::string mText;
};

} // namespace Vask
