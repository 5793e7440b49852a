/*
 * Draws random bytes from OpenSSL, whose int length caps the count; zero gives an empty vector
 * rather than none.
 */
#include "platform/crypto/SecureRandom.h"

#include <climits>
#include <openssl/rand.h>

namespace Vask
{

std::optional<std::vector<uint8_t>> SecureRandom::Bytes(size_t count)
{
    if (count > size_t(INT_MAX))
        return std::nullopt;
    std::vector<uint8_t> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), int(count)) != 1)
        return std::nullopt;
    return bytes;
}

} // namespace Vask
