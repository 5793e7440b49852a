#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace Vask::DynamicContent
{

class CachedConnection;

// Fetches one index file and every file it lists into one folder. The index is scanned as XML:
// the text of every "URI" element is the address of one file, saved under the address's last
// component. Listed addresses must keep the allowed origin (scheme, host and port) and end in
// a plain file name ([A-Za-z0-9._-], not "." or ".."); one that does not fails the download
// before anything listed is fetched.
class ContentDownloader
{
  public:
    struct Options
    {
        std::string allowedOrigin; // "scheme://host:port"; empty allows none
        std::string caFile;        // empty for the system's CAs
        uint64_t maxIndexBytes = 64u << 10;
        uint64_t maxFileBytes = 32u << 20;
        const std::atomic<bool>* cancel = nullptr;
    };

    // The index address is url + fileName; it is saved as downloadPath/fileName. The folder is
    // made (without its parents) when missing; when that fails the download fails.
    ContentDownloader(const std::string& url, const std::string& fileName, const std::string& downloadPath,
                      const Options& options);

    // Fetches the index and then every listed file, stopping at the first failure.
    void updateContent();
    bool isSucceeded() const { return mSucceeded; }

    // Callbacks of the connections.
    void connectionDidFinish(CachedConnection* connection, const std::string& contentData);
    void connectionDidFail(CachedConnection* connection);

    const std::string& cachePath() const { return mCachePath; }
    const std::string& contentIndexURL() const { return mContentIndexURL; }
    const std::string& fileName() const { return mFileName; }
    const std::map<std::string, std::string>& queue() const { return mQueue; }

    // Queues the files an index body lists; false when it lists an address that is not allowed.
    bool ScanIndex(const std::string& body);

    // True for a listed address this downloader may fetch.
    static bool IsAllowedURI(const std::string& uri, const std::string& allowedOrigin);

  private:
    friend struct ManifestScanner;
    // Takes one queued file and fetches it; false when the queue is empty.
    bool fetchNextResource();
    std::string createPathFromURI() const;
    uint64_t CapFor(bool isContents) const
    {
        return isContents ? mOptions.maxIndexBytes : mOptions.maxFileBytes;
    }

    friend class CachedConnection;

    std::string mCachePath;
    std::string mContentIndexURL;
    std::string mFileName;
    bool mFoundURI = false;
    std::map<std::string, std::string> mQueue; // destination path -> address
    bool mSucceeded = false;
    bool mFailed = false;
    bool mUsable = true;
    std::string mURI;
    Options mOptions;
};

} // namespace Vask::DynamicContent
