#include "framework/audio/StatusCheckedCall.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Vask
{

long StatusCheckedCall(long status, const char* callText)
{
    if (status != 0)
    {
        // The four bytes of the 32-bit status code in memory order, as characters.
        int32_t code = int32_t(status);
        char fourCC[5] = {};
        std::memcpy(fourCC, &code, 4);
        std::printf("%s error %ld (%.4s)\n", callText, status, fourCC);
    }
    return status;
}

} // namespace Vask
