#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Vask::DynamicContent
{

class ContentDownloader;

// One blocking GET whose body replaces a file (through HttpFetch: only status 200 with a complete
// body counts, and a failure keeps the old file). The outcome goes to the downloader.
class CachedConnection
{
  public:
    CachedConnection(const std::string& url, const std::string& cachePath, bool isContents,
                     ContentDownloader* delegate);

    // Sends the request, writes the body and reports to the delegate: connectionDidFinish with
    // the body (read back only for an index, else empty) or connectionDidFail.
    void makeSynchronousRequest();

    ContentDownloader* delegate() const { return mDelegate; }
    const std::string& cachePath() const { return mCachePath; }
    const std::string& request() const { return mURL; }
    bool isContents() const { return mContents; }
    bool isFresh() const { return mFresh; }

  private:
    ContentDownloader* mDelegate;
    std::string mCachePath;
    std::string mURL;
    bool mContents;
    bool mFresh = false;
};

} // namespace Vask::DynamicContent
