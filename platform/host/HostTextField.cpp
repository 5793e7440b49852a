/*
 * Models a focused text field whose edits need the delegate's consent. Input is taken only while
 * the field is first responder: each edit is described to the delegate in UTF-16 units, then
 * applied to the UTF-32 text if allowed. Without a delegate, input is still taken but the text
 * stays as it is.
 */
#include "platform/host/HostTextField.h"

#include "platform/Unicode.h"

namespace Vask
{

int HostTextField::Utf16Length(const std::u32string& text)
{
    int length = 0;
    for (char32_t c : text)
    {
        uint16_t units[2] = {};
        length += Unicode::EncodeUtf16(uint32_t(c), units);
    }
    return length;
}

int HostTextField::Utf16Length() const
{
    return Utf16Length(mText);
}

void HostTextField::SetTextColor(float r, float g, float b, float a)
{
    mTextColor[0] = r;
    mTextColor[1] = g;
    mTextColor[2] = b;
    mTextColor[3] = a;
}

void HostTextField::SetBackgroundColor(float r, float g, float b, float a)
{
    mBackgroundColor[0] = r;
    mBackgroundColor[1] = g;
    mBackgroundColor[2] = b;
    mBackgroundColor[3] = a;
}

bool HostTextField::BecomeFirstResponder()
{
    if (mFirstResponder)
        return false;
    // A copy, so both notices carry the same rectangle even if the delegate sets new bounds in
    // between.
    HostFieldRect bounds = mKeyboardBounds;
    if (mDelegate != nullptr)
        mDelegate->KeyboardWillShow(bounds);
    mFirstResponder = true;
    if (mDelegate != nullptr)
        mDelegate->KeyboardDidShow(bounds);
    return true;
}

bool HostTextField::ResignFirstResponder()
{
    if (!mFirstResponder)
        return false;
    HostFieldRect bounds = mKeyboardBounds;
    if (mDelegate != nullptr)
        mDelegate->KeyboardWillHide(bounds);
    // Cleared before TextFieldDidEndEditing, so a delegate that resigns again from there gets
    // false and no second round of notices.
    mFirstResponder = false;
    if (mDelegate != nullptr)
    {
        mDelegate->TextFieldDidEndEditing();
        mDelegate->KeyboardDidHide(bounds);
    }
    return true;
}

bool HostTextField::TypeText(const std::string& utf8)
{
    if (!mFirstResponder || utf8.empty())
        return false;
    const std::u32string typed = DecodeUtf8(utf8);
    // An empty range at the end means insertion. The typed string is one edit, accepted or refused
    // whole.
    if (mDelegate != nullptr && mDelegate->TextFieldShouldChangeCharacters(Utf16Length(), 0, typed))
        mText += typed;
    return true;
}

bool HostTextField::Backspace()
{
    if (!mFirstResponder)
        return false;
    if (mText.empty())
        return true;
    // The delegate counts in UTF-16 units, the text in characters. For 'a' followed by U+1F600 the
    // length is 3, so the range starts at 1 with length 2, yet a single pop_back removes it.
    const int units = mText.back() > 0xFFFF ? 2 : 1;
    if (mDelegate != nullptr && mDelegate->TextFieldShouldChangeCharacters(Utf16Length() - units, units, U""))
        mText.pop_back();
    return true;
}

bool HostTextField::Return()
{
    if (!mFirstResponder)
        return false;
    if (mEnablesReturnKeyAutomatically && mText.empty())
        return true;
    // The delegate's answer is not used: the key counts as taken either way.
    if (mDelegate != nullptr)
        mDelegate->TextFieldShouldReturn();
    return true;
}

bool HostTextField::Clear()
{
    if (!mFirstResponder)
        return false;
    if (mDelegate != nullptr && mDelegate->TextFieldShouldClear())
        mText.clear();
    return true;
}

std::u32string HostTextField::DecodeUtf8(const std::string& utf8)
{
    return Unicode::Utf8ToWide<std::u32string>(utf8);
}

} // namespace Vask
