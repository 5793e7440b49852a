/*
 * Computes SHA-256 digests in one call through OpenSSL and writes bytes as hexadecimal text.
 */
#include "platform/crypto/CryptoHash.h"

#include <openssl/evp.h>

namespace Vask
{

CryptoHash::Sha256Digest CryptoHash::Sha256(const void* data, size_t size)
{
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string CryptoHash::Sha256Hex(std::string_view bytes)
{
    Sha256Digest digest = Sha256(bytes.data(), bytes.size());
    return ToHex(digest.data(), digest.size());
}

std::string CryptoHash::ToHex(const uint8_t* data, size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        // The high half comes first and each byte gives two digits, so 0x0A becomes "0a" and the
        // text is twice the input's length.
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return text;
}

} // namespace Vask
