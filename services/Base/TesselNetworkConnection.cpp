/*
 * Runs one HTTP transfer on the network thread's run loop, from the queued start to a single end.
 * The transport calls back with the head, the data and the completion; these fill the response,
 * hold the body in memory or write it to a temporary file, and move that file over the target.
 * Success, failure, time-out and cancel all meet in finish(), where the first caller wins. The
 * recursive state lock guards the transfer, so user callbacks run with it held and may call back
 * into the connection from the same thread. A separate lock and condition serve threads blocked in
 * wait().
 */
#include "services/Base/TesselNetworkConnection.h"
#include "platform/AtomicFile.h"
#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"
#include "platform/services/UrlLoader.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselDateFormatter.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetworkImpl.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// The number handed out next, kept between 100 and 1000.
std::atomic<int> gNextConnectionNumber{100};

// Guards the string behind CaFile(), which is set and read from different threads.
std::mutex gCaLock;

// The string is allocated once and never freed, so it can still be read while static objects are
// being destroyed. Callers hold gCaLock.
std::string& CaFile()
{
    static auto* path = new std::string;
    return *path;
}

// Marks the time spent inside a transport callback, where the transfer cannot be removed.
class CallbackScope
{
  public:
    // Clears the flag on every way out of the callback, early returns included. Scopes must not
    // nest, as the inner one would clear the flag for the outer one.
    explicit CallbackScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~CallbackScope() { mFlag = false; }

  private:
    bool& mFlag;
};

// Looks for the type inside the header, so "application/json; charset=utf-8" counts as JSON. A
// missing type does not.
bool IsJsonType(const std::optional<std::string>& type)
{
    return type && (type->find("application/json") != std::string::npos ||
                    type->find("text/json") != std::string::npos);
}

// HTTP header names ignore case, so "content-type" is found as well. The first match is returned.
std::optional<std::string> RequestHeader(const TesselHttpRequest& request, const char* name)
{
    for (const auto& [key, value] : request.headers())
        if (strcasecmp(key.c_str(), name) == 0)
            return value;
    return std::nullopt;
}

// Takes code and text from errno, so it must be called before anything else can change that value.
TesselErrorPtr FileError(const std::string& what)
{
    return std::make_shared<TesselError>(nullptr, "FileError", errno, what + ": " + std::strerror(errno));
}

// Copies the finished download to `to` (replaced, owner-only), reading it as every reader of the
// player folders does; false with errno set when it fails.
bool CopyDownload(const std::string& from, const std::string& to)
{
    const int source = OpenRegularFileForReading(from);
    if (source < 0)
        return false;
    const int target = OpenRegularFileForWriting(to, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = target >= 0;
    char block[65536];
    size_t copied = 0;
    while (ok)
    {
        const ssize_t n = read(source, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        // copied never exceeds the bound, so the subtraction cannot wrap. Comparing this way round
        // also avoids an overflow in copied + n.
        if (n > 0 && size_t(n) > kMaxPlayerFolderFileSize - copied)
        {
            errno = EFBIG; // grown past the bound while copied
            ok = false;
        }
        else
            ok = n > 0 && WriteAllBytes(target, block, size_t(n));
        copied += ok ? size_t(n) : 0;
    }
    // The calls to close may overwrite errno, so the reason for the failure is kept and put back
    // for the caller.
    const int failure = errno;
    close(source);
    // A failing close can be the first report of lost data, so it turns a good copy into a failure
    // and leaves its own errno.
    if (target >= 0 && close(target) != 0 && ok)
        return false;
    errno = failure;
    return ok;
}

} // namespace

// A failed exchange reloads value and tries again, so two threads cannot take the same step of the
// counter. 999 is followed by 1000, and 1000 by 100, so numbers repeat after 901 connections and
// are no unique key.
int TesselNetworkConnection::nextConnectionNumber()
{
    int value = gNextConnectionNumber.load();
    while (!gNextConnectionNumber.compare_exchange_weak(value, value >= 1000 ? 100 : value + 1))
    {
    }
    return value;
}

void TesselNetworkConnection::resetConnectionNumbers()
{
    gNextConnectionNumber.store(100);
}

// start() copies the path for its transfer, so a change reaches later starts and leaves running
// transfers alone.
void TesselNetworkConnection::setCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> guard(gCaLock);
    CaFile() = path;
}

// The manager is held as a plain pointer and may be null; otherwise it must live until finish()
// has reported to it.
TesselNetworkConnection::TesselNetworkConnection(TesselNetworkImpl* manager,
                                                 std::shared_ptr<TesselHttpRequest> request)
    : mManager(manager), mRequest(std::move(request)), mLoggingId(std::to_string(nextConnectionNumber()))
{
}

// Removes the temporary file if the connection goes away with a download still open.
TesselNetworkConnection::~TesselNetworkConnection()
{
    closeDownload();
}

std::string TesselNetworkConnection::description() const
{
    char address[32];
    snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return TesselFormat::string("<TesselNetworkConnection: %@, url: %@>", address,
                                mRequest && mRequest->url() ? *mRequest->url() : std::string("(null)"));
}

// Zero or negative times give an empty string.
std::string TesselNetworkConnection::multiplyString(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Works in two passes: "token": "abc" becomes "token": "<hidden>", then token=abc&x=1 becomes
// token=<hidden>&x=1. The JSON pattern steps over escaped quotes, so a value holding \" is
// replaced up to its real end. A new secret field has to be added to both patterns.
std::string TesselNetworkConnection::hideSecrets(const std::string& text)
{
    // Never destroyed: the network thread may log while the process exits.
    static const auto* kJsonField = new std::regex(
        R"re(("(?:clientSecret|tlqAppKey|anonymousUserToken|aut|userToken|token)"\s*:\s*)"(?:[^"\\]|\\.)*")re");
    static const auto* kQueryField =
        new std::regex(R"re(\b(clientSecret|tlqAppKey|anonymousUserToken|aut|userToken|token)=[^&#\s]*)re");
    std::string hidden = std::regex_replace(text, *kJsonField, "$1\"<hidden>\"");
    return std::regex_replace(hidden, *kQueryField, "$1=<hidden>");
}

// Goes through the text once, with a stack of open brackets. "[1,2]" becomes "[", a line with a
// tab and "1,", a line with a tab and "2", and a last line with "]".
std::string TesselNetworkConnection::beautifyJSONString(const std::string& text)
{
    std::string out;
    std::string stack;
    int depth = 0;
    for (char c : text)
    {
        if (c == ',')
            out += ",\n" + multiplyString("\t", depth);
        else if (c == '{' || c == '[')
        {
            stack += c;
            ++depth;
            out += std::string(1, c) + "\n" + multiplyString("\t", depth);
        }
        else if (c == '}' || c == ']')
        {
            char opener = c == '}' ? '{' : '[';
            // A closing bracket without its partner means this is not well-formed JSON, so the
            // layout so far is dropped and the input returned.
            if (stack.empty() || stack.back() != opener)
                return text;
            stack.pop_back();
            --depth;
            out += "\n" + multiplyString("\t", depth) + c;
        }
        else
            out += c;
    }
    return out;
}

// The formatter is built once and shared by later calls. The caller must handle an empty result.
std::optional<double> TesselNetworkConnection::parseLastModified(const std::string& header)
{
    // An HTTP date: "Mon, 29 Dec 2014 10:00:00 GMT".
    static const TesselDateFormatter httpDate("EEE, dd MMM yyyy HH:mm:ss zzz", "GMT");
    return httpDate.parse(header);
}

// The queued task holds a reference, so the connection lives until it has run. The loader is
// captured by reference and must outlive both the task and the transfer.
void TesselNetworkConnection::runOnRunLoop(const std::shared_ptr<RunLoop>& loop, UrlLoader& loader)
{
    std::shared_ptr<TesselNetworkConnection> self = shared_from_this();
    loop->Perform(
        [self, loop, &loader]
        {
            std::lock_guard<std::recursive_mutex> guard(self->mStateLock);
            self->mLoop = loop;
            self->mLoader = &loader;
            // A connection cancelled while it was queued has already ended and run its completion
            // callback, so it must not start.
            if (!self->mEnded)
                self->start();
        });
}

// Runs on the loop with the state lock held. It copies the request into a transfer, hands that to
// the loader and, if needed, sets the connection's own timer.
void TesselNetworkConnection::start()
{
    logRequest();
    UrlTransferRequest transfer;
    transfer.url = mRequest->url().value_or("");
    transfer.method = mRequest->methodText();
    transfer.body = mRequest->data();
    transfer.headers = mRequest->headers();
    transfer.timeoutSeconds = mRequest->systemTimeoutInterval();
    {
        std::lock_guard<std::mutex> guard(gCaLock);
        transfer.caFile = CaFile();
    }
    mTransferId = mLoader->Start(transfer, this);
    // Zero means that no transfer exists, so there is nothing to stop and the connection ends
    // directly.
    if (mTransferId == 0)
    {
        finishWithError(
            TesselError::errorWithErrorCode(300, "Request %@ has no valid http or https URL", description()));
        return;
    }
    // The extra timer is needed when the request's limit differs from the one given to the
    // transport. A limit of 10 seconds fires at 10.2, because of the margin.
    if (mRequest->timeout() != mRequest->systemTimeoutInterval())
    {
        // The connection owns the timer, so a strong reference in the timer's function would make
        // the two keep each other alive.
        std::weak_ptr<TesselNetworkConnection> weak = weak_from_this();
        mTimeoutTimer = RunLoopTimer::Schedule(
            *mLoop, mRequest->timeout() + kOwnTimeoutMargin, false,
            [weak](RunLoopTimer&)
            {
                if (auto self = weak.lock())
                    self->error(TesselError::errorWithErrorCode(1007, "Network request timeout"));
            });
    }
}

// Returning false tells the transport to drop the transfer. The head decides here whether the body
// goes to memory, goes to a file or is not wanted at all.
bool TesselNetworkConnection::OnResponseHead(const UrlResponseHead& head)
{
    // The connection may end in here and its last owner let go; it lives until the call returns.
    std::shared_ptr<TesselNetworkConnection> keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    if (mEnded)
        return false;
    CallbackScope scope(mInCallback);
    TesselLog& log = TesselLog::getComponent();
    mResponse.setSystemResponse(
        TesselHttpResponseHead{head.statusCode, head.url, head.headers, head.contentLength});
    if (head.statusCode != 200)
        log.writeSource(TESSEL_LOG_ERROR, this, "Request %@ is responded with http status %d and url %@",
                        description(), head.statusCode, head.url);
    int64_t announced = head.contentLength;
    const std::optional<std::string>& target = mRequest->targetFilePath();
    // A large body needs a target path. An answer other than 200 passes this test with a path set,
    // but no file is opened for it, so the memory cap in OnResponseData still holds.
    bool toFile = target && !target->empty();
    if (announced > kMaxMemoryBody && !toFile)
    {
        error(TesselError::errorWithErrorCode(
            1004, "Request %@ is oversize, please provide a local file path to download it as file",
            description()));
        return false;
    }
    mResponse.setDownloadedContentLength(0);
    mResponse.mutableData().clear();
    // The announced length is only a hint from the server: a negative one reserves nothing, and 5
    // MiB reserves no more than 1 MiB.
    mResponse.mutableData().reserve(size_t(std::max<int64_t>(0, std::min(announced, kMaxMemoryBody))));
    if (mHeaderCallback)
        mHeaderCallback(*this);
    // The header callback may have cancelled the connection, so no file may be created after this
    // point.
    if (mEnded)
        return false;
    if (!toFile || head.statusCode != 200)
        return true;

    std::optional<std::string> modifiedHeader = mResponse.header("Last-Modified");
    std::optional<double> lastModified = modifiedHeader ? parseLastModified(*modifiedHeader) : std::nullopt;
    // Without a readable date the current time stands in, so an existing file normally counts as
    // older and is downloaded again.
    if (!lastModified)
        lastModified = double(time(nullptr));
    mResponse.setLastModified(lastModified);

    struct stat info = {};
    if (stat(target->c_str(), &info) == 0)
    {
        // The policy is a set of bits, and either test is enough to skip. A file changed at 1000
        // is not older than an answer dated 900. An unknown, negative length never equals a file
        // size.
        int policy = mRequest->overwritePolicy();
        bool notOlder =
            (policy & TesselHttpRequest::kSkipWhenNotOlder) && double(info.st_mtime) >= *lastModified;
        bool sameSize = (policy & TesselHttpRequest::kSkipWhenSameSize) && announced == int64_t(info.st_size);
        if (notOlder || sameSize)
        {
            mAbortTransfer = true;
            // Skipping counts as success: the connection ends without an error and the target
            // keeps its old content.
            finish();
            return false;
        }
    }
    TesselApplicationEnvironment* environment = TesselApplicationEnvironment::getComponent();
    std::string name = std::filesystem::path(*target).filename().string();
    // The download is written under the target's file name in the temporary folder. With no
    // environment, or a target ending in "/", the path stays empty and the request fails below.
    mTempPath = environment && !name.empty() ? environment->getTempPath() + "/" + name : std::string();
    mDownloadFile =
        mTempPath.empty() ? -1 : OpenRegularFileForWriting(mTempPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (mDownloadFile < 0)
    {
        error(TesselError::errorWithErrorCode(100, "Cannot create file handle for file %@", *target));
        return false;
    }
    return true;
}

// For a download the buffer holds just the bytes not yet written, while the downloaded length
// counts the whole body. Without a file the buffer is the body.
bool TesselNetworkConnection::OnResponseData(const uint8_t* data, size_t size)
{
    std::shared_ptr<TesselNetworkConnection> keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    if (mEnded)
        return false;
    CallbackScope scope(mInCallback);
    std::vector<uint8_t>& buffer = mResponse.mutableData();
    int64_t downloaded = mResponse.downloadedContentLength() + int64_t(size);
    // Tested before the bytes are added, as a server may announce no length or a wrong one. With
    // 1,000,000 bytes held, 50,000 more make 1,050,000, which is over 1,048,576, and the request
    // fails.
    if (mDownloadFile < 0 && downloaded > kMaxMemoryBody)
    {
        error(TesselError::errorWithErrorCode(
            1004, "Request %@ is oversize, please provide a local file path to download it as file",
            description()));
        return false;
    }
    buffer.insert(buffer.end(), data, data + size);
    mResponse.setDownloadedContentLength(downloaded);
    if (mDownloadFile >= 0 && buffer.size() >= kFileChunk)
    {
        if (!WriteAllBytes(mDownloadFile, buffer.data(), buffer.size()))
        {
            error(FileError("Cannot write " + mTempPath));
            return false;
        }
        buffer.clear();
    }
    if (mProgressCallback)
        mProgressCallback(*this);
    // The progress callback may have ended the connection; false then drops the transfer.
    return !mEnded;
}

void TesselNetworkConnection::OnComplete(int curlCode, const std::string& message)
{
    std::shared_ptr<TesselNetworkConnection> keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    // The transport is done with this transfer, so the id is cleared first and nothing later tries
    // to cancel it.
    mTransferId = 0;
    // A transfer dropped after the connection ended arrives here too. Its error is passed on just
    // to be logged, since finishWithError leaves an ended connection unchanged.
    if (mEnded)
    {
        if (curlCode != 0)
            finishWithError(std::make_shared<TesselError>(nullptr, "CurlError", curlCode, message));
        return;
    }
    if (curlCode != 0)
    {
        connectionDidFailWithError(std::make_shared<TesselError>(nullptr, "CurlError", curlCode, message));
        return;
    }
    if (mDownloadFile >= 0)
    {
        finishDownload();
        // A failed write or move has already ended the connection with its own error.
        if (mEnded)
            return;
    }
    // Only 200 is a success. Other codes, 204 among them, end with an error in the HTTP domain,
    // and the response keeps its head and body for the callback.
    int status = mResponse.statusCode();
    if (status == 200)
        finish();
    else
        finishWithError(std::make_shared<TesselError>(
            nullptr, TESSEL_HTTP_ERROR_DOMAIN, status,
            TesselFormat::string("Request %@ is responded with http status %d and url %@", description(),
                                 status, mResponse.url().value_or(""))));
}

// Writes the rest of the buffer, forces it to disk and renames the temporary file over the target.
// The sync comes before the rename, so the target name is not given to data that is still
// unwritten.
void TesselNetworkConnection::finishDownload()
{
    const std::string& target = *mRequest->targetFilePath();
    std::vector<uint8_t>& buffer = mResponse.mutableData();
    bool ok = WriteAllBytes(mDownloadFile, buffer.data(), buffer.size()) && fsync(mDownloadFile) == 0;
    buffer.clear();
    int fd = mDownloadFile;
    // The member is cleared before the close, so closeDownload() cannot close the descriptor again
    // or delete the finished file.
    mDownloadFile = -1;
    // close stands first in the expression, so it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    if (!ok)
    {
        error(FileError("Cannot write " + mTempPath));
        return;
    }
    std::error_code failure;
    std::filesystem::path parent = std::filesystem::path(target).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, failure);
    // Renamed over the target, so a failed move leaves the old file as it was.
    if (!failure && rename(mTempPath.c_str(), target.c_str()) != 0)
    {
        // EXDEV means that the two paths are on different file systems, where rename cannot work;
        // other errors are final.
        if (errno != EXDEV)
        {
            error(FileError("Cannot move the download to " + target));
            return;
        }
        // The copy goes next to the target, "a.zip.download" for "a.zip", so that the last step is
        // again a rename within one folder and readers never see half a file.
        std::string beside = target + ".download";
        if (!CopyDownload(mTempPath, beside))
            failure = std::error_code(errno, std::generic_category());
        else if (rename(beside.c_str(), target.c_str()) != 0)
            failure = std::error_code(errno, std::generic_category());
        unlink(mTempPath.c_str());
        if (failure)
            unlink(beside.c_str());
    }
    if (failure)
    {
        // The unlink calls may have changed errno, and a folder error never set it for us, so the
        // stored code is put back for FileError.
        errno = failure.value();
        error(FileError("Cannot move the download to " + target));
    }
}

// May be called repeatedly. The file is deleted only while the descriptor is open, that is, while
// the download is unfinished.
void TesselNetworkConnection::closeDownload()
{
    if (mDownloadFile >= 0)
    {
        close(mDownloadFile);
        mDownloadFile = -1;
        unlink(mTempPath.c_str());
    }
}

// Turns the transport's time-out into code 1007, the same one the connection's own timer uses, so
// callers see one kind of time-out. It leaves the transfer alone; error() is the call that stops
// it.
void TesselNetworkConnection::connectionDidFailWithError(TesselErrorPtr failure)
{
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    if (failure && failure->domain() == "CurlError" && failure->code() == UrlLoader::kTimedOut)
        failure = TesselError::errorWithErrorCause(failure, 1007, "Network request timeout");
    finishWithError(std::move(failure));
}

// Called with the state lock held. The callbacks hold that lock too, so a set mInCallback means
// that this very thread is inside one.
void TesselNetworkConnection::stopTransfer()
{
    if (mTransferId == 0 || !mLoader)
        return;
    if (mInCallback)
    {
        // The transport drops a transfer whose callback says no; it cannot be removed from inside.
        mAbortTransfer = true;
        return;
    }
    uint64_t id = mTransferId;
    // Cleared before the cancel, so a second call finds nothing to stop.
    mTransferId = 0;
    if (mLoop && mLoop->IsCurrent())
        mLoader->Cancel(id);
    else if (mLoop)
    {
        UrlLoader* loader = mLoader;
        // The loader was given this object as its delegate, so the queued task keeps it alive
        // until the cancel has run.
        std::shared_ptr<TesselNetworkConnection> self = shared_from_this();
        mLoop->Perform([loader, id, self] { loader->Cancel(id); });
    }
}

void TesselNetworkConnection::error(TesselErrorPtr failure)
{
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    stopTransfer();
    finishWithError(std::move(failure));
}

// Works before, during and after the transfer. The completion callback runs on the calling thread,
// with code 1005 in the response, unless the connection has already ended.
void TesselNetworkConnection::cancel()
{
    error(TesselError::errorWithErrorCode(1005, nullptr));
}

void TesselNetworkConnection::finishWithError(TesselErrorPtr failure)
{
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    TesselLog& log = TesselLog::getComponent();
    // The first result stands: a later error is logged and the response stays as the completion
    // callback saw it.
    if (mEnded)
    {
        log.writeSource(TESSEL_LOG_INFO, this, "Finished connection %@ skipped an error %@", description(),
                        failure);
        return;
    }
    log.writeSource(TESSEL_LOG_WARN, this, "Running connection %@ failed for error %@", description(),
                    failure);
    // Set before finish(), since both the log text and the completion callback read it.
    mResponse.setError(std::move(failure));
    finish();
}

// The single way to end. The extra reference keeps the object alive when a callback or the manager
// lets go of the last one.
void TesselNetworkConnection::finish()
{
    std::shared_ptr<TesselNetworkConnection> keep = shared_from_this();
    {
        std::lock_guard<std::recursive_mutex> guard(mStateLock);
        // The exchange lets one caller through; a second one, such as a cancel from inside the
        // completion callback, returns here.
        if (mEnded.exchange(true))
            return;
        if (mTimeoutTimer)
            mTimeoutTimer->Invalidate();
        mTimeoutTimer.reset();
        // Comes before closeDownload(), because the log looks at the open descriptor to see that
        // the body was going to a file.
        logCommunication();
        closeDownload();
        // Taken out before the call: the callback may replace the connection's callbacks, and
        // what it holds is released once it has run.
        Callback completion = std::move(mCompletionCallback);
        mCompletionCallback = nullptr;
        // The completed flag is not set yet, so calling wait() from this callback would block
        // forever.
        if (completion)
            completion(*this);
    }
    {
        // The flag changes under the lock that wait() uses; otherwise a waiter could test it, miss
        // the signal and sleep on.
        std::lock_guard<std::mutex> guard(mCompletionLock);
        mResponse.setCompleted(true);
    }
    mCompletionSignal.notify_all();
    if (mManager)
        mManager->removeConnection(this);
}

// Returns at once when the connection has completed, and otherwise after the completion callback
// has run. It must not be called on the network thread, which would then block the transfer it
// waits for.
void TesselNetworkConnection::wait()
{
    std::unique_lock<std::mutex> lock(mCompletionLock);
    mCompletionSignal.wait(lock, [this] { return mResponse.isCompleted(); });
}

void TesselNetworkConnection::logRequest()
{
    TesselLog& log = TesselLog::getComponent();
    // Leaves before the text is built, so bodies are not copied when verbose logging is off.
    if (log.thresholdLevel() > TESSEL_LOG_VERBOSE)
        return;
    std::string text;
    text.reserve(2048 + mRequest->data().size());
    text += "\n>>>> CONNECTION ID " + mLoggingId + " BEGIN >>>>>>>>>>>>>>>\n";
    text += "REQUEST: " + mRequest->methodText() + " " + mRequest->url().value_or("(null)") + "\n";
    for (const auto& [name, value] : mRequest->headers())
        text += "REQ HEADER: " + name + " VALUE: " + value + "\n";
    if (!mRequest->data().empty())
    {
        std::string body(mRequest->data().begin(), mRequest->data().end());
        std::optional<std::string> type = RequestHeader(*mRequest, "Content-Type");
        // The type must match exactly here; with a charset added, the body is logged as it came.
        if (type && (*type == "application/json" || *type == "text/json"))
            body = beautifyJSONString(body);
        text += "REQ BODY: \n" + body + "\n";
    }
    text += std::string(44, '<');
    // Masking runs last, over the whole text, so the URL and the body both pass through it.
    log.writeSource(TESSEL_LOG_VERBOSE, this, "%@", hideSecrets(text));
}

// Writes request and response as one block, so that lines of parallel connections do not mix; the
// connection number ties it to the text from logRequest().
void TesselNetworkConnection::logCommunication()
{
    TesselLog& log = TesselLog::getComponent();
    if (log.thresholdLevel() > TESSEL_LOG_VERBOSE)
        return;
    std::string text;
    text.reserve(4096 + mRequest->data().size() + mResponse.data().size());
    text += "\n>>>> CONNECTION ID " + mLoggingId + " FINISHED >>>>>>>>\n";
    text += ">>>> REQUEST >>>>>>>>>>>>>>>>>>>>>>>>\n";
    text += "REQUEST: " + mRequest->methodText() + " " + mRequest->url().value_or("(null)") + "\n";
    for (const auto& [name, value] : mRequest->headers())
        text += "REQ HEADER: " + name + " VALUE: " + value + "\n";
    if (!mRequest->data().empty())
    {
        std::string body(mRequest->data().begin(), mRequest->data().end());
        std::optional<std::string> type = RequestHeader(*mRequest, "Content-Type");
        // A body without a type is laid out as JSON too; if its brackets do not match, it comes
        // back unchanged.
        if (!type || IsJsonType(type))
            body = beautifyJSONString(body);
        text += "REQ BODY: \n" + body + "\n";
    }
    text += "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n>>>> RESPONSE >>>>>>>>>>>>>>>>>>>>>>>\n";
    text += "RESP URL: " + mResponse.url().value_or("(null)") + "\n";
    text += "RESP STATUS: " + std::to_string(mResponse.statusCode()) + "\n";
    for (const auto& [name, value] : mResponse.headers())
        text += "RESP HEADER: " + name + " VALUE: " + value + "\n";
    if (mResponse.error())
        text += "RESP ERROR: " + mResponse.error()->description() + "\n";
    // With a download still open the buffer holds just an unwritten piece, so the target path is
    // logged in its place.
    if (mDownloadFile >= 0)
        text += "RESP FILE: " + mRequest->targetFilePath().value_or("") + "\n";
    else if (!mResponse.data().empty())
    {
        std::string data(mResponse.data().begin(), mResponse.data().end());
        std::optional<std::string> type = mResponse.header("Content-Type");
        std::optional<std::string> server = mResponse.header("Server");
        // An answer without a Server header is logged as it came, whatever its type.
        if ((!type || IsJsonType(type)) && server && server->find("Qorvane") == std::string::npos)
            data = beautifyJSONString(data);
        text += "RESP DATA:\n" + data + "\n";
    }
    text += "<<<< CONNECTION FINISHED <<<<<<<<<<<<<<<";
    log.writeSource(TESSEL_LOG_VERBOSE, this, "%@", hideSecrets(text));
}

} // namespace Vask
