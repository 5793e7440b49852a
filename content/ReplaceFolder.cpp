/*
 * Swaps a new folder into a target's place, by one atomic exchange or, when that fails, by two
 * renames with the old folder parked beside the target. After a crash, RecoverFolderSwap tells
 * from which of the two folders exist how far the swap got.
 */
#include "content/ReplaceFolder.h"

#include "content/FaultInjection.h"
#include "content/FolderTree.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask::DiffArchive
{

namespace
{

std::string AsidePath(const std::string& target)
{
    // "/data/content" gives "/data/.content.replaced"; sharing the parent keeps the rename on one
    // file system.
    return ParentOf(target) + "/." + BaseNameOf(target) + ".replaced";
}

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

void RecoverFolderSwap(const std::string& target)
{
    std::string aside = AsidePath(target);
    if (!Exists(aside))
        return;
    if (Exists(target))
        RemoveTree(aside); // the new folder is in; only the old one was left to delete
    else if (std::rename(aside.c_str(), target.c_str()) == 0)
        SyncFolder(ParentOf(target)); // the new folder never came in: the old one goes back
}

bool ReplaceFolder(const std::string& newFolder, const std::string& target)
{
    // Leftovers must go first: a non-empty folder at the aside path would make the later rename of
    // the target fail.
    RecoverFolderSwap(target);
    if (!IsRealDirectory(newFolder))
        return false;
    const std::string parent = ParentOf(target);
    if (!Exists(target))
    {
        if (std::rename(newFolder.c_str(), target.c_str()) != 0)
            return false;
        CountFileOperation();
        SyncFolder(parent);
        return true;
    }
    if (renameat2(AT_FDCWD, newFolder.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
    {
        CountFileOperation();
        SyncFolder(parent);
        // The exchange swapped the names, so this path holds the old content by now.
        RemoveTree(newFolder); // now the old folder
        return true;
    }
    const std::string aside = AsidePath(target);
    if (std::rename(target.c_str(), aside.c_str()) != 0)
        return false;
    CountFileOperation();
    if (std::rename(newFolder.c_str(), target.c_str()) != 0)
    {
        // The target's name is vacant at this point, so the old folder is moved back before
        // failure is reported.
        std::rename(aside.c_str(), target.c_str());
        return false;
    }
    CountFileOperation();
    SyncFolder(parent);
    RemoveTree(aside);
    return true;
}

} // namespace Vask::DiffArchive
