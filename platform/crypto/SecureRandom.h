#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Vask
{

// Bytes from the system's cryptographically secure generator.
class SecureRandom
{
  public:
    // None when the generator fails.
    static std::optional<std::vector<uint8_t>> Bytes(size_t count);
};

} // namespace Vask
