#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vask
{

// Password-based key derivation (PBKDF2).
class Pbkdf2
{
  public:
    // `length` key bytes from PBKDF2 with HMAC-SHA1; false when the derivation fails.
    static bool HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t length,
                         std::vector<uint8_t>& key);
};

} // namespace Vask
