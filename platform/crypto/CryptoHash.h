#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vask
{

// One-shot message digests.
class CryptoHash
{
  public:
    using Sha256Digest = std::array<uint8_t, 32>;

    static Sha256Digest Sha256(const void* data, size_t size);
    // The digest as 64 lower-case hexadecimal digits.
    static std::string Sha256Hex(std::string_view bytes);
    static std::string ToHex(const uint8_t* data, size_t size);
};

} // namespace Vask
