/*
 * Draws the bytes from OpenSSL in pieces and stops at the first piece that fails.
 */
#include "platform/RandomBytes.h"

#include <climits>
#include <openssl/rand.h>

namespace Vask
{

bool RandomBytes(void* buffer, size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(buffer);
    while (size > 0)
    {
        // RAND_bytes takes its count as an int.
        int piece = size > size_t(INT_MAX) ? INT_MAX : int(size);
        if (RAND_bytes(p, piece) != 1)
            return false;
        p += piece;
        size -= size_t(piece);
    }
    return true;
}

} // namespace Vask
