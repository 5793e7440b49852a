#pragma once

#include "content/DiffInstruction.h"

#include <span>
#include <vector>

namespace Vask::DiffArchive
{

// Adds (or overwrites) the final entry's file with the bytes the archive carries.
class AddFileInstruction : public DiffInstruction
{
  public:
    explicit AddFileInstruction(CabinetEntry* final) : DiffInstruction(nullptr, final) {}

    // Replaces the bytes with an owned copy; a null pointer leaves none.
    void SetFileData(const unsigned char* data, unsigned long size);
    // Points at bytes kept alive by the caller (the archive's body) instead of copying them.
    void SetFileView(std::span<const unsigned char> data)
    {
        mOwned.clear();
        mData = data;
    }
    std::span<const unsigned char> GetFileData() const { return mData; }

    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    bool VerifyFinalState(const std::wstring& folder) override;

  private:
    std::vector<unsigned char> mOwned;
    std::span<const unsigned char> mData;
};

} // namespace Vask::DiffArchive
