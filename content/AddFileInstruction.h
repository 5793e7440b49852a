#pragma once

#include "content/DiffInstruction.h"

#include <vector>

namespace Vask::DiffArchive
{

// Adds (or overwrites) the final entry's file with the bytes the archive carries.
class AddFileInstruction : public DiffInstruction
{
  public:
    explicit AddFileInstruction(CabinetEntry* final) : DiffInstruction(nullptr, final) {}

    // Replaces the owned bytes with a copy; a null pointer leaves none.
    void SetFileData(const unsigned char* data, unsigned long size);
    void SetFileData(std::vector<unsigned char>&& data) { mData = std::move(data); }
    const std::vector<unsigned char>& GetFileData() const { return mData; }

    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    bool VerifyFinalState(const std::wstring& folder) override;

  private:
    std::vector<unsigned char> mData;
};

} // namespace Vask::DiffArchive
