#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Vask
{

// AES-256 in CBC mode with PKCS #7 padding. Every call uses a cipher context of its own, so
// calls from several threads need no lock.
class AesCbc
{
  public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kBlockSize = 16;

    // None when the key or vector has the wrong size or the cipher fails.
    static std::optional<std::vector<uint8_t>> Encrypt(const std::vector<uint8_t>& key, const uint8_t* iv,
                                                       const uint8_t* data, size_t size);
    // None as well for bad padding or a length that is not whole blocks.
    static std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& key, const uint8_t* iv,
                                                       const uint8_t* data, size_t size);
};

} // namespace Vask
