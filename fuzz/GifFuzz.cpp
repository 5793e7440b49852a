// libFuzzer target for the GIF reader (signature, blocks, colour tables and LZW data).

#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageReader(data, size, ImageLib::ReadGIFImage);
}
