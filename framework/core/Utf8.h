#pragma once

#include <string>

namespace Vask
{

// The UTF-8 form of a wide text, held for the length of one call (file names handed to the C
// library). Characters from 0x110000 up, and negative ones, are left out; a null text is empty.
class Utf8
{
  public:
    explicit Utf8(const wchar_t* text);

    operator char const*() const { return mText.c_str(); }

  private:
    std::string mText;
};

} // namespace Vask
