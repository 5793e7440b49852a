#pragma once

#include <array>
#include <cstddef>
#include <string>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace Vask
{

// Incremental SHA-256 (FIPS 180-2) over OpenSSL's libcrypto.
class Sha256
{
  public:
    static constexpr size_t kDigestSize = 32;
    using Digest = std::array<unsigned char, kDigestSize>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Starts over, forgetting every byte fed so far.
    void Reset();
    void Update(const void* data, size_t size);
    // The digest of every byte fed since the start; the object starts over afterwards.
    Digest Finish();

    static Digest Of(const void* data, size_t size);
    static std::string ToHex(const Digest& digest);

  private:
    EVP_MD_CTX* mContext;
};

} // namespace Vask
