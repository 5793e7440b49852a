// Reads arbitrary bytes as the head of a replay file, as the replay browser lists it: every read
// must stay inside the bytes, and a complete head must hold what it promised.

#include "game/screens/ReplayThumbnailsWidget.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vask::ReplayHeader header;
    const bool complete = Vask::ReadReplayHeader(data, size, &header);
    if (complete && header.mStateVersion > 87)
        std::abort();
    if (header.mCaption.size() > size)
        std::abort();
    return 0;
}
