/*
 * Keeps one OpenSSL digest context ready for input: the constructor and Finish both end in Reset,
 * so Update may follow either. A libcrypto failure aborts the process instead of reaching the
 * caller.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace Vask
{

Sha256::Sha256() : mContext(EVP_MD_CTX_new())
{
    if (!mContext)
        std::abort();
    Reset();
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(mContext);
}

void Sha256::Reset()
{
    if (EVP_DigestInit_ex(mContext, EVP_sha256(), nullptr) != 1)
        std::abort();
}

void Sha256::Update(const void* data, size_t size)
{
    // An empty update skips the call, so data may be null when size is zero.
    if (size > 0 && EVP_DigestUpdate(mContext, data, size) != 1)
        std::abort();
}

Sha256::Digest Sha256::Finish()
{
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(mContext, digest.data(), &length) != 1 || length != kDigestSize)
        std::abort();
    Reset();
    return digest;
}

Sha256::Digest Sha256::Of(const void* data, size_t size)
{
    Sha256 hash;
    hash.Update(data, size);
    return hash.Finish();
}

std::string Sha256::ToHex(const Digest& digest)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest)
    {
        // High nibble first: 0xA5 becomes "a5", so a digest gives 64 characters.
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 15]);
    }
    return text;
}

} // namespace Vask
