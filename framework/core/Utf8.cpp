#include "framework/core/Utf8.h"

#include "framework/core/VaskString.h"

namespace Vask
{

Utf8::Utf8(const wchar_t* text)
{
    if (text == nullptr)
        return;
    for (; *text != 0; ++text)
        AppendUTF8Char(mText, static_cast<unsigned int>(*text));
}

} // namespace Vask
