/*
 * Deletes one file as a patch step and judges the result by its absence, so a file that was
 * already missing passes as well.
 */
#include "content/RemoveFileInstruction.h"

#include "content/FileHash.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"

#include <cerrno>
#include <sys/stat.h>

namespace Vask::DiffArchive
{

void RemoveFileInstruction::Execute(const std::wstring& folder)
{
    if (mInitialEntry)
        Win32Emulation::DeleteFileW(VaskCommon::GetPathFrom(mInitialEntry->GetName(), folder).c_str());
}

bool RemoveFileInstruction::VerifyInitialState(const std::wstring&)
{
    return true;
}

bool RemoveFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    if (!mInitialEntry)
        return false;
    struct stat info;
    // Only ENOENT proves absence; another failure, such as a denied folder, doesn't count as
    // removed.
    return lstat(EntryPath(folder, mInitialEntry).c_str(), &info) != 0 && errno == ENOENT;
}

} // namespace Vask::DiffArchive
