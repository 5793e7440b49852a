/*
 * Builds a patch archive in memory: the Put calls append fields to one growing body, numbers low
 * byte first, and Finish compresses that body and sets a plain header before it. The order of the
 * calls is the layout of the body, since nothing is reordered or checked on the way.
 */
#include "tools/mkpatch/ArchiveWriter.h"

#include "content/EntryName.h"

#include <stdexcept>
#include <zlib.h>

namespace Vask::DiffArchive
{

void ArchiveWriter::PutU32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        mBody.push_back(char((value >> shift) & 0xFF));
}

void ArchiveWriter::PutBytes(const void* data, size_t size)
{
    mBody.append(static_cast<const char*>(data), size);
}

void ArchiveWriter::PutName(const std::wstring& name)
{
    PutUnits(EncodeEntryName(name));
}

void ArchiveWriter::PutUnits(const std::vector<uint16_t>& units)
{
    // The count is in 16-bit units, not characters or bytes: one code point above 0xFFFF counts 2
    // and takes 4 bytes.
    PutU32(uint32_t(units.size()));
    for (uint16_t unit : units)
    {
        mBody.push_back(char(unit & 0xFF));
        mBody.push_back(char(unit >> 8));
    }
}

void ArchiveWriter::PutEntry(uint32_t index, const std::string& hash, const std::wstring& name,
                             uint32_t attributes)
{
    PutU32(index);
    PutU32(attributes);
    std::string digest = hash;
    digest.resize(32, '\0');
    PutBytes(digest);
    PutName(name);
}

std::string ArchiveWriter::Compress(const std::string& body)
{
    // size goes in as the worst-case room and comes back as the length used, so the string is cut
    // to it afterwards.
    uLongf size = compressBound(uLong(body.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                  uLong(body.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

std::string ArchiveWriter::WithHeader(const std::string& stream, uint32_t version)
{
    std::string file = "DIFFARCH";
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(char((version >> shift) & 0xFF));
    return file + stream;
}

std::string ArchiveWriter::Finish(uint32_t version) const
{
    return WithHeader(Compress(mBody), version);
}

} // namespace Vask::DiffArchive
