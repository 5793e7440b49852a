#pragma once

#include "content/DiffInstruction.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vask::DiffArchive
{

// Rewrites a file from spans of its old contents and inserted bytes.
class ChangeFileInstruction : public DiffInstruction
{
  public:
    // Old bytes up to copyUpTo are copied, then the data is inserted, then skipLength old bytes
    // are dropped. The data bytes are not owned: they lie in the body of the archive that read
    // the block.
    struct ChangeBlockInfo
    {
        uint32_t copyUpTo = 0;
        uint32_t skipLength = 0;
        uint32_t reserved = 0;
        uint32_t dataSize = 0;
        std::span<const unsigned char> data;
    };

    ChangeFileInstruction(CabinetEntry* initial, CabinetEntry* final) : DiffInstruction(initial, final) {}

    void AddChangeBlock(const ChangeBlockInfo& block) { mBlocks.push_back(block); }
    void AddChangeBlock(ChangeBlockInfo&& block) { mBlocks.push_back(std::move(block)); }
    const std::vector<ChangeBlockInfo>& GetChangeBlocks() const { return mBlocks; }

    // The changed file is built in a new file of the folder and replaces the old one only when
    // it matches the final entry.
    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    bool VerifyFinalState(const std::wstring& folder) override;

    static bool VerifyFileHash(const std::wstring& path, const CabinetEntry* entry);

  private:
    std::vector<ChangeBlockInfo> mBlocks;
};

} // namespace Vask::DiffArchive
