#include "content/ChangeFileInstruction.h"

#include "content/FileHash.h"
#include "content/FolderTree.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"

#include <algorithm>
#include <cstdio>
#include <sys/types.h>

namespace Vask::DiffArchive
{

namespace
{

constexpr size_t kPiece = 2048;

// Copies old bytes into the file until `end` (or the old file's end when toTheEnd); false when
// the old file ends first or a read or write fails.
bool CopyOld(FILE* old, FILE* out, uint64_t* position, uint64_t end, bool toTheEnd)
{
    unsigned char piece[kPiece];
    while (toTheEnd || *position < end)
    {
        size_t want = toTheEnd ? kPiece : size_t(std::min<uint64_t>(kPiece, end - *position));
        size_t got = std::fread(piece, 1, want, old);
        if (got == 0)
            return toTheEnd && !std::ferror(old);
        if (std::fwrite(piece, 1, got, out) != got)
            return false;
        *position += uint64_t(got);
    }
    return true;
}

} // namespace

bool ChangeFileInstruction::VerifyFileHash(const std::wstring& path, const CabinetEntry* entry)
{
    return FileMatchesEntry(VaskCommon::WStringToUTF8String(path), entry);
}

bool ChangeFileInstruction::VerifyInitialState(const std::wstring& folder)
{
    return mInitialEntry && FileMatchesEntry(EntryPath(folder, mInitialEntry), mInitialEntry);
}

bool ChangeFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    return mFinalEntry && FileMatchesEntry(EntryPath(folder, mFinalEntry), mFinalEntry);
}

void ChangeFileInstruction::Execute(const std::wstring& folder)
{
    if (!mInitialEntry || !mFinalEntry)
        return;
    // The new contents are written to a temporary file of the working copy itself (the
    // temporary folder may lie on another file system, which a rename cannot cross) and moved
    // over the file only when they match; otherwise the temporary file goes, so nothing of it
    // can reach the target with the working copy.
    const std::string made = MakeTemporaryFile(VaskCommon::WStringToUTF8String(folder) + "/TMPXXXXXX");
    if (made.empty())
        return;
    const std::wstring temporary = VaskCommon::UTF8StringToWString(made);
    const std::wstring path = VaskCommon::GetPathFrom(mFinalEntry->GetName(), folder);
    FILE* out = Win32Emulation::_wfopen(temporary.c_str(), L"wbe");
    FILE* old =
        Win32Emulation::_wfopen(VaskCommon::GetPathFrom(mInitialEntry->GetName(), folder).c_str(), L"rbe");
    bool ok = out != nullptr && old != nullptr;
    uint64_t position = 0;
    for (const ChangeBlockInfo& block : mBlocks)
    {
        if (!ok)
            break;
        if (position < block.copyUpTo)
            ok = CopyOld(old, out, &position, block.copyUpTo, false);
        ok = ok && std::fwrite(block.data.data(), 1, block.data.size(), out) == block.data.size();
        if (ok && block.skipLength > 0)
        {
            ok = fseeko(old, off_t(block.skipLength), SEEK_CUR) == 0;
            position += block.skipLength;
        }
    }
    ok = ok && CopyOld(old, out, &position, 0, true);
    if (old)
        std::fclose(old);
    if (out && std::fclose(out) != 0)
        ok = false;
    if (ok && FileMatchesEntry(made, mFinalEntry) &&
        Win32Emulation::MoveFileExW(temporary.c_str(), path.c_str(),
                                    Win32Emulation::MOVEFILE_REPLACE_EXISTING |
                                        Win32Emulation::MOVEFILE_COPY_ALLOWED))
    {
        Win32Emulation::SetFileAttributesW(path.c_str(), mFinalEntry->mAttributes);
        return;
    }
    Win32Emulation::DeleteFileW(temporary.c_str());
}

} // namespace Vask::DiffArchive
