/*
 * Keeps the message in wide and UTF-8 form, so what() can return a pointer into the exception; an
 * empty message gets a fixed text.
 */
#include "TarnLib/DataReaderException.h"

#include "platform/Unicode.h"

namespace Vask
{

DataReaderException::DataReaderException(const std::wstring& message) : mMessage(message)
{
    if (mMessage.empty())
    {
        mWhat = "data stream read error";
        return;
    }
    mWhat = Unicode::WideToUtf8(mMessage);
}

const char* DataReaderException::what() const noexcept
{
    return mWhat.c_str();
}

} // namespace Vask
