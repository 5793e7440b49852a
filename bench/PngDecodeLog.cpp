/*
 * Takes the place of png_init_io: finds the path behind the open file through /proc and logs it
 * under the lock, then passes the call on to libpng.
 */
#include "bench/PngDecodeLog.h"

#include <png.h>

#include <cstdio>

#include <unistd.h>

namespace VaskBench
{

PngDecodeLog& ThePngDecodeLog()
{
    static PngDecodeLog log;
    return log;
}

} // namespace VaskBench

extern "C" void __real_png_init_io(png_structp png, png_FILE_p file);

extern "C" void __wrap_png_init_io(png_structp png, png_FILE_p file)
{
    VaskBench::PngDecodeLog& log = VaskBench::ThePngDecodeLog();
    std::lock_guard<std::mutex> guard(log.lock);
    if (log.on && file != nullptr)
    {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(::fileno(file));
        const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
        if (length > 0)
        {
            // readlink adds no terminating zero, so the string is built from the length.
            log.paths.insert(std::string(path, size_t(length)));
            ++log.decodes;
        }
    }
    __real_png_init_io(png, file);
}
