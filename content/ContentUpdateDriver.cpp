#include "content/ContentUpdateDriver.h"

#include "content/FaultInjection.h"
#include "content/FolderTree.h"
#include "content/ReplaceFolder.h"
#include "framework/core/PathUtil.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vask::DynamicContent
{

using namespace Vask::DiffArchive;

namespace
{

constexpr const char* kNewLivePrefix = ".net_content.new.";

// Removes the leftovers of builds that a crash interrupted: entries of the folder whose names
// start with the prefix.
void RemoveStale(const std::string& folder, const std::string& prefix)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir))
    {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            stale.push_back(folder + "/" + entry->d_name);
    }
    closedir(dir);
    for (const std::string& path : stale)
        RemoveTree(path);
}

} // namespace

ContentUpdateDriver::ContentUpdateDriver() : mVersionFile("1.0.0.0", 24)
{
    Init(PlatformEnvironment::DocumentsDir(), PlatformEnvironment::BundleDir() + "/net_content");
}

ContentUpdateDriver::ContentUpdateDriver(const std::string& documentsDir,
                                         const std::string& shippedContentDir)
    : mVersionFile("1.0.0.0", 24)
{
    Init(documentsDir, shippedContentDir);
}

void ContentUpdateDriver::Init(const std::string& documentsDir, const std::string& shippedContentDir)
{
    mDocumentsDirectory = AddTrailingSlash(documentsDir);
    mShippedContentDirectory = shippedContentDir;
    MakeDirectories(RemoveTrailingSlash(mDocumentsDirectory), 0700);
    mLiveDirectory = PathBuilder(mDocumentsDirectory + "net_content");
    mStagingDirectory = PathBuilder(mDocumentsDirectory);
    mStagingDirectory += "tmpcontent";
    PathBuilder versionFolder(mDocumentsDirectory);
    versionFolder += "liveversion";
    mkdir(versionFolder.ToString().c_str(), 0700);
    mVersionFilePath = versionFolder;
    mVersionFilePath += "current.txt";
    mStagingContentDirectory = mStagingDirectory + "net_content";
}

ContentUpdateDriver::~ContentUpdateDriver() = default;

void ContentUpdateDriver::Log(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (mLogSink)
        mLogSink(buffer);
    else
        std::fputs(buffer, stdout);
}

void ContentUpdateDriver::SetContentVersion(const std::string& version)
{
    mVersionFile.setVersion(version);
}

bool ContentUpdateDriver::FileExists(const std::string& path)
{
    Log("ContentUpdateDriver::FileExists() - path is %s\n", path.c_str());
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void ContentUpdateDriver::ApplyUpdates()
{
    const std::string live = mLiveDirectory.ToString();
    RecoverFolderSwap(live);
    RemoveStale(RemoveTrailingSlash(mDocumentsDirectory), kNewLivePrefix);
    RemoveStale(mStagingDirectory.ToString(), ".net_content.");
    if (!IsRealDirectory(live))
    {
        Log("LiveFilesExist() returned false. Calling ResetToStock()\n");
        ResetToStock();
    }
    if (!IsRealDirectory(mStagingContentDirectory))
        return;
    bool installed = InstallUpdate();
    // The version file follows the live folder at once, so a crash before the staged content
    // is gone cannot leave new content under the old version.
    if (installed)
        UpdateCurrentFile();
    bool deleted = DeleteStagingNetContent();
    if (installed && deleted)
    {
        for (const char* name : {"manifest.xml", "update.vzu", "latest.txt"})
            Vask::DeleteFile((mStagingDirectory + name).c_str());
        return;
    }
    Log("InstallResult: %d, DeleteResult: %d. Calling ResetToStock\n", installed ? 1 : 0, deleted ? 1 : 0);
    ResetToStock();
}

bool ContentUpdateDriver::BuildLiveFolder(const std::string& overlay, bool freshOnLiveFailure)
{
    const std::string live = mLiveDirectory.ToString();
    std::string pattern = mDocumentsDirectory + kNewLivePrefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    const std::string next = pattern;
    bool ok = true;
    if (IsRealDirectory(live) && !CopyTree(live, next))
    {
        ok = freshOnLiveFailure && RemoveTree(next) && mkdir(next.c_str(), 0700) == 0;
    }
    ok = ok && CopyTree(overlay, next) && ReplaceFolder(next, live);
    if (!ok)
        RemoveTree(next);
    return ok;
}

bool ContentUpdateDriver::InstallUpdate()
{
    return BuildLiveFolder(mStagingContentDirectory, false);
}

void ContentUpdateDriver::ResetToStock()
{
    Log("ResetToStock()\n");
    if (!BuildLiveFolder(mShippedContentDirectory, true))
        Log("Failed to copy stock net_content to live.");
    DeleteStagingNetContent();
    if (unlink(mVersionFilePath.ToString().c_str()) != 0)
        Log("Failed to remove file: %s", mVersionFilePath.ToString().c_str());
}

bool ContentUpdateDriver::DeleteStagingNetContent()
{
    const std::string staged = mStagingContentDirectory;
    struct stat info;
    if (lstat(staged.c_str(), &info) != 0)
        return true;
    // Renamed away first, so a crash never leaves half of the staged content to be installed.
    const std::string trash = mStagingDirectory + ".net_content.removed";
    RemoveTree(trash);
    if (std::rename(staged.c_str(), trash.c_str()) != 0)
    {
        Log("Failed to remove directory %s: %s\n", staged.c_str(), std::strerror(errno));
        return false;
    }
    CountFileOperation();
    if (!RemoveTree(trash))
        Log("Failed to remove directory %s: %s\n", trash.c_str(), std::strerror(errno));
    return true;
}

void ContentUpdateDriver::UpdateCurrentFile()
{
    const std::string latest = mStagingDirectory + "latest.txt";
    const std::string current = mVersionFilePath.ToString();
    Log("ContentUpdateDriver::UpdateCurrentfile() copying %s to %s\n", latest.c_str(), current.c_str());
    std::ifstream in(latest, std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad() ||
        !WriteFileAtomically(current, contents.data(), contents.size(), nullptr, 0600))
    {
        Log("Failed to update current.txt\n");
        return;
    }
    CountFileOperation();
}

} // namespace Vask::DynamicContent
