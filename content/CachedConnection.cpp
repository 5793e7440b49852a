/*
 * Runs one download on the calling thread. The delegate supplies the limits and the cancel flag,
 * the body goes to the cache path, and one of two delegate callbacks reports the outcome, so the
 * delegate must outlive the call.
 */
#include "content/CachedConnection.h"

#include "content/ContentDownloader.h"
#include "platform/AtomicFile.h"
#include "platform/HttpFetch.h"

#include <cstdio>

namespace Vask::DynamicContent
{

CachedConnection::CachedConnection(const std::string& url, const std::string& cachePath, bool isContents,
                                   ContentDownloader* delegate)
    : mDelegate(delegate), mCachePath(cachePath), mURL(url), mContents(isContents)
{
}

void CachedConnection::makeSynchronousRequest()
{
    HttpFetch fetch;
    fetch.SetCaFile(mDelegate->mOptions.caFile);
    fetch.SetMaxBytes(mDelegate->CapFor(mContents));
    fetch.SetCancelFlag(mDelegate->mOptions.cancel);
    fetch.SetConnectTimeout(60);
    fetch.SetIdleTimeout(60);
    if (!fetch.Get(mURL, mCachePath))
    {
        std::printf("Content download of %s failed: %s\n", mURL.c_str(), fetch.Error().c_str());
        mDelegate->connectionDidFail(this);
        return;
    }
    // Set before the callback, so the delegate already sees isFresh() as true inside
    // connectionDidFinish; after a failed fetch it stays false.
    mFresh = true;
    std::string body;
    // The index just fetched, within the fetch's own cap; one that cannot be read is an empty body.
    if (mContents &&
        ReadExistingFile(mCachePath, size_t(mDelegate->CapFor(mContents)), body) != FileRead::Done)
        body.clear();
    mDelegate->connectionDidFinish(this, body);
}

} // namespace Vask::DynamicContent
