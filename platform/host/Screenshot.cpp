/*
 * Reads the portrait target back from GL, turns it into the image the player sees and stores that
 * as a PNG. Capture reads the whole target in one call, then picks one source pixel for each
 * output pixel through ScreenOrientation. WritePng encodes into a temporary file and renames it
 * only after the data has been flushed, synced and closed. libpng reports errors by a long jump,
 * which EncodePng turns into a false return with a message.
 */
#include "platform/host/Screenshot.h"

#include "platform/host/HostSupport.h"
#include "platform/host/OesFramebuffer.h"
#include "platform/host/ScreenOrientation.h"
#include "platform/host/ScreenTarget.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// Shared by EncodePng and PngError through libpng's error pointer. The message is copied in, cut
// to 199 characters if longer, so that it can be read after the jump.
struct PngErrorState
{
    jmp_buf jump;
    char message[200] = {};
};

// libpng requires that an error handler does not return, so this jumps back to the setjmp in
// EncodePng, where the structs are freed.
void PngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    longjmp(state->jump, 1);
}

// Passing a handler that does nothing keeps libpng from printing warnings to stderr, as its
// default one does.
void PngWarning(png_structp, png_const_charp) {}

// Encodes the image to an open file; false with a message on any libpng error.
bool EncodePng(FILE* file, const ScreenImage& image, std::string& message)
{
    PngErrorState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
    if (png == nullptr)
    {
        message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        message = "out of memory";
        return false;
    }
    // Built before setjmp: a jump back then skips no destructor, and the vector is still released
    // on the error return.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    if (setjmp(state.jump))
    {
        png_destroy_write_struct(&png, &info);
        message = state.message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The rows point straight into the image, 3 bytes a pixel without padding, so the image must
    // outlive the write. The cast only satisfies libpng's non-const row type.
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            image.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool Screenshot::Capture(const ScreenTarget& screen, int orientation, ScreenImage& image, std::string* error)
{
    const int S = screen.Width();
    const int L = screen.Height();
    int width = 0;
    int height = 0;
    if (!ScreenOrientation::SeenSize(orientation, S, L, width, height))
    {
        SetHostError(error, "orientation " + std::to_string(orientation) + " is not one of 1 to 4");
        return false;
    }

    const OesFramebuffer& fbo = OesFramebuffer::Get();
    GLint previousFramebuffer = 0;
    GLint previousAlignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    // Clears older errors so that readError speaks for the readback alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(S) * static_cast<size_t>(L) * 4);
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, screen.Framebuffer());
    // Each row is S * 4 bytes, a multiple of 4, so this alignment adds no padding and the buffer
    // size above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, S, L, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const GLenum readError = glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
    if (readError != GL_NO_ERROR)
    {
        SetHostError(error, "reading the screen back failed (GL error " + std::to_string(readError) + ")");
        return false;
    }

    // GL rows run bottom-up: portrait row py (top-down) is GL row L - 1 - py.
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int px = 0;
            int py = 0;
            // The result can be ignored because SeenSize has already rejected orientations outside
            // 1 to 4.
            ScreenOrientation::SeenPixelToPortrait(orientation, x, y, S, L, px, py);
            // With S = 320, L = 480 and orientation 3, seen (0, 0) is portrait (319, 0), which is
            // GL row 479 and pixel 479 * 320 + 319 = 153599, the last one in the buffer.
            const uint8_t* from =
                rgba.data() +
                (static_cast<size_t>(L - 1 - py) * static_cast<size_t>(S) + static_cast<size_t>(px)) * 4;
            uint8_t* to = image.rgb.data() +
                          (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return true;
}

bool Screenshot::WritePng(const std::string& path, const ScreenImage& image, std::string* error)
{
    // EncodePng computes row addresses from width and height alone, so a shorter buffer would be
    // read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    {
        SetHostError(error, "the image to write to " + path + " is empty or malformed");
        return false;
    }
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the X characters in place, so temp holds the real file name from here on.
    // Being in the same folder keeps the later rename within one file system.
    const int fd = mkstemp(temp.data());
    if (fd < 0)
    {
        SetHostError(error, "cannot create a file next to " + path + ": " + std::strerror(errno));
        return false;
    }
    fchmod(fd, 0644); // mkstemp makes the file private; a screenshot is an ordinary file
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr)
    {
        // Kept at once, since close and unlink may overwrite errno.
        const int err = errno;
        close(fd);
        unlink(temp.c_str());
        SetHostError(error, "cannot write " + temp + ": " + std::strerror(err));
        return false;
    }
    std::string message;
    bool ok = EncodePng(file, image, message);
    // The data must reach the disk before the rename, or a crash could leave path naming an
    // incomplete file.
    if (ok && (std::fflush(file) != 0 || fsync(fileno(file)) != 0))
    {
        ok = false;
        message = std::strerror(errno);
    }
    // The stream is closed even after a failure, which also closes fd. A close error is reported
    // only if no earlier message would be lost.
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        message = std::strerror(errno);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
    {
        ok = false;
        message = std::strerror(errno);
    }
    if (!ok)
    {
        unlink(temp.c_str());
        SetHostError(error, "cannot write " + path + ": " + message);
        return false;
    }
    return true;
}

bool Screenshot::Save(const ScreenTarget& screen, int orientation, const std::string& path,
                      std::string* error)
{
    ScreenImage image;
    return Capture(screen, orientation, image, error) && WritePng(path, image, error);
}

} // namespace Vask
