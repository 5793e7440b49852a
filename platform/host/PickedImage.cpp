#include "platform/host/PickedImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace Vask
{

namespace
{

constexpr int kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

void SetError(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
}

bool SizeAllowed(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

bool LoadPng(const std::vector<uint8_t>& bytes, PickedImage& image, std::string* error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    {
        SetError(error, std::string("not a readable PNG: ") + png.message);
        return false;
    }
    if (!SizeAllowed(png.width, png.height))
    {
        png_image_free(&png);
        SetError(error, "the PNG is too large");
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr))
    {
        SetError(error, std::string("corrupt PNG: ") + png.message);
        png_image_free(&png);
        return false;
    }
    image.width = int(png.width);
    image.height = int(png.height);
    image.orientation = 0;
    image.rgba = std::move(pixels);
    return true;
}

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

void JpegSilence(j_common_ptr, int) {}

// The libjpeg parts keep no C++ objects with destructors alive across a longjmp.
bool DecodeJpeg(const std::vector<uint8_t>& bytes, uint8_t* pixels, uint64_t capacity, int& width, int& height,
                bool sizeOnly, std::string* message)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegSilence;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        *message = error.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    width = int(info.image_width);
    height = int(info.image_height);
    if (sizeOnly || !SizeAllowed(info.image_width, info.image_height) ||
        uint64_t(width) * uint64_t(height) * 4 > capacity)
    {
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels + uint64_t(info.output_scanline) * uint64_t(width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool LoadJpeg(const std::vector<uint8_t>& bytes, PickedImage& image, std::string* error)
{
    int width = 0;
    int height = 0;
    std::string message;
    if (!DecodeJpeg(bytes, nullptr, 0, width, height, true, &message))
    {
        SetError(error, "not a readable JPEG: " + message);
        return false;
    }
    if (!SizeAllowed(uint64_t(width), uint64_t(height)))
    {
        SetError(error, "the JPEG is too large");
        return false;
    }
    std::vector<uint8_t> pixels(uint64_t(width) * uint64_t(height) * 4);
    if (!DecodeJpeg(bytes, pixels.data(), pixels.size(), width, height, false, &message))
    {
        SetError(error, "corrupt JPEG: " + message);
        return false;
    }
    image.width = width;
    image.height = height;
    image.orientation = 0;
    image.rgba = std::move(pixels);
    return true;
}

bool EncodeRows(const uint8_t* rgba, int width, int height, int quality, unsigned char** buffer,
                unsigned long* size, std::string* message)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegSilence;
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        *message = error.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgba + uint64_t(info.next_scanline) * uint64_t(width) * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool PickedImage::Load(const std::string& path, PickedImage& image, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        SetError(error, "cannot open \"" + path + "\"");
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    // A photo file larger than this is not one the picker takes.
    if (length < 0 || length > std::streamoff(256) * 1024 * 1024)
    {
        SetError(error, "\"" + path + "\" is not a photo file");
        return false;
    }
    file.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), length))
    {
        SetError(error, "cannot read \"" + path + "\"");
        return false;
    }
    PickedImage loaded;
    std::string message;
    bool ok = false;
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
        ok = LoadPng(bytes, loaded, &message);
    else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        ok = LoadJpeg(bytes, loaded, &message);
    else
        message = "neither a PNG nor a JPEG file";
    if (!ok)
    {
        SetError(error, "\"" + path + "\": " + message);
        return false;
    }
    image = std::move(loaded);
    return true;
}

bool PickedImage::EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                             std::string* error)
{
    if (rgba == nullptr || !SizeAllowed(uint64_t(width > 0 ? width : 0), uint64_t(height > 0 ? height : 0)))
    {
        SetError(error, "no pixels to encode");
        return false;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string message;
    const bool ok = EncodeRows(rgba, width, height, quality < 0 ? 0 : quality > 100 ? 100 : quality, &buffer, &size,
                               &message);
    if (ok)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok)
        SetError(error, "JPEG encoding failed: " + message);
    return ok;
}

} // namespace Vask
