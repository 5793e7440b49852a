#pragma once

#include <string>

namespace Vask
{

// The value of one named-property exchange: a number, a text, or both. The missing form is
// made from the other on first use and kept.
class EditVal
{
  public:
    explicit EditVal(double num) : mHasNum(true), mNum(num) {}
    explicit EditVal(const std::string& text) : mHasText(true), mText(text) {}
    EditVal(const EditVal&) = default;
    EditVal& operator=(const EditVal&) = default;

    // The number; a text is parsed like "%lf" (leading blanks skipped, longest numeric prefix),
    // 0 when it holds no number.
    double ToNum() const;
    operator double() const { return ToNum(); }
    // The text; a number is formatted with "%g".
    const std::string& ToString() const;

    bool HasText() const { return mHasText; }
    bool HasNum() const { return mHasNum; }

  private:
    mutable bool mHasText = false;
    mutable bool mHasNum = false;
    mutable std::string mText;
    mutable double mNum = 0;
};

} // namespace Vask
