#pragma once

// Every PNG file a program decodes while the log is on, whichever code reads it (images, glyph
// sheets, character strips): the decoder hands its open file to libpng, whose set-up call is
// wrapped at link time (-Wl,--wrap=png_init_io, with PngDecodeLog.cpp in the program).

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace VaskBench
{

struct PngDecodeLog
{
    std::mutex lock;
    std::set<std::string> paths;
    // More decodes than paths means a file was decoded twice.
    int decodes = 0;
    std::atomic<bool> on{false};
};

PngDecodeLog& ThePngDecodeLog();

} // namespace VaskBench
