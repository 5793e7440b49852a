#include "content/ChangeFileInstruction.h"

#include "content/FileHash.h"
#include "content/WorkFile.h"
#include "framework/core/VaskCommon.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Vask::DiffArchive
{

namespace
{

constexpr size_t kPiece = 2048;

// Copies old bytes into the file until `end` (or the old file's end when end is 0 and
// toTheEnd); false when the old file ends first or a read or write fails.
bool CopyOld(int old, WorkFile& out, uint64_t* position, uint64_t end, bool toTheEnd)
{
    unsigned char piece[kPiece];
    while (toTheEnd || *position < end)
    {
        size_t want = toTheEnd ? kPiece : size_t(std::min<uint64_t>(kPiece, end - *position));
        ssize_t got = read(old, piece, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return toTheEnd;
        if (!out.Write(piece, size_t(got)))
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
    const std::string path = EntryPath(folder, mFinalEntry);
    int old = open(EntryPath(folder, mInitialEntry).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (old < 0)
        return;
    WorkFile out(VaskCommon::WStringToUTF8String(folder));
    uint64_t position = 0;
    bool ok = out.Ok();
    for (const ChangeBlockInfo& block : mBlocks)
    {
        if (!ok)
            break;
        if (position < block.copyUpTo)
            ok = CopyOld(old, out, &position, block.copyUpTo, false);
        ok = ok && out.Write(block.data.data(), block.data.size());
        if (ok && block.skipLength > 0)
        {
            ok = lseek(old, off_t(block.skipLength), SEEK_CUR) >= 0;
            position += block.skipLength;
        }
    }
    ok = ok && CopyOld(old, out, &position, 0, true);
    close(old);
    if (ok && out.Close() && FileMatchesEntry(out.Path(), mFinalEntry))
        out.Commit(path);
}

} // namespace Vask::DiffArchive
