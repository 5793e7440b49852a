/*
 * Decodes a JPEG file into opaque 32-bit pixels through libjpeg. Library errors do not return:
 * my_error_exit jumps back into ReadJPEG, which frees what exists and gives null. The pixel
 * pointer therefore lives in GetJPEGImage, which also owns the file and closes it on either
 * outcome.
 */
#include "framework/graphics/ImageLib.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace ImageLib
{

namespace
{

struct my_error_mgr
{
    // Must stay the first member, as my_error_exit casts the jpeg_error_mgr pointer back to the
    // whole struct.
    jpeg_error_mgr pub;
    jmp_buf setjmp_buffer;
};

void my_error_exit(j_common_ptr cinfo)
{
    my_error_mgr* err = reinterpret_cast<my_error_mgr*>(cinfo->err);
    (*cinfo->err->output_message)(cinfo);
    longjmp(err->setjmp_buffer, 1);
}

// bitsOut points to a volatile pointer in the caller, since a local changed after setjmp has no
// reliable value after longjmp.
Image* ReadJPEG(FILE* file, uint32_t* volatile* bitsOut)
{
    jpeg_decompress_struct cinfo;
    my_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = my_error_exit;
    if (setjmp(jerr.setjmp_buffer))
    {
        jpeg_destroy_decompress(&cinfo);
        // Null until the buffer is allocated, and deleting null does nothing.
        delete[] * bitsOut;
        *bitsOut = nullptr;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header, which fills in defaults, and before the output dimensions are
    // calculated from it.
    cinfo.out_color_space = JCS_RGB;
    // The output size is known before decoding starts; the pixel buffer is made first, so every
    // error from here on goes through the jump that frees it.
    jpeg_calc_output_dimensions(&cinfo);
    const JDIMENSION width = cinfo.output_width;
    const JDIMENSION height = cinfo.output_height;
    *bitsOut = AllocatePixels(width, height, "JPEG image");
    if (*bitsOut == nullptr)
    {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 || cinfo.output_width != width || cinfo.output_height != height)
    {
        printf("ImageLib: unsupported JPEG with %d components\n", cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        delete[] * bitsOut;
        *bitsOut = nullptr;
        return nullptr;
    }
    // The row belongs to libjpeg's image pool and goes away with the decompressor.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                width * JDIMENSION(cinfo.output_components), 1);
    while (cinfo.output_scanline < height)
    {
        // Worked out before the read, which advances output_scanline.
        uint32_t* out = *bitsOut + size_t(cinfo.output_scanline) * width;
        jpeg_read_scanlines(&cinfo, row, 1);
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < width; ++x, in += 3)
            out[x] = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | 0xFF000000u;
    }
    // The Image owns the buffer from here on.
    Image* image = new Image(int(width), int(height), *bitsOut);
    *bitsOut = nullptr;
    // The image is complete; an error while finishing (trailing garbage) must not free it twice.
    if (setjmp(jerr.setjmp_buffer))
    {
        jpeg_destroy_decompress(&cinfo);
        return image;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

} // namespace

Image* GetJPEGImage(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    uint32_t* volatile bits = nullptr;
    Image* image = ReadJPEG(file, &bits);
    fclose(file);
    return image;
}

} // namespace ImageLib
