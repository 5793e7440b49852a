#pragma once

#include "content/BufferPool.h"
#include "content/DiffInstruction.h"
#include "content/FileCabinet.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Vask::DiffArchive
{

class ZipIn;

// A loaded patch archive: the files before the patch (initial cabinet), the files after it
// (final cabinet) and the instructions that turn one into the other.
//
// File layout (integers unsigned 32-bit little-endian): "DIFF", "ARCH", version 0, then one
// zlib stream holding the body: initial cabinet, final cabinet, instruction count,
// instructions. A cabinet is an entry count and entries (index, attributes, 32-byte SHA-256,
// name length, UTF-16LE name); an instruction a tag ("CHNG", "DELE", "ADD ") and its fields.
class Archive
{
  public:
    // RunInstructions results.
    static constexpr int kApplied = 0;
    static constexpr int kNotApplied = 1; // nothing done: no working copy, or a start file differs
    static constexpr int kBadResult = 2;  // carried out on the working copy, a result differs
    static constexpr uint32_t kTagChange = 0x474E4843; // "CHNG"
    static constexpr uint32_t kTagRemove = 0x454C4544; // "DELE"
    static constexpr uint32_t kTagAdd = 0x20444441;    // "ADD "
    static constexpr size_t kDefaultMaxBodySize = size_t(64) << 20;

    Archive() = default;
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The largest decompressed body accepted (64 MiB by default).
    void SetMaxBodySize(size_t bytes) { mMaxBodySize = bytes; }

    // Loads an archive; on false GetError says why and the archive is only fit to be destroyed.
    bool LoadFromFile(const std::wstring& path);
    bool LoadFromFile(const std::string& path);
    // Reads the body of a version 0 archive from the file positioned after the header, and
    // closes the file.
    bool LoadFileVersion0(FILE* file);
    bool ReadCabinetVersion0(ZipIn* stream, FileCabinet* cabinet);

    // Applies the archive to a folder through a working copy beside it; see the result codes.
    // The target is replaced only by a fully verified copy, and is left as it was otherwise.
    int RunInstructions(const std::wstring& targetFolder);

    const FileCabinet& GetInitialCabinet() const { return mInitialCabinet; }
    const FileCabinet& GetFinalCabinet() const { return mFinalCabinet; }
    const std::vector<std::unique_ptr<DiffInstruction>>& GetInstructions() const { return mInstructions; }
    const std::string& GetError() const { return mError; }

  private:
    // Deletes the instructions and entries and gives the body back to the pool.
    void Clear();
    bool Fail(const std::string& error);
    bool ReadInstruction(ZipIn* stream);

    FileCabinet mInitialCabinet;
    FileCabinet mFinalCabinet;
    std::vector<std::unique_ptr<DiffInstruction>> mInstructions;
    // The decompressed body; the instructions' bytes point into it.
    ByteVector mBody;
    size_t mMaxBodySize = kDefaultMaxBodySize;
    std::string mError;
};

} // namespace Vask::DiffArchive
