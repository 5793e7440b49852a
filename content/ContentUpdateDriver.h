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

    void SetContentVersion(const std::string& version);

    // At start, on the loading thread: fills a missing live folder from the shipped copy and
    // installs staged content.
    void ApplyUpdates();

    // Logs and answers whether the path (file or folder) exists.
    bool FileExists(const std::string& path);
    // Copies the staged content over the live folder (a new folder swapped in); true on success.
    bool InstallUpdate();
    // Removes the staging content folder with everything in it; true when it is gone.
    bool DeleteStagingNetContent();
    // Copies the staged "latest.txt" over the version file.
    void UpdateCurrentFile();
    // Copies the shipped content over the live folder, removes the staged content and the version
    // file, so the next start checks the server at once.
    void ResetToStock();

    const std::string& GetLiveDirectory() const { return mLiveDirectory.ToString(); }
    const std::string& GetStagingDirectory() const { return mStagingDirectory.ToString(); }
    const std::string& GetStagingContentDirectory() const { return mStagingContentDirectory; }
    const std::string& GetVersionFilePath() const { return mVersionFilePath.ToString(); }
    const VersionFile& GetVersionFile() const { return mVersionFile; }

  private:
    void Init(const std::string& documentsDir, const std::string& shippedContentDir);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Builds a new live folder from the live one (when it exists) with `overlay` copied over
    // it, and swaps it in. With freshOnLiveFailure a live folder that cannot be copied is
    // dropped and the overlay alone becomes the live folder.
    bool BuildLiveFolder(const std::string& overlay, bool freshOnLiveFailure);

    VersionFile mVersionFile;
    PathBuilder mServerBase;
    PathBuilder mLiveDirectory;
    PathBuilder mStagingDirectory;
    PathBuilder mVersionFilePath;
    std::string mLocale;
    std::string mStagingContentDirectory;
    std::string mDocumentsDirectory; // ends in "/"
    std::string mShippedContentDirectory;
    std::function<void(const std::string&)> mLogSink;
};

} // namespace Vask::DynamicContent
