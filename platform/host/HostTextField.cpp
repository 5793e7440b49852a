#include "platform/host/HostTextField.h"

namespace Vask
{

int HostTextField::Utf16Length(const std::u32string& text)
{
    int length = 0;
    for (char32_t c : text)
        length += c > 0xFFFF ? 2 : 1;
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
    std::u32string out;
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80)
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        else if ((lead & 0xE0) == 0xC0)
            extra = 1, c = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, c = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, c = lead & 0x07, least = 0x10000;
        else
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < n && j <= i + size_t(extra); ++j)
        {
            const unsigned char b = static_cast<unsigned char>(utf8[j]);
            if ((b & 0xC0) != 0x80)
                break;
            c = (c << 6) | (b & 0x3F);
        }
        if (j != i + 1 + size_t(extra) || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            // A broken sequence is one replacement character; the next byte starts afresh.
            out.push_back(0xFFFD);
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        out.push_back(c);
        i = j;
    }
    return out;
}

} // namespace Vask
