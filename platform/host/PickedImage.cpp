/*
 * Compresses RGBA pixels to a JPEG in memory. EncodeJpeg checks the arguments and owns the output
 * buffer, while EncodeRows drives libjpeg and turns its fatal errors into a false return by way of
 * setjmp and longjmp.
 */
#include "platform/host/PickedImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace Vask
{

namespace
{

constexpr int kMaxSide = 16384;
// Tighter than the side limit alone: 8192 x 8192 is exactly this many pixels and passes, 16384 x
// 16384 is four times too many.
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

// manager must stay the first member: JpegErrorExit gets a pointer to it and casts that to the
// whole struct.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default one ends the process. The text
// is formatted before the jump, while info is still at hand.
void JpegErrorExit(j_common_ptr info)
{
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

void JpegSilence(j_common_ptr, int) {}

// The libjpeg parts keep no C++ objects with destructors alive across a longjmp.
bool EncodeRows(const uint8_t* rgba, int width, int height, int quality, unsigned char** buffer,
                unsigned long* size, std::string* message)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegSilence;
    // Set before the first library call that can fail; an error in any later call lands here with
    // a nonzero value.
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
    // The defaults depend on in_color_space, so it is set first; they also reset the quality, so
    // that comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // next_scanline is advanced by jpeg_write_scanlines. At width 100, row 3 starts at byte
        // 1200; the 64-bit product cannot overflow int.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + uint64_t(info.next_scanline) * uint64_t(width) * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool PickedImage::EncodeJpeg(const uint8_t* rgba, int width, int height, int quality,
                             std::vector<uint8_t>& out, std::string* error)
{
    // Negative sides count as 0 and are refused with the empty ones.
    if (rgba == nullptr || !SizeAllowed(uint64_t(width > 0 ? width : 0), uint64_t(height > 0 ? height : 0)))
    {
        SetError(error, "no pixels to encode");
        return false;
    }
    // With a null buffer, jpeg_mem_dest allocates the output with malloc, hence std::free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string message;
    // Quality is clamped to 0..100: -5 becomes 0 and 150 becomes 100. out is written only on
    // success and otherwise keeps its contents.
    const bool ok = EncodeRows(rgba, width, height,
                               quality < 0     ? 0
                               : quality > 100 ? 100
                                               : quality,
                               &buffer, &size, &message);
    if (ok)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok)
        SetError(error, "JPEG encoding failed: " + message);
    return ok;
}

} // namespace Vask
