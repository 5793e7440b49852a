// libFuzzer target for the TGA reader (header, ID field, colour map and pixels).

#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageReader(data, size, ImageLib::ReadTGAImage);
}
