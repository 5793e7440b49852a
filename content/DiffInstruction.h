#pragma once

#include "content/CabinetEntry.h"

#include <string>

namespace Vask::DiffArchive
{

// One step of a patch. The entries belong to the archive's cabinets; either may be absent.
// Every operation takes the folder the patch is applied to.
class DiffInstruction
{
  public:
    DiffInstruction(CabinetEntry* initial, CabinetEntry* final) : mInitialEntry(initial), mFinalEntry(final)
    {
    }
    virtual ~DiffInstruction() = default;
    DiffInstruction(const DiffInstruction&) = delete;
    DiffInstruction& operator=(const DiffInstruction&) = delete;

    // Carries the step out; its effect is judged by VerifyFinalState.
    virtual void Execute(const std::wstring& folder) = 0;
    // True when the files the step starts from are as the initial cabinet says.
    virtual bool VerifyInitialState(const std::wstring& folder) = 0;
    // True when the files the step produces are as the final cabinet says.
    virtual bool VerifyFinalState(const std::wstring& folder) = 0;

    CabinetEntry* GetInitialEntry() const { return mInitialEntry; }
    CabinetEntry* GetFinalEntry() const { return mFinalEntry; }

  protected:
    CabinetEntry* mInitialEntry;
    CabinetEntry* mFinalEntry;
};

} // namespace Vask::DiffArchive
