#include "content/AddFileInstruction.h"

#include "content/FileHash.h"
#include "content/WorkFile.h"
#include "framework/core/VaskCommon.h"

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
    WorkFile file(VaskCommon::WStringToUTF8String(folder));
    if (file.Write(mData.data(), mData.size()))
        file.Commit(EntryPath(folder, mFinalEntry));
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
