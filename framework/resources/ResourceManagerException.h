#pragma once

#include <exception>
#include <string>

namespace Vask
{

// Thrown by the resource manager's lookups for an unknown or unloaded id; mMessage holds the
// manager's first recorded error.
class ResourceManagerException : public std::exception
{
  public:
    explicit ResourceManagerException(const std::string& message) : mMessage(message) {}

    std::string mMessage;
};

} // namespace Vask
