/*
 * Loads texture files into new DDImage objects. Both public loaders go through LoadTexFile, which
 * settles the path, opens the file and has Read check the header and fetch the pixels, either
 * directly or through the zlib inflater. A failed check makes Read return false, which becomes a
 * null image. Read sets the format and size in Data only after the pixels have arrived in full.
 */
#include "framework/graphics/TexImageFile.h"

#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"

#include <zlib.h>

namespace Vask
{

namespace TexImageFile
{

int GetBytesPerPixel(int format)
{
    switch (format)
    {
    case PixelFormat_RGBA8888:
        return 4;
    case PixelFormat_RGBA4444:
    case PixelFormat_RGBA5551:
    case PixelFormat_RGB565:
        return 2;
    default:
        printf("Unsupported pixel format!\n");
        return -1;
    }
}

int UncompressFileToBuffer(FILE* file, char* out, int outSize, int* written)
{
    // Value initialisation leaves the allocator hooks and the input pointer null, so inflateInit
    // takes zlib's default allocator and starts without input.
    z_stream stream{};
    int status = inflateInit(&stream);
    if (status != Z_OK)
        return status;
    // The output space is given once and never refilled. When a stream holds more than outSize
    // bytes, inflate stops at the limit, the loop reads on to the end of the file, and the result
    // is Z_DATA_ERROR because the stream's end was not reached.
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = uInt(outSize);
    // One buffer per call: the loading thread and the main thread both load images.
    unsigned char input[4096];
    bool ended = false;
    while (!ended)
    {
        const size_t count = fread(input, 1, sizeof(input), file);
        if (ferror(file))
        {
            inflateEnd(&stream);
            return -1;
        }
        // The file ran out before the stream ended; ended is still false, so a truncated file is
        // reported as Z_DATA_ERROR.
        if (count == 0)
            break;
        stream.next_in = input;
        stream.avail_in = uInt(count);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_MEM_ERROR || status == Z_DATA_ERROR)
        {
            inflateEnd(&stream);
            return status;
        }
        // Z_NEED_DICT is a positive status, not an error code, and there is no dictionary to
        // supply, so it is turned into a data error.
        if (status == Z_NEED_DICT)
        {
            inflateEnd(&stream);
            return Z_DATA_ERROR;
        }
        ended = status == Z_STREAM_END;
    }
    if (written != nullptr)
        *written = int(stream.total_out);
    inflateEnd(&stream);
    return ended ? Z_OK : Z_DATA_ERROR;
}

namespace
{

// Puts the low byte first whatever the machine's own byte order: the bytes 0x75 0x0A give 0x0A75.
// On a short read the value is left untouched.
bool Read16(FILE* file, uint16_t* value)
{
    uint8_t bytes[2];
    if (fread(bytes, 1, 2, file) != 2)
        return false;
    *value = uint16_t(bytes[0] | (bytes[1] << 8));
    return true;
}

} // namespace

bool Read(FILE* file, bool compressed, const char* name, Data* data)
{
    if (fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = ftell(file);
    if (size < 0 || fseek(file, 0, SEEK_SET) != 0 || size <= 8)
        return false;
    uint16_t magic = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t format = 0;
    if (!Read16(file, &magic) || magic != kMagic || !Read16(file, &width) || width == 0 ||
        !Read16(file, &height) || height == 0 || !Read16(file, &format))
        return false;
    const int bytesPerPixel = GetBytesPerPixel(format);
    if (bytesPerPixel < 0)
    {
        printf("%s - invalid file %s\n", compressed ? "LoadCompressedTexImage" : "LoadTexImage", name);
        return false;
    }
    // Widening to 64 bits comes before the multiplication because 65535 x 65535 does not fit a
    // 32-bit int. The limit is checked before the pixel buffer is sized, so a damaged header
    // cannot ask for a huge allocation.
    if (int64_t(width) * height > ImageLib::gMaxImagePixels.load(std::memory_order_relaxed))
    {
        printf("%s - image too large in %s\n", compressed ? "LoadCompressedTexImage" : "LoadTexImage", name);
        return false;
    }
    const int64_t dataSize = int64_t(width) * height * bytesPerPixel;
    if (!compressed)
    {
        // A raw file must match its header to the byte: a 4 x 2 RGB565 image needs 16 bytes of
        // pixels, so the file must be exactly 24 bytes long.
        if (size - 8 != dataSize)
        {
            printf("LoadTexImage - invalid file %s\n", name);
            return false;
        }
        data->mPixels.resize(size_t(dataSize));
        if (fread(data->mPixels.data(), 1, size_t(dataSize), file) != size_t(dataSize))
        {
            printf("LoadTexImage - invalid file %s\n", name);
            return false;
        }
    }
    else
    {
        data->mPixels.assign(size_t(dataSize), 0);
        int written = 0;
        const int status = UncompressFileToBuffer(file, reinterpret_cast<char*>(data->mPixels.data()),
                                                  int(dataSize), &written);
        // The stream must end and fill the image exactly.
        if (status != Z_OK || written != dataSize)
        {
            printf("LoadCompressedTexImage - invalid file %s\n", name);
            return false;
        }
    }
    data->mFormat = format;
    data->mWidth = width;
    data->mHeight = height;
    return true;
}

} // namespace TexImageFile

namespace
{

DDImage* LoadTexFile(const char* path, const char* extension, bool compressed)
{
    const std::string fileName = GetFileName(path, false);
    // The last dot decides: "ball.v2.tex" has the extension ".tex", while "ball.v2" counts as
    // having a foreign one and is refused.
    const size_t dot = fileName.rfind('.');
    std::string filePath = path;
    if (dot != std::string::npos)
    {
        const std::string own = fileName.substr(dot);
        if (compressed ? own != extension : strcasecmp(own.c_str(), extension) != 0)
            return nullptr;
    }
    else
        filePath += extension;
    FILE* file = fopen(filePath.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    TexImageFile::Data data;
    const bool ok = TexImageFile::Read(file, compressed, path, &data);
    fclose(file);
    if (!ok)
        return nullptr;
    return new DDImage(PixelFormat(data.mFormat), data.mWidth, data.mHeight, data.mPixels.data());
}

} // namespace

DDImage* LoadCompressedTexImage(const char* path)
{
    return LoadTexFile(path, ".txz", true);
}

DDImage* LoadTexImage(const char* path)
{
    return LoadTexFile(path, ".tex", false);
}

} // namespace Vask
