/*
 * Downloads one address into a file through libcurl, following redirects itself so that it can
 * check each one. Get makes a temporary file and calls Perform once per hop; Perform runs a single
 * request, during which OnBody writes the body and OnProgress watches the cancel flag. The
 * callbacks cannot return a reason to Perform, so they leave it in the shared Transfer, and
 * Perform turns it into a Result through Fail. Only after a hop succeeds without a redirect does
 * Get sync, close and rename the file, in that order.
 */
#include "platform/HttpFetch.h"

#include "platform/AtomicFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace Vask
{

std::string HttpFetch::OriginOf(const std::string& url)
{
    CURLU* handle = curl_url();
    if (!handle)
        return std::string();
    std::string origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    {
        std::string s = scheme;
        if (s == "http" || s == "https")
            origin = s + "://" + host + ":" + port;
        std::transform(origin.begin(), origin.end(), origin.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
    }
    // Reached on the failing paths too: the parts not fetched are still null, which curl_free
    // accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(handle);
    return origin;
}

namespace
{

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened
// as a folder.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// The state of one fetch shared with libcurl's callbacks.
struct HttpFetch::Transfer
{
    // Set only while Perform runs; OnBody asks it for the status of the answer.
    CURL* curl = nullptr;
    int fd = -1;
    // Body bytes of the current hop, those of drained answers included; Perform sets it back to 0
    // for each hop.
    uint64_t received = 0;
    uint64_t maxBytes = 0;
    // This flag, writeErrno and cancelled are never reset between hops, because setting one of
    // them ends the fetch.
    bool tooLarge = false;
    int writeErrno = 0;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
};

void HttpFetch::GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpFetch::HttpFetch()
{
    GlobalInit();
}

// Returns false so that a caller can record the failure and leave, or clear its ok, in one
// statement.
bool HttpFetch::Fail(Result result, const std::string& error)
{
    mResult = result;
    mError = error;
    return false;
}

size_t HttpFetch::OnBody(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    transfer.received += bytes;
    // Checked before writing, so the file never grows past the cap. With a cap of 10, chunks of 6
    // and 4 bytes pass and one more byte makes 11 and stops the transfer.
    if (transfer.received > transfer.maxBytes)
    {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // Only a 200 answer's body is kept; redirect and error bodies are drained.
    if (status != 200)
        return bytes;
    // write may take only part of the chunk, so the rest is offered again. A result of 0 counts as
    // EIO, or the loop could spin without progress.
    while (bytes > 0)
    {
        ssize_t written = write(transfer.fd, data, bytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            transfer.writeErrno = written < 0 ? errno : EIO;
            return CURL_WRITEFUNC_ERROR;
        }
        data += written;
        bytes -= size_t(written);
    }
    // libcurl takes any count other than the one it handed over as an error; bytes has been
    // counted down to 0 by now.
    return size * count;
}

int HttpFetch::OnProgress(void* user, int64_t, int64_t, int64_t, int64_t)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    if (transfer.cancel && transfer.cancel->load())
    {
        transfer.cancelled = true;
        // A value other than 0 makes libcurl abort the transfer.
        return 1;
    }
    return 0;
}

bool HttpFetch::Perform(const std::string& url, Transfer& transfer, std::string* redirect)
{
    redirect->clear();
    // The hops share one file, so each starts with it empty and at offset 0.
    if (ftruncate(transfer.fd, 0) != 0 || lseek(transfer.fd, 0, SEEK_SET) != 0)
        return Fail(Result::FileError,
                    std::string("Cannot reset the download file: ") + std::strerror(errno));
    transfer.received = 0;

    CURL* curl = curl_easy_init();
    if (!curl)
        return Fail(Result::Transport, "Cannot start a transfer");
    transfer.curl = curl;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are left to Get, which compares origins before it sends another request.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which would not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mCaFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, mCaFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, mConnectTimeout);
    // Together these two end a transfer that stays below 1 byte a second for mIdleTimeout seconds;
    // there is no limit on the total time.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, mIdleTimeout);
    // Refuses a body whose announced length is over the cap; OnBody's count catches one that
    // announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(mMaxBytes));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // The progress callback, and with it cancelling, works only with this switch at 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    CURLcode code = curl_easy_perform(curl);
    mCurlCode = int(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &mStatus);
    char* location = nullptr;
    if (code == CURLE_OK && mStatus >= 300 && mStatus < 400)
    {
        // The address, made absolute by libcurl, belongs to the handle, so it is copied before the
        // cleanup below.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        if (location)
            *redirect = location;
    }
    std::string curlError = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
    transfer.curl = nullptr;

    // The callbacks' reasons come before the general code: an abort of theirs also makes code an
    // error, and would otherwise be reported as Transport.
    if (transfer.cancelled)
        return Fail(Result::Cancelled, "Cancelled");
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Fail(Result::TooLarge, "The body is larger than " + std::to_string(mMaxBytes) + " bytes");
    if (transfer.writeErrno != 0)
        return Fail(Result::FileError,
                    std::string("Cannot write the download: ") + std::strerror(transfer.writeErrno));
    if (code != CURLE_OK)
        return Fail(Result::Transport, curlError);
    // True with a redirect filled in means "ask again there". A 3xx answer without a usable
    // location falls through to HttpStatus.
    if (mStatus == 200 || !redirect->empty())
        return true;
    return Fail(Result::HttpStatus, "HTTP status " + std::to_string(mStatus));
}

bool HttpFetch::Get(const std::string& url, const std::string& targetPath)
{
    mResult = Result::Ok;
    mStatus = 0;
    mCurlCode = 0;
    mError.clear();
    // Later hops are compared with this first origin. A redirect from http to https is refused as
    // well, since scheme and port differ.
    const std::string origin = OriginOf(url);
    if (origin.empty())
        return Fail(Result::BadUrl, "Not an http or https address: " + url);
    if (mCancel && mCancel->load())
        return Fail(Result::Cancelled, "Cancelled");

    // Named as the start-up sweep of temporaries knows them, so a killed download goes.
    std::string pattern = TemporaryPatternBeside(targetPath);
    // mkostemp writes the chosen name into its argument, so it needs a writable buffer with its
    // own terminator.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    Transfer transfer;
    transfer.fd = mkostemp(temp.data(), O_CLOEXEC);
    if (transfer.fd < 0)
        return Fail(Result::FileError,
                    "Cannot create a file beside " + targetPath + ": " + std::strerror(errno));
    transfer.maxBytes = mMaxBytes;
    transfer.cancel = mCancel;

    bool ok = false;
    std::string current = url;
    for (int hop = 0;; ++hop)
    {
        std::string redirect;
        if (!Perform(current, transfer, &redirect))
            break;
        if (redirect.empty())
        {
            ok = true;
            break;
        }
        if (OriginOf(redirect) != origin)
        {
            Fail(Result::Redirect, "Redirect to another origin refused: " + redirect);
            break;
        }
        // Hops 0 to 4 may each lead on to another; a redirect at hop 5 is the sixth and fails, so
        // at most six requests are sent.
        if (hop + 1 > kMaxRedirects)
        {
            Fail(Result::Redirect, "Too many redirects");
            break;
        }
        current = redirect;
    }

    // Synced before the rename, so that after a crash the target's name does not stand for data
    // that never reached the disk.
    if (ok && fsync(transfer.fd) != 0)
        ok = Fail(Result::FileError, std::string("Cannot sync the download: ") + std::strerror(errno));
    // The file is closed on every path, but an earlier failure keeps its own message.
    if (close(transfer.fd) != 0 && ok)
        ok = Fail(Result::FileError, std::string("Cannot close the download: ") + std::strerror(errno));
    if (ok && std::rename(temp.data(), targetPath.c_str()) != 0)
        ok = Fail(Result::FileError,
                  "Cannot rename the download to " + targetPath + ": " + std::strerror(errno));
    if (!ok)
    {
        unlink(temp.data());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. Its result is not checked,
    // as the new file is already in place.
    int dirfd = open(FolderOf(targetPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0)
    {
        fsync(dirfd);
        close(dirfd);
    }
    return true;
}

} // namespace Vask
