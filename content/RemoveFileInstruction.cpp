#include "content/RemoveFileInstruction.h"

#include "content/FaultInjection.h"
#include "content/FileHash.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask::DiffArchive
{

void RemoveFileInstruction::Execute(const std::wstring& folder)
{
    if (mInitialEntry && unlink(EntryPath(folder, mInitialEntry).c_str()) == 0)
        CountFileOperation();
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
    return lstat(EntryPath(folder, mInitialEntry).c_str(), &info) != 0 && errno == ENOENT;
}

} // namespace Vask::DiffArchive
