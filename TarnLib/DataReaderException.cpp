#include "TarnLib/DataReaderException.h"

namespace Vask
{

namespace
{

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

DataReaderException::DataReaderException(const std::wstring& message) : mMessage(message)
{
    if (mMessage.empty())
    {
        mWhat = "data stream read error";
        return;
    }
    for (wchar_t c : mMessage)
        AppendUtf8(mWhat, static_cast<char32_t>(c));
}

const char* DataReaderException::what() const noexcept
{
    return mWhat.c_str();
}

} // namespace Vask
