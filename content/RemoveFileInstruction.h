#pragma once

#include "content/DiffInstruction.h"

namespace Vask::DiffArchive
{

// Deletes the initial entry's file.
class RemoveFileInstruction : public DiffInstruction
{
  public:
    explicit RemoveFileInstruction(CabinetEntry* initial) : DiffInstruction(initial, nullptr) {}

    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    // True once the file is gone.
    bool VerifyFinalState(const std::wstring& folder) override;
};

} // namespace Vask::DiffArchive
