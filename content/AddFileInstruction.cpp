#include "content/AddFileInstruction.h"

#include "content/FaultInjection.h"
#include "content/FileHash.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"

#include <cstdio>

namespace Vask::DiffArchive
{

void AddFileInstruction::SetFileData(const unsigned char* data, unsigned long size)
{
    if (data)
        mOwned.assign(data, data + size);
    else
        mOwned.clear();
    mData = mOwned;
}

void AddFileInstruction::Execute(const std::wstring& folder)
{
    if (!mFinalEntry)
        return;
    // The folder is a working copy, which holds no links: the file is written in place, and a
    // write that fails shows in the final check.
    const std::wstring path = VaskCommon::GetPathFrom(mFinalEntry->GetName(), folder);
    VaskCommon::MkDir(VaskCommon::GetFileDir(path));
    Win32Emulation::SetFileAttributesW(path.c_str(), Win32Emulation::FILE_ATTRIBUTE_NORMAL);
    FILE* file = Win32Emulation::_wfopen(path.c_str(), L"wbe");
    if (!file)
        return;
    const bool written = std::fwrite(mData.data(), 1, mData.size(), file) == mData.size();
    if (std::fclose(file) == 0 && written)
        CountFileOperation();
    Win32Emulation::SetFileAttributesW(path.c_str(), mFinalEntry->mAttributes);
}

bool AddFileInstruction::VerifyInitialState(const std::wstring&)
{
    return true;
}

bool AddFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    return mFinalEntry && FileMatchesEntry(EntryPath(folder, mFinalEntry), mFinalEntry);
}

} // namespace Vask::DiffArchive
