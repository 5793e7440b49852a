#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask::DiffArchive
{

// Writes a patch archive field by field: the body is built with the Put calls (which write
// exactly what they are given, so tests can make damaged archives too), and Finish wraps it in
// the header and one zlib stream.
class ArchiveWriter
{
  public:
    void PutU32(uint32_t value);
    void PutBytes(const void* data, size_t size);
    void PutBytes(const std::string& bytes) { PutBytes(bytes.data(), bytes.size()); }
    // A name as its UTF-16 unit count and units (code points above 0xFFFF as surrogate pairs).
    void PutName(const std::wstring& name);
    void PutUnits(const std::vector<uint16_t>& units);
    // One cabinet entry; the hash is 32 bytes.
    void PutEntry(uint32_t index, const std::string& hash, const std::wstring& name,
                  uint32_t attributes = 0x80);
    void PutTag(const char* tag) { PutBytes(tag, 4); }

    const std::string& Body() const { return mBody; }

    // "DIFF", "ARCH", the version, then the body compressed as one zlib stream.
    std::string Finish(uint32_t version = 0) const;
    // The same around any stream bytes (for damaged streams).
    static std::string WithHeader(const std::string& stream, uint32_t version = 0);
    static std::string Compress(const std::string& body);

  private:
    std::string mBody;
};

} // namespace Vask::DiffArchive
