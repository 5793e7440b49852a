/*
 * Encrypts and decrypts whole buffers through OpenSSL, with both directions sharing Run so that
 * their checks and error handling stay the same. The caller must supply 16 readable bytes at iv,
 * since the pointer carries no size.
 */
#include "platform/crypto/AesCbc.h"

#include <climits>
#include <memory>
#include <openssl/evp.h>

namespace Vask
{

namespace
{

std::optional<std::vector<uint8_t>> Run(bool encrypt, const std::vector<uint8_t>& key, const uint8_t* iv,
                                        const uint8_t* data, size_t size)
{
    // OpenSSL takes int lengths, so the limit leaves room for padding. Null data is accepted when
    // the size is 0.
    if (key.size() != AesCbc::kKeySize || !iv || (size > 0 && !data) || size > size_t(INT_MAX) - 32)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes: 20 bytes encrypt to 32, and an empty input to 16.
    std::vector<uint8_t> out(size + AesCbc::kBlockSize);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data, int(size)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    // Decrypting those 32 bytes writes 16, then 4 once the padding is checked, so the buffer
    // shrinks to 20.
    out.resize(size_t(written + last));
    return out;
}

} // namespace

std::optional<std::vector<uint8_t>> AesCbc::Encrypt(const std::vector<uint8_t>& key, const uint8_t* iv,
                                                    const uint8_t* data, size_t size)
{
    return Run(true, key, iv, data, size);
}

std::optional<std::vector<uint8_t>> AesCbc::Decrypt(const std::vector<uint8_t>& key, const uint8_t* iv,
                                                    const uint8_t* data, size_t size)
{
    return Run(false, key, iv, data, size);
}

} // namespace Vask
