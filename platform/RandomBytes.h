#pragma once

#include <cstddef>

namespace Vask
{

// Fills the buffer with cryptographically strong random bytes (OpenSSL's RAND_bytes); false
// when the generator cannot deliver, in which case the buffer must not be used.
bool RandomBytes(void* buffer, size_t size);

} // namespace Vask
