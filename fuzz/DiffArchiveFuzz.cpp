// libFuzzer target for the patch archive reader: the input is the archive file's bytes. Inputs
// that do not start with the header get it put in front, so the fuzzer spends its time on the
// compressed body; the first byte then picks whether the rest is the raw stream or a body that
// is compressed here.

#include "FuzzScratch.h"
#include "content/Archive.h"
#include "tools/mkpatch/ArchiveWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size < 8 || std::memcmp(data, "DIFFARCH", 8) != 0)
    {
        if (size == 0)
            return 0;
        std::string rest = bytes.substr(1);
        bytes = Vask::DiffArchive::ArchiveWriter::WithHeader(
            (data[0] & 1) ? Vask::DiffArchive::ArchiveWriter::Compress(rest) : rest);
    }
    static const std::string path = VaskFuzz::ScratchFolder() + "archive.vzu";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    Vask::DiffArchive::Archive archive;
    archive.SetMaxBodySize(4 << 20);
    archive.LoadFromFile(path);
    return 0;
}
