/*
 * Converts once, on construction; a null pointer skips the conversion and leaves mText empty.
 */
#include "framework/core/Utf8.h"

#include "platform/Unicode.h"

namespace Vask
{

Utf8::Utf8(const wchar_t* text)
{
    if (text != nullptr)
        mText = Unicode::WideToUtf8(text);
}

} // namespace Vask
