#pragma once

#include <cstdint>
#include <string>

namespace Vask::DiffArchive
{

// One file of a cabinet: its path relative to the content folder, the SHA-256 of its contents,
// its attribute bits and the index by which instructions name it.
class CabinetEntry
{
  public:
    static constexpr size_t kHashSize = 32;

    explicit CabinetEntry(const std::wstring& name);

    const std::wstring& GetName() const { return mName; }
    // The name as a UTF-8 path.
    std::string GetPath() const;
    void SetFileHash(const unsigned char* hash);
    void GetFileHash(unsigned char* hash) const;
    const unsigned char* FileHash() const { return mHash; }

    uint32_t mAttributes = 0;
    int mIndex = -1;

  private:
    std::wstring mName;
    unsigned char mHash[kHashSize] = {};
};

} // namespace Vask::DiffArchive
