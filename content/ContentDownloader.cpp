/*
 * Downloads an index and then the files it lists, one at a time, with the queue of destination
 * paths and addresses as the link between the two phases. The index request ends in
 * connectionDidFinish, which runs the body through expat; each accepted address lands in the
 * queue, and updateContent then drains it. Failures travel through shared flags rather than return
 * values: mUsable covers the folder and refused addresses, mFailed covers transfers and rejected
 * indexes, and both must stay clear for success.
 */
#include "content/ContentDownloader.h"

#include "content/CachedConnection.h"
#include "platform/HttpFetch.h"

#include <cerrno>
#include <expat.h>
#include <sys/stat.h>

namespace Vask::DynamicContent
{

// Feeds expat's callbacks to the downloader.
struct ManifestScanner
{
    static void OnStart(void* user, const XML_Char* name, const XML_Char**)
    {
        auto* self = static_cast<ContentDownloader*>(user);
        if (std::string(name) == "URI")
        {
            self->mFoundURI = true;
            self->mURI.clear();
        }
    }
    static void OnText(void* user, const XML_Char* text, int length)
    {
        auto* self = static_cast<ContentDownloader*>(user);
        // Expat may deliver one element's text in several calls, so the pieces are appended and
        // judged only at the end tag.
        if (self->mFoundURI)
            self->mURI.append(text, size_t(length));
    }
    static void OnEnd(void* user, const XML_Char* name)
    {
        auto* self = static_cast<ContentDownloader*>(user);
        if (std::string(name) != "URI" || !self->mFoundURI)
            return;
        self->mFoundURI = false;
        // Blanks around the address, as a pretty-printed manifest has them, are not part of it.
        const char* blanks = " \t\r\n";
        size_t first = self->mURI.find_first_not_of(blanks);
        size_t last = self->mURI.find_last_not_of(blanks);
        self->mURI = first == std::string::npos ? std::string() : self->mURI.substr(first, last - first + 1);
        if (!ContentDownloader::IsAllowedURI(self->mURI, self->mOptions.allowedOrigin))
        {
            std::printf("Content download: refused address \"%s\"\n", self->mURI.c_str());
            // Parsing continues after a refusal and may still queue later addresses;
            // connectionDidFinish drops them all once ScanIndex answers false.
            self->mUsable = false;
        }
        else
        {
            // The path is derived from mURI, so trimming and checking must come first. Addresses
            // with the same last component share a key, and the later one wins.
            self->mQueue[self->createPathFromURI()] = self->mURI;
        }
        self->mURI.clear();
    }
};

ContentDownloader::ContentDownloader(const std::string& url, const std::string& fileName,
                                     const std::string& downloadPath, const Options& options)
    : mCachePath(downloadPath), mContentIndexURL(url + fileName), mFileName(fileName), mOptions(options)
{
    struct stat info;
    if (stat(mCachePath.c_str(), &info) != 0 && mkdir(mCachePath.c_str(), 0700) != 0)
        mUsable = false;
}

bool ContentDownloader::IsAllowedURI(const std::string& uri, const std::string& allowedOrigin)
{
    if (allowedOrigin.empty() || HttpFetch::OriginOf(uri) != allowedOrigin)
        return false;
    size_t slash = uri.rfind('/');
    std::string name = slash == std::string::npos ? uri : uri.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
    {
        // With '/', '?' and '%' excluded, the name is a single path component: "a.vzu?x=1" is
        // refused, "a.vzu" passes.
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

std::string ContentDownloader::createPathFromURI() const
{
    return mCachePath + "/" + mURI.substr(mURI.rfind('/') + 1);
}

bool ContentDownloader::ScanIndex(const std::string& body)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    // Only the document itself is read: no external entity or DTD is ever loaded.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, ManifestScanner::OnStart, ManifestScanner::OnEnd);
    XML_SetCharacterDataHandler(parser, ManifestScanner::OnText);
    // A body that is not XML (such as "latest.txt") lists nothing.
    XML_Parse(parser, body.data(), int(body.size()), XML_TRUE);
    XML_ParserFree(parser);
    // The flag is never set back to true, so one refused address also fails later scans by this
    // object.
    return mUsable;
}

void ContentDownloader::updateContent()
{
    if (!mUsable || !mQueue.empty())
        return;
    CachedConnection connection(mContentIndexURL, mCachePath + "/" + mFileName, true, this);
    connection.makeSynchronousRequest();
    while (!mFailed && fetchNextResource())
    {
    }
    // An index that lists nothing leaves the queue empty and still counts as success.
    mSucceeded = !mFailed && mQueue.empty();
}

bool ContentDownloader::fetchNextResource()
{
    if (mQueue.empty())
        return false;
    auto first = mQueue.begin();
    std::string path = first->first;
    std::string url = first->second;
    // Path and address are copied before this because erasing invalidates the iterator. A failed
    // request still returns true here; mFailed ends the caller's loop.
    mQueue.erase(first);
    CachedConnection connection(url, path, false, this);
    connection.makeSynchronousRequest();
    return true;
}

void ContentDownloader::connectionDidFinish(CachedConnection* connection, const std::string& contentData)
{
    // Only the index body is scanned, so a listed file cannot queue more downloads.
    if (connection->isContents() && !ScanIndex(contentData))
    {
        mQueue.clear();
        mFailed = true;
    }
}

void ContentDownloader::connectionDidFail(CachedConnection*)
{
    mQueue.clear();
    mFailed = true;
}

} // namespace Vask::DynamicContent
