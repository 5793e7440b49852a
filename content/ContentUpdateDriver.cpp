#include "content/ContentUpdateDriver.h"

#include "content/Archive.h"
#include "content/ContentDownloader.h"
#include "content/FaultInjection.h"
#include "content/FolderTree.h"
#include "content/ReplaceFolder.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"
#include "platform/AtomicFile.h"
#include "platform/HttpFetch.h"
#include "platform/PlatformEnvironment.h"
#include "platform/ThreadSignalStack.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vask::DynamicContent
{

using namespace Vask::DiffArchive;
using VaskCommon::CopyDirectory;
using VaskCommon::UTF8StringToWString;

namespace
{

constexpr const char* kNewLivePrefix = ".net_content.new.";
// The longest documents folder path the updater works under: its work files' paths (a working
// copy in the staging folder, the content's own names, a temporary's suffix) need the rest of
// the system's path length.
constexpr size_t kMaxDocumentsPath = PATH_MAX - 1024;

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
    // The transfer library is set up here, on the thread that makes the driver, before the
    // update thread can start.
    HttpFetch::GlobalInit();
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
    mPartialContentDirectory = mStagingDirectory + "net_content.partial";
}

ContentUpdateDriver::~ContentUpdateDriver()
{
    mCancel = true;
    WaitForUpdateCheck();
}

void ContentUpdateDriver::WaitForUpdateCheck()
{
    if (mThread.joinable())
        mThread.join();
}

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
    // The version record belongs to the update thread once it runs.
    if (!mCheckStarted)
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
    RemoveEntriesWithPrefix(RemoveTrailingSlash(mDocumentsDirectory), kNewLivePrefix);
    // The copies of a version file that a killed start left on their way in.
    RemoveStaleTemporaries(GetFileDir(mVersionFilePath.ToString()));
    // A staging folder that is a link (or no folder) is never entered: nothing staged counts.
    const bool staging = IsRealDirectory(mStagingDirectory.ToString());
    if (staging)
    {
        // Downloads a killed check left unfinished.
        RemoveStaleTemporaries(mStagingDirectory.ToString());
        RemoveEntriesWithPrefix(mStagingDirectory.ToString(), ".net_content.");
        RemoveTree(mPartialContentDirectory);
    }
    if (!IsRealDirectory(live))
    {
        Log("LiveFilesExist() returned false. Calling ResetToStock()\n");
        ResetToStock();
    }
    if (!staging || !IsRealDirectory(mStagingContentDirectory))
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

bool ContentUpdateDriver::BuildLiveFolder(const std::string& source)
{
    std::string pattern = mDocumentsDirectory + kNewLivePrefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    const std::string next = pattern;
    // The new live folder holds the source's files alone: nothing of the old one stays.
    const bool ok = CopyDirectory(source, next) && ReplaceFolder(next, mLiveDirectory.ToString());
    if (!ok)
        RemoveTree(next);
    return ok;
}

bool ContentUpdateDriver::InstallUpdate()
{
    return BuildLiveFolder(mStagingContentDirectory);
}

void ContentUpdateDriver::ResetToStock()
{
    Log("ResetToStock()\n");
    // No version file is what a reset wants. It goes first: a run killed before the shipped
    // content is in leaves no version that the live content does not hold.
    if (!Win32Emulation::DeleteFileA(mVersionFilePath.ToString().c_str()))
        Log("Failed to remove file: %s\n", mVersionFilePath.ToString().c_str());
    else
        SyncFolder(GetFileDir(mVersionFilePath.ToString()));
    if (!BuildLiveFolder(mShippedContentDirectory))
        Log("Failed to copy stock net_content to live.\n");
    DeleteStagingNetContent();
}

bool ContentUpdateDriver::DeleteStagingNetContent()
{
    const std::string staged = mStagingContentDirectory;
    struct stat info;
    // Nothing is staged behind a staging folder that is a link: it is left alone.
    if (!IsRealDirectory(mStagingDirectory.ToString()) || lstat(staged.c_str(), &info) != 0)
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
    // Copied beside the version file and moved over it on disk, so the version file is at every
    // moment the old one or the new one. The copy is named as the start-up sweep knows it.
    const std::string copy = MakeTemporaryFile(TemporaryPatternBeside(current));
    if (copy.empty())
    {
        Log("Failed to update current.txt\n");
        return;
    }
    if (!Win32Emulation::CopyFileA(latest.c_str(), copy.c_str(), false) ||
        !Win32Emulation::MoveFileExW(UTF8StringToWString(copy).c_str(), UTF8StringToWString(current).c_str(),
                                     Win32Emulation::MOVEFILE_REPLACE_EXISTING |
                                         Win32Emulation::MOVEFILE_COPY_ALLOWED |
                                         Win32Emulation::MOVEFILE_WRITE_THROUGH))
    {
        Win32Emulation::DeleteFileA(copy.c_str());
        Log("Failed to update current.txt\n");
    }
}

void ContentUpdateDriver::CheckForUpdates(const std::string& sitePrefix, const std::string& appName,
                                          const std::string& locale)
{
    // One check a run. The loading screen repeats the after-loading hook; a running check reads
    // the base, the locale and the version record, so a later call must leave them alone.
    if (mCheckStarted)
    {
        Log("An update check was already made in this run.\n");
        return;
    }
    if (mDocumentsDirectory.size() > kMaxDocumentsPath)
    {
        if (!mPathRefused)
            Log("Content Update: the documents folder's path is %zu bytes long, more than the %zu its work "
                "files allow: no update check.\n",
                mDocumentsDirectory.size(), kMaxDocumentsPath);
        mPathRefused = true;
        return;
    }
    mLocale = locale;
    mServerBase = PathBuilder();
    mServerBase += sitePrefix;
    mServerBase += appName;
    std::string error;
    if (mVersionFile.load(mVersionFilePath.ToString(), &error) == FileRead::Failed)
    {
        // Left as it is: a check would replace it.
        Log("Cannot read the version file %s (%s): no update check.\n", mVersionFilePath.ToString().c_str(),
            error.c_str());
        return;
    }
    if (!mVersionFile.updateCheckNeeded())
    {
        Log("Not time for an update. Next update check in %d hour(s).\n", mVersionFile.getUpdateInterval());
        return;
    }
    // The thread is joined (and its transfers cancelled) by the destructor.
    mCheckStarted = true;
    mThread = std::thread(ThreadProcStub, this);
}

void ContentUpdateDriver::ThreadProcStub(void* driver)
{
    const ThreadSignalStack signalStack;
    static_cast<ContentUpdateDriver*>(driver)->ManageUpdate();
}

void ContentUpdateDriver::ManageUpdate()
{
    const std::string staging = mStagingDirectory.ToString();
    if (!IsRealDirectory(staging))
    {
        Log("mStagingDirectory does not exist, create it\n");
        mkdir(staging.c_str(), 0700);
    }
    // Never written through a link: a link (or anything else) in its place stops the check.
    if (!IsRealDirectory(staging))
    {
        Log("mStagingDirectory is not a folder of its own (a link?): no update\n");
        return;
    }
    if (!DownloadFile(mServerBase.ToStringWithTrailingSlash(), "latest.txt", staging))
    {
        Log("Failed to download latest.txt.\n");
        return;
    }
    std::string answered;
    const LatestAnswer answer = HaveLatestVersion(&answered);
    if (answer == LatestAnswer::NotAVersion)
    {
        // A failed check: the version file and the live content stay, so the next start checks
        // again from the installed version.
        Log("latest.txt is not a version line (a version, a comma and an interval in hours): the check "
            "failed.\n");
        return;
    }
    if (answer == LatestAnswer::Older)
    {
        // A stale answer: the version file keeps the installed version and its age, so the next
        // start checks again.
        Log("latest.txt names version %s, older than the installed version %s: the version file is kept.\n",
            answered.c_str(), mVersionFile.getVersion().c_str());
        return;
    }
    if (answer == LatestAnswer::Same)
    {
        Log("Current version is the latest.\n");
        UpdateCurrentFile();
        return;
    }
    PathBuilder patchFolder = mServerBase;
    patchFolder += mVersionFile.getVersion();
    const std::string patch = patchFolder.ToString() + "/" + mLocale;
    Log("%s/manifest.xml\n", patch.c_str());
    if (mCancel || !DownloadFile(patch + "/", "manifest.xml", staging))
    {
        Log("Failed to download content update package.\n");
        return;
    }
    MakeDestinationDirectory();
    if (!CopyDirectory(mLiveDirectory.ToString(), mPartialContentDirectory))
    {
        Log("Failed to copy live content to staging folder.\n");
        RemoveTree(mPartialContentDirectory);
        ResetToStock();
        return;
    }
    int result = RunArchive(mStagingDirectory + "update.vzu", mPartialContentDirectory);
    if (result == Archive::kApplied && PublishStagedContent())
        return;
    Log("Failed to unpack update package.\n");
    if (mCancel || DoGlobalUpdate())
        return;
    RemoveTree(mPartialContentDirectory);
    // Only a live folder that the patch found damaged (its start files differ) is reset; a bad
    // download never touches it.
    if (result == Archive::kNotApplied)
        ResetToStock();
}

bool ContentUpdateDriver::DownloadFile(const std::string& url, const std::string& fileName,
                                       const std::string& folder)
{
    Log("DownloadFile: %s%s --> %s\n", url.c_str(), fileName.c_str(), folder.c_str());
    ContentDownloader::Options options;
    options.allowedOrigin = HttpFetch::OriginOf(mServerBase.ToString());
    options.caFile = mCaFile;
    options.cancel = &mCancel;
    ContentDownloader downloader(url, fileName, folder, options);
    downloader.updateContent();
    return downloader.isSucceeded();
}

ContentUpdateDriver::LatestAnswer ContentUpdateDriver::HaveLatestVersion(std::string* version)
{
    VersionFile latest("", 24);
    // A line that parses always yields a version of at least one digit: an empty one means the
    // file held no version line (or could not be read).
    if (latest.load(mStagingDirectory + "latest.txt") != FileRead::Done || latest.getVersion().empty())
        return LatestAnswer::NotAVersion;
    if (version)
        *version = latest.getVersion();
    if (latest > mVersionFile)
        return LatestAnswer::Newer;
    return mVersionFile > latest ? LatestAnswer::Older : LatestAnswer::Same;
}

int ContentUpdateDriver::RunArchive(const std::string& archivePath, const std::string& targetFolder)
{
    Archive archive;
    if (!archive.LoadFromFile(UTF8StringToWString(archivePath)))
    {
        Log("DiffArchive.LoadFromFile failed: %s\n", archive.GetError().c_str());
        return -1;
    }
    int result = archive.RunInstructions(UTF8StringToWString(targetFolder));
    Log("DiffArchive.RunInstructions return value: %d\n", result);
    return result;
}

bool ContentUpdateDriver::ApplyContentChanges(const std::string& archivePath, const std::string& targetFolder)
{
    return RunArchive(archivePath, targetFolder) == Archive::kApplied;
}

bool ContentUpdateDriver::PublishStagedContent()
{
    if (!RemoveTree(mStagingContentDirectory) ||
        std::rename(mPartialContentDirectory.c_str(), mStagingContentDirectory.c_str()) != 0)
        return false;
    CountFileOperation();
    SyncFolder(mStagingDirectory.ToString());
    return true;
}

bool ContentUpdateDriver::DoGlobalUpdate()
{
    PathBuilder packageFolder = mServerBase;
    packageFolder += "global";
    const std::string package = packageFolder.ToString() + "/" + mLocale;
    if (!DownloadFile(package + "/", "manifest.xml", mStagingDirectory.ToString()))
    {
        Log("Failed to download global content update package.\n");
        return false;
    }
    DeleteStagingNetContent();
    if (!MakeDestinationDirectory())
    {
        Log("Failed to make destination directory.\n");
        return false;
    }
    if (RunArchive(mStagingDirectory + "update.vzu", mPartialContentDirectory) != Archive::kApplied ||
        !PublishStagedContent())
    {
        Log("Failed to apply global update.vzu\n");
        RemoveTree(mPartialContentDirectory);
        return false;
    }
    return true;
}

bool ContentUpdateDriver::MakeDestinationDirectory()
{
    // The staged copy is built under its own name and renamed into place only when it is whole.
    RemoveTree(mPartialContentDirectory);
    if (mkdir(mPartialContentDirectory.c_str(), 0700) != 0)
    {
        Log("mkdir failed with:%s\n", std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace Vask::DynamicContent
