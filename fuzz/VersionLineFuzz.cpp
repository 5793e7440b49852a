// libFuzzer target for the version line parser and the version order: the input is split at its
// first NUL byte into two lines, both parsed, then compared both ways.

#include "content/VersionFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t split = bytes.find('\0');
    std::string first = bytes.substr(0, split);
    std::string second = split == std::string::npos ? std::string() : bytes.substr(split + 1);
    Vask::DynamicContent::VersionFile a("1.0.0.0", 24), b("1.0.0.0", 24);
    bool parsed = a.parseVersionInfo(first);
    b.parseVersionInfo(second);
    if (!parsed && a.getVersion() != "1.0.0.0")
        std::abort(); // a refused line must change nothing
    // The order is strict: never both ways, never a version above itself.
    if ((a > b && b > a) || a > a)
        std::abort();
    Vask::DynamicContent::VersionFile raw(first, 24), other(second, 24);
    if (raw > other && other > raw)
        std::abort();
    return 0;
}
