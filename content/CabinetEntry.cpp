/*
 * Holds one file's name and digest; the hash calls copy exactly kHashSize bytes, so the caller's
 * buffer must hold at least 32.
 */
#include "content/CabinetEntry.h"

#include "framework/core/VaskCommon.h"

#include <cstring>

namespace Vask::DiffArchive
{

CabinetEntry::CabinetEntry(const std::wstring& name) : mName(name) {}

std::string CabinetEntry::GetPath() const
{
    return VaskCommon::WStringToUTF8String(mName);
}

void CabinetEntry::SetFileHash(const unsigned char* hash)
{
    std::memcpy(mHash, hash, kHashSize);
}

void CabinetEntry::GetFileHash(unsigned char* hash) const
{
    std::memcpy(hash, mHash, kHashSize);
}

} // namespace Vask::DiffArchive
