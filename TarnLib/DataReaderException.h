#pragma once

#include <exception>
#include <string>

namespace Vask
{

// The one error of stream reading: underflow, a missing source, an unknown object id, a count
// out of range or a reference of the wrong class. The stream layer throws it with an empty
// message; loaders may throw it with a message of their own.
class DataReaderException : public std::exception
{
  public:
    explicit DataReaderException(const std::wstring& message = std::wstring());

    const std::wstring& GetMessage() const { return mMessage; }
    const char* what() const noexcept override;

  private:
    std::wstring mMessage;
    std::string mWhat; // UTF-8 form of the message for what()
};

} // namespace Vask
