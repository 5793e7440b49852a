/*
 * Derives key bytes from a password and salt with OpenSSL's PBKDF2.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

namespace Vask
{

bool Pbkdf2::HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t length,
                      std::vector<uint8_t>& key)
{
    // Refused arguments leave key untouched, whereas a failed derivation empties it.
    if (iterations < 1 || length == 0)
        return false;
    // OpenSSL writes in place, so the vector needs its full size beforehand.
    key.assign(length, 0);
    int ok = PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()),
                               iterations, EVP_sha1(), int(length), key.data());
    if (ok != 1)
        key.clear();
    return ok == 1;
}

} // namespace Vask
