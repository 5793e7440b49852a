/*
 * Decodes the first image of a GIF file into 32-bit pixels. ReadGIFImage consumes the file
 * strictly in sequence: signature, screen header, optional global colour table, extension blocks,
 * image descriptor, optional local table, then the LZW data, which DecodeImage expands straight
 * into the pixel buffer. Damage in the headers gives null, while damage in the pixel data gives an
 * image that is only partly filled.
 */
#include "framework/graphics/ImageLib.h"

#include <cstring>
#include <vector>

namespace ImageLib
{

namespace
{

constexpr int kMaxCodes = 4096;
constexpr int kStackSize = kMaxCodes + 1;
// At 11 the clear code is 2048 and codes start 12 bits wide, which still fits the 4096 entries; at
// 12 the clear code itself would fall outside the tables.
constexpr int kMaxMinCodeSize = 11;

// One data sub-block into buffer (256 bytes): its length, 0 for the terminator or a failed read.
int ReadBlobBlock(FILE* file, uint8_t* buffer)
{
    // The length is one byte, so at most 255 bytes follow and the caller's 256 byte buffer is
    // enough.
    const int count = fgetc(file);
    if (count == EOF || count == 0)
        return 0;
    if (fread(buffer, 1, size_t(count), file) != size_t(count))
        return 0;
    return count;
}

// Makes opaque pixels with red in the low byte: 10 20 30 in hex becomes 0xFF302010. A table cut
// short by the end of the file fails as a whole.
bool ReadColorTable(FILE* file, int count, std::vector<uint32_t>* table)
{
    std::vector<uint8_t> rgb(size_t(count) * 3);
    if (fread(rgb.data(), 1, rgb.size(), file) != rgb.size())
        return false;
    table->resize(size_t(count));
    for (int i = 0; i < count; ++i)
        (*table)[size_t(i)] = uint32_t(rgb[size_t(i) * 3]) | (uint32_t(rgb[size_t(i) * 3 + 1]) << 8) |
                              (uint32_t(rgb[size_t(i) * 3 + 2]) << 16) | 0xFF000000u;
    return true;
}

// Low byte first: 2C 01 in hex is 300. Values from 0x8000 up come out negative, which ReadGIFImage
// relies on to refuse such sizes.
int16_t Signed16(const uint8_t* bytes)
{
    int16_t value = int16_t(uint16_t(bytes[0] | (bytes[1] << 8)));
    FixBytes(value);
    return value;
}

// LZW-decodes the image data into bits (already zeroed). Stops at the end code, at the end of
// the data, or at a corrupt code; the pixels not reached stay transparent black.
void DecodeImage(FILE* file, int minCodeSize, int width, int height, bool interlaced,
                 const std::vector<uint32_t>& palette, int transparent, uint32_t* bits)
{
    // Each table entry is a string of pixels stored as its last pixel (suffix) and the code for
    // the rest (prefix). Walking a chain therefore yields pixels last to first, and the stack
    // turns them round.
    std::vector<uint16_t> prefix(kMaxCodes, 0);
    std::vector<uint8_t> suffix(kMaxCodes, 0);
    std::vector<uint8_t> stack(kStackSize, 0);
    uint8_t block[256];

    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int nextFree = clear + 2;
    // -1 means that no code has been read since the last clear, so there is no string to extend
    // yet.
    int previous = -1;
    int codeSize = minCodeSize + 1;
    int mask = (1 << codeSize) - 1;
    for (int code = 0; code < clear; ++code)
        suffix[size_t(code)] = uint8_t(code);
    uint32_t accumulator = 0;
    int bitCount = 0;
    uint8_t first = 0;
    int blockLength = 0;
    int blockPos = 0;
    int sp = 0;

    // Fills the stack with the pixels of the next code; false when decoding ends.
    auto nextCode = [&]() -> bool
    {
        for (;;)
        {
            // Codes are packed from the low bits up and may straddle bytes and sub-blocks, so
            // leftover bits stay in the accumulator. It never holds more than 11 + 8 = 19 bits.
            while (bitCount < codeSize)
            {
                if (blockPos >= blockLength)
                {
                    blockLength = ReadBlobBlock(file, block);
                    blockPos = 0;
                    if (blockLength == 0)
                        return false;
                }
                accumulator += uint32_t(block[blockPos++]) << bitCount;
                bitCount += 8;
            }
            int code = int(accumulator & uint32_t(mask));
            accumulator >>= codeSize;
            bitCount -= codeSize;
            // A code equal to nextFree is still valid: it names the entry about to be added.
            // Anything higher cannot have been defined.
            if (code > nextFree || code == end)
                return false;
            if (code == clear)
            {
                codeSize = minCodeSize + 1;
                mask = (1 << codeSize) - 1;
                nextFree = clear + 2;
                previous = -1;
                continue;
            }
            // The first code after a clear stands for a single pixel and adds no table entry.
            if (previous < 0)
            {
                stack[size_t(sp++)] = suffix[size_t(code)];
                previous = code;
                first = suffix[size_t(code)];
                return true;
            }
            const int incoming = code;
            // The entry being defined is the previous string plus that string's own first pixel.
            // If the previous code stood for 5 7, this pushes 5, then the walk pushes 7 and 5, and
            // popping gives 5 7 5.
            if (code >= nextFree)
            {
                stack[size_t(sp++)] = first;
                code = previous;
            }
            while (code >= clear)
            {
                // A chain longer than the table is corrupt (a code that names itself).
                if (sp >= kStackSize - 1)
                    return false;
                stack[size_t(sp++)] = suffix[size_t(code)];
                code = prefix[size_t(code)];
            }
            first = suffix[size_t(code)];
            if (nextFree >= kMaxCodes)
                return false;
            stack[size_t(sp++)] = first;
            // The new entry is the previous string extended by the first pixel of the current one.
            prefix[size_t(nextFree)] = uint16_t(previous);
            suffix[size_t(nextFree)] = first;
            ++nextFree;
            // Codes widen once nextFree no longer fits: at 512 the size goes from 9 to 10 and the
            // mask from 511 to 511 + 512 = 1023. The width stops at 12 bits.
            if ((nextFree & mask) == 0 && nextFree < kMaxCodes)
            {
                ++codeSize;
                mask += nextFree;
            }
            // The code as read, since code itself has been walked down to its root by now.
            previous = incoming;
            return true;
        }
    };

    // Interlaced rows arrive in four passes. For height 10 these are rows 0 8, then 4, then 2 6,
    // then 1 3 5 7 9.
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    const int passes = interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        const int start = interlaced ? kPassStart[pass] : 0;
        const int step = interlaced ? kPassStep[pass] : 1;
        for (int y = start; y < height; y += step)
        {
            uint32_t* row = bits + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x)
            {
                // One code can cover several pixels and run on into the next row, so a new one is
                // read only when the stack is empty.
                if (sp == 0 && !nextCode())
                    return;
                const int index = stack[size_t(--sp)];
                // Indexes outside the colour table have no colour: transparent.
                row[x] =
                    (index == transparent || size_t(index) >= palette.size()) ? 0 : palette[size_t(index)];
            }
        }
    }
}

} // namespace

Image* ReadGIFImage(FILE* file)
{
    uint8_t signature[6];
    if (fread(signature, 1, 6, file) != 6 ||
        (memcmp(signature, "GIF87", 5) != 0 && memcmp(signature, "GIF89", 5) != 0))
        return nullptr;
    uint8_t screen[7];
    if (fread(screen, 1, 7, file) != 7)
        return nullptr;
    const uint8_t screenFlags = screen[4];
    std::vector<uint32_t> globalTable;
    if ((screenFlags & 0x80) != 0 && !ReadColorTable(file, 1 << ((screenFlags & 7) + 1), &globalTable))
        return nullptr;

    int transparent = -1;
    for (;;)
    {
        const int introducer = fgetc(file);
        if (introducer == EOF || introducer == ';')
            return nullptr;
        if (introducer == ',')
            break;
        if (introducer != '!')
            continue;
        const int label = fgetc(file);
        if (label == EOF)
            return nullptr;
        uint8_t block[256];
        uint8_t last[256];
        int lastLength = 0;
        int length;
        // Every extension is read through to its terminator to stay in step with the file; only
        // its last sub-block is kept.
        while ((length = ReadBlobBlock(file, block)) > 0)
        {
            memcpy(last, block, size_t(length));
            lastLength = length;
        }
        // Label 0xF9 is the graphic control extension: bit 0 of its first byte says that the
        // fourth byte is a transparent colour index.
        if (label == 0xF9 && lastLength >= 4 && (last[0] & 1) != 0)
            transparent = last[3];
    }

    uint8_t descriptor[9];
    if (fread(descriptor, 1, 9, file) != 9)
        return nullptr;
    const int width = Signed16(descriptor + 4);
    const int height = Signed16(descriptor + 6);
    const uint8_t flags = descriptor[8];
    if (width <= 0 || height <= 0)
    {
        if (width < 0 || height < 0)
            printf("ImageLib: GIF image size %d x %d is out of range\n", width, height);
        return nullptr;
    }
    const bool interlaced = (flags & 0x40) != 0;

    // A local table replaces the global one. With neither, the palette is empty and every index
    // decodes as transparent.
    std::vector<uint32_t> palette;
    if ((flags & 0x80) != 0)
    {
        if (!ReadColorTable(file, 1 << ((flags & 7) + 1), &palette))
            return nullptr;
    }
    else
        palette.swap(globalTable);
    globalTable.clear();

    const int minCodeSize = fgetc(file);
    if (minCodeSize == EOF)
        return nullptr;
    if (minCodeSize > kMaxMinCodeSize)
    {
        printf("ImageLib: GIF code size %d is out of range\n", minCodeSize);
        return nullptr;
    }
    // Must be zeroed, because DecodeImage can return before it has written every pixel.
    uint32_t* bits = AllocatePixels(width, height, "GIF image");
    if (bits == nullptr)
        return nullptr;
    DecodeImage(file, minCodeSize, width, height, interlaced, palette, transparent, bits);
    return new Image(width, height, bits);
}

Image* GetGIFImage(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    Image* image = ReadGIFImage(file);
    fclose(file);
    return image;
}

} // namespace ImageLib
