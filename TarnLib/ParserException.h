#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Vask
{

// Thrown by the string and configuration parsers when they were built with throwing on.
// what() is the standard library's; the text is in mMessage.
class ParserException : public std::exception
{
  public:
    explicit ParserException(std::wstring message) : mMessage(std::move(message)) {}
    ~ParserException() override = default;

    std::wstring mMessage;
};

} // namespace Vask
