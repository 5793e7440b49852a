#pragma once

#include "content/PathBuilder.h"
#include "content/VersionFile.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace Vask::DynamicContent
{

// Keeps the live copy of the updatable content folder ("net_content" in the documents folder):
// fills it from the copy shipped in the bundle, installs at start what an earlier run staged,
// and remembers the installed content version ("liveversion/current.txt").
//
// Every change of the live folder builds the whole new folder beside it and swaps it in, so
// the live folder is at every moment wholly old or wholly new, even across a crash.
class ContentUpdateDriver
{
  public:
    // The documents folder and the shipped content of PlatformEnvironment.
    ContentUpdateDriver();
    // Explicit folders (tools and tests). The documents folder is made when missing.
    ContentUpdateDriver(const std::string& documentsDir, const std::string& shippedContentDir);
    ~ContentUpdateDriver();
    ContentUpdateDriver(const ContentUpdateDriver&) = delete;
    ContentUpdateDriver& operator=(const ContentUpdateDriver&) = delete;

    // Where the driver's log lines go (standard output by default).
    void SetLogSink(std::function<void(const std::string&)> sink) { mLogSink = std::move(sink); }
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The CA certificates trusted for an https content server (empty: the system's).
    void SetCaFile(const std::string& path) { mCaFile = path; }

    // The shipped content version; ignored once the update thread has started.
    void SetContentVersion(const std::string& version);

    // After loading, on the main thread: when a check is due (no version file, or one older than
    // its interval) starts the update thread, which downloads and applies newer content into the
    // staging folder for the next start; otherwise logs when the next check is due. Once a run:
    // after the thread has started, later calls change nothing. A version file that cannot be
    // read (a pipe in its place) is told and left alone, and so is a documents folder whose path
    // leaves its work files too little room: no check.
    void CheckForUpdates(const std::string& sitePrefix, const std::string& appName,
                         const std::string& locale);
    // Waits for a running update thread to end.
    void WaitForUpdateCheck();
    static void ThreadProcStub(void* driver);

    // At start, on the loading thread: fills a missing live folder from the shipped copy and
    // installs staged content.
    void ApplyUpdates();

    // Logs and answers whether the path (file or folder) exists.
    bool FileExists(const std::string& path);
    // Makes the staged content (the whole next content) the live folder: a copy of it is swapped
    // in; true on success.
    bool InstallUpdate();
    // Removes the staging content folder with everything in it; true when it is gone.
    bool DeleteStagingNetContent();
    // Copies the staged "latest.txt" over the version file. Called only with an answer that is
    // not older than the installed version, or with the version of content just installed.
    void UpdateCurrentFile();
    // Makes a copy of the shipped content the live folder, removes the staged content and the
    // version file, so the next start checks the server at once.
    void ResetToStock();

    // The update procedure and its steps, run on the update thread.
    void ManageUpdate();
    bool DownloadFile(const std::string& url, const std::string& fileName, const std::string& folder);
    // The staged "latest.txt" (the server's answer) against the installed version. An answer
    // whose first line is no version line (a login page, a truncated file) is NotAVersion; one
    // older than the installed version (a stale cache or mirror) is Older. `version` receives the
    // answer's version.
    enum class LatestAnswer
    {
        Same,
        Newer,
        Older,
        NotAVersion,
    };
    LatestAnswer HaveLatestVersion(std::string* version = nullptr);
    bool ApplyContentChanges(const std::string& archivePath, const std::string& targetFolder);
    bool DoGlobalUpdate();
    bool MakeDestinationDirectory();

    const std::string& GetLiveDirectory() const { return mLiveDirectory.ToString(); }
    const std::string& GetStagingDirectory() const { return mStagingDirectory.ToString(); }
    const std::string& GetStagingContentDirectory() const { return mStagingContentDirectory; }
    const std::string& GetVersionFilePath() const { return mVersionFilePath.ToString(); }
    const VersionFile& GetVersionFile() const { return mVersionFile; }

  private:
    // Loads and runs the archive; the run's result, or -1 when it does not load.
    int RunArchive(const std::string& archivePath, const std::string& targetFolder);
    // Moves the finished staging copy into place as the staging content folder.
    bool PublishStagedContent();
    void Init(const std::string& documentsDir, const std::string& shippedContentDir);
    // Builds a new live folder as a copy of `source` and swaps it in; the live folder is left as
    // it was when the copy fails.
    bool BuildLiveFolder(const std::string& source);

    VersionFile mVersionFile;
    PathBuilder mServerBase;
    PathBuilder mLiveDirectory;
    PathBuilder mStagingDirectory;
    PathBuilder mVersionFilePath;
    std::string mLocale;
    std::string mStagingContentDirectory;
    std::string mDocumentsDirectory; // ends in "/"
    std::string mShippedContentDirectory;
    std::string mPartialContentDirectory; // the staging copy while it is built
    std::string mCaFile;
    std::function<void(const std::string&)> mLogSink;
    std::atomic<bool> mCancel{false};
    bool mCheckStarted = false; // the update thread was started (main thread only)
    bool mPathRefused = false;  // a documents path too long for the work files was told
    std::thread mThread;
};

} // namespace Vask::DynamicContent
