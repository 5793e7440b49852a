/*
 * Runs HTTP and HTTPS transfers on one curl multi handle and reports them to delegates. Start
 * registers a Transfer under an id; Perform drives curl, which calls OnHeader and OnBody as data
 * arrives, and Finish removes the transfer before the closing delegate calls. Once attached, Wait
 * replaces the run loop's own sleep, so sockets, timers and queued calls are served by one thread.
 * The transfer table is used without a lock, so starting, cancelling and performing belong on that
 * same thread.
 */
#include "platform/services/UrlLoader.h"

#include "platform/services/RunLoop.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <curl/curl.h>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <strings.h>
#include <tuple>

namespace Vask
{

// Lets callers recognise a time-out in the code given to OnComplete without including curl's
// header.
const int UrlLoader::kTimedOut = CURLE_OPERATION_TIMEDOUT;

// One request under way. curl keeps plain pointers to it and to its body, so it must stay at one
// address until its easy handle is cleaned up.
struct UrlLoader::Transfer
{
    uint64_t id = 0;
    // Stays null for a host under .invalid, which never reaches curl.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    UrlTransferDelegate* delegate = nullptr;
    std::vector<uint8_t> body;
    UrlResponseHead head;
    // Ensures that the delegate sees the head at most once, from OnBody or from Finish.
    bool headSent = false;
    // Set when the delegate refuses the head or data; Finish then skips OnComplete.
    bool aborted = false;
    std::string refusedRedirect; // a redirect the policy refused, which ends the transfer
};

namespace
{

std::string Trim(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// The scheme, host and port of a URL (scheme and host lower case, the scheme's default port where
// none is written), after resolving `url` against `base` (when given).
struct UrlParts
{
    std::string url, scheme, host, port;
};

UrlParts PartsOf(const std::string& base, const std::string& url)
{
    CURLU* handle = curl_url();
    UrlParts parts;
    bool ok = base.empty() || curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK;
    // Setting a URL on a handle that already holds one resolves it against the old one: c after
    // /a/b becomes /a/c.
    ok = ok && curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    const std::tuple<CURLUPart, std::string*, unsigned> wanted[] = {
        {CURLUPART_URL, &parts.url, 0},
        {CURLUPART_SCHEME, &parts.scheme, 0},
        {CURLUPART_HOST, &parts.host, 0},
        {CURLUPART_PORT, &parts.port, CURLU_DEFAULT_PORT}};
    for (auto [part, out, flags] : wanted)
    {
        char* text = nullptr;
        // After a parse failure nothing is read and all parts stay empty, which is how callers
        // notice it.
        if (ok && curl_url_get(handle, part, &text, flags) == CURLUE_OK)
            *out = text;
        curl_free(text);
    }
    curl_url_cleanup(handle);
    for (std::string* text : {&parts.scheme, &parts.host})
        std::transform(text->begin(), text->end(), text->begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
    return parts;
}

std::string HostOf(const std::string& url)
{
    return PartsOf(std::string(), url).host;
}

// Matches the name itself and names below it, ignoring one final dot: a.invalid. matches, while
// notinvalid does not because the suffix includes its dot.
bool UnderInvalid(const std::string& host)
{
    constexpr std::string_view kSuffix = ".invalid";
    std::string name = host;
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name == "invalid" || (name.size() > kSuffix.size() &&
                                 name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0);
}

// The announced length and final URL of the response head.
void CompleteHead(UrlLoader::Transfer& transfer)
{
    // curl reports -1 when the response announces no length.
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The text belongs to the easy handle, so it is copied before Cancel can free it.
    char* url = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &url);
    transfer.head.contentLength = length;
    transfer.head.url = url ? url : "";
}

} // namespace

void UrlLoader::GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

UrlLoader::UrlLoader()
{
    GlobalInit();
    mMulti = curl_multi_init();
}

UrlLoader::~UrlLoader()
{
    // The hooks hold this loader and its multi handle, so they must go before either does.
    Detach();
    for (auto& [id, transfer] : mTransfers)
    {
        // Each easy handle leaves the multi handle before being cleaned up, as curl requires.
        // Delegates hear nothing about transfers dropped here.
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        curl_slist_free_all(transfer->headers);
    }
    mTransfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

void UrlLoader::AttachToCurrentRunLoop()
{
    mLoop = &RunLoop::Current();
    CURLM* multi = static_cast<CURLM*>(mMulti);
    // curl_multi_wakeup may be called from any thread, and one sent before the poll begins ends
    // the next poll at once, so no wake is lost.
    mLoop->SetWaitHooks([this](double deadline) { Wait(deadline); }, [multi] { curl_multi_wakeup(multi); });
}

void UrlLoader::Detach()
{
    if (mLoop)
        mLoop->SetWaitHooks(nullptr, nullptr);
    mLoop = nullptr;
}

bool UrlLoader::RedirectAllowed(const std::string& from, const std::string& to)
{
    GlobalInit();
    // Same origin: the same scheme, host and port.
    const UrlParts source = PartsOf(std::string(), from);
    // Resolving against the source lets a relative location keep its origin. A target that cannot
    // be parsed has an empty scheme and is refused below.
    const UrlParts target = PartsOf(from, to);
    return (source.scheme == "http" || source.scheme == "https") && !source.host.empty() &&
           target.scheme == source.scheme && target.host == source.host && target.port == source.port;
}

bool UrlLoader::IsValidUrl(const std::string& text)
{
    GlobalInit();
    CURLU* handle = curl_url();
    bool valid = false;
    char* scheme = nullptr;
    // No scheme is guessed, so text without one is invalid.
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
        valid = std::string(scheme) == "http" || std::string(scheme) == "https";
    curl_free(scheme);
    curl_url_cleanup(handle);
    return valid;
}

// curl's escape functions take no handle from this version on.
static_assert(LIBCURL_VERSION_NUM >= 0x075200, "libcurl 7.82 or later");

std::string UrlLoader::Escape(const std::string& text)
{
    // curl takes the length as an int, so longer text cannot be passed on.
    if (text.size() > size_t(INT_MAX))
        throw std::length_error("UrlLoader::Escape: text too long");
    if (text.empty())
        return std::string(); // a length of 0 would make curl measure the text itself
    char* escaped = curl_easy_escape(nullptr, text.data(), int(text.size()));
    if (escaped == nullptr)
        throw std::bad_alloc();
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::string UrlLoader::Unescape(const std::string& text)
{
    if (text.size() > size_t(INT_MAX))
        throw std::length_error("UrlLoader::Unescape: text too long");
    if (text.empty())
        return std::string();
    int length = 0;
    char* plain = curl_easy_unescape(nullptr, text.data(), int(text.size()), &length);
    if (plain == nullptr)
        throw std::bad_alloc();
    // Built from the reported length because unescaped text may contain zero bytes, as from %00.
    std::string out(plain, size_t(length));
    curl_free(plain);
    return out;
}

// Returns 0 when nothing was started, and then the delegate is not called. The delegate is kept as
// a plain pointer and must outlive the transfer.
uint64_t UrlLoader::Start(const UrlTransferRequest& request, UrlTransferDelegate* delegate)
{
    if (!delegate || !IsValidUrl(request.url))
        return 0;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = mNextId++;
    transfer->delegate = delegate;
    // Copied because curl reads the body in place long after Start has returned.
    transfer->body = request.body;
    uint64_t id = transfer->id;

    if (UnderInvalid(HostOf(request.url)))
    {
        // Such names never resolve: the transfer fails on the next pass without a lookup.
        mTransfers[id] = std::move(transfer);
        // Queued rather than finished here, so the delegate is not called before the caller has
        // the id.
        if (mLoop)
            mLoop->Perform(
                [this, id]
                {
                    // Looked up again by id, since Cancel may have removed the transfer in the
                    // meantime.
                    auto it = mTransfers.find(id);
                    if (it != mTransfers.end())
                        Finish(*it->second, CURLE_COULDNT_RESOLVE_HOST,
                               "Could not resolve host: names under .invalid");
                });
        return id;
    }

    CURL* easy = curl_easy_init();
    if (!easy)
        return 0;
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay on the request's origin (OnHeader checks each one).
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     PartsOf(std::string(), request.url).scheme == "https" ? "https" : "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
    // 2.5 seconds become 2500 ms; zero or less sets no overall limit.
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         long(std::min(request.timeoutSeconds * 1000.0, double(LONG_MAX))));
    // NOBODY tells curl that no body follows; changing only the method name to HEAD would leave it
    // waiting for one.
    if (request.method == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else if (request.method != "GET")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!transfer->body.empty() || request.method == "POST" || request.method == "PUT")
    {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(transfer->body.data()));
        // With an explicit size the body may contain zero bytes; curl would otherwise measure it
        // as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->body.size()));
    }
    // An empty value removes the Expect header curl may add itself, and with it the pause for an
    // interim answer before the body is sent.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &UrlLoader::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &UrlLoader::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Lets Perform get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK)
    {
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        return 0;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl stay
    // valid.
    mTransfers[id] = std::move(transfer);
    return id;
}

// Ends a transfer without telling its delegate; an unknown or finished id is ignored. Finish uses
// it for clean-up too, and references to the transfer are dead afterwards.
void UrlLoader::Cancel(uint64_t id)
{
    auto it = mTransfers.find(id);
    if (it == mTransfers.end())
        return;
    if (it->second->easy)
    {
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), it->second->easy);
        curl_easy_cleanup(it->second->easy);
    }
    // Freed only after the easy handle that refers to the list is gone.
    curl_slist_free_all(it->second->headers);
    mTransfers.erase(it);
}

// curl passes one header line per call, without a terminating zero. Returning anything but the
// full size makes curl end the transfer.
size_t UrlLoader::OnHeader(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0)
    {
        // A new response head (after a redirect or an interim answer) replaces the last.
        transfer.head = UrlResponseHead{};
        size_t space = line.find(' ');
        // For a line such as HTTP/1.1 404 Not Found, the number after the first space is read,
        // giving 404.
        if (space != std::string::npos)
            transfer.head.statusCode = std::atoi(line.c_str() + space + 1);
        return size * count;
    }
    if (Trim(line).empty() && transfer.head.statusCode >= 300 && transfer.head.statusCode < 400)
    {
        // The end of a redirect's head: curl follows it only where the policy allows.
        for (const auto& [name, value] : transfer.head.headers)
        {
            // Header names ignore case, and the length test keeps out longer names that merely
            // begin with location.
            if (name.size() != 8 || strncasecmp(name.c_str(), "location", 8) != 0)
                continue;
            // The effective URL is that of the current answer, so in a chain each step is compared
            // with the one before it.
            char* current = nullptr;
            curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &current);
            const std::string from = current ? current : "";
            if (!RedirectAllowed(from, value))
            {
                // Remembered so that Perform can report the refusal instead of curl's general
                // write error.
                transfer.refusedRedirect = PartsOf(from, value).url;
                if (transfer.refusedRedirect.empty())
                    transfer.refusedRedirect = value;
                return 0;
            }
        }
        return size * count;
    }
    // Only the first colon separates, so a value such as a:80 stays whole. A repeated name keeps
    // its last value.
    size_t colon = line.find(':');
    if (colon != std::string::npos)
    {
        std::string name = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        transfer.head.headers[name] = value;
    }
    return size * count;
}

size_t UrlLoader::OnBody(char* data, size_t size, size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    if (transfer.aborted)
        return 0;
    // The head waits for the first body bytes, by which time redirects and interim answers have
    // been replaced by the final one.
    if (!transfer.headSent)
    {
        transfer.headSent = true;
        CompleteHead(transfer);
        if (!transfer.delegate->OnResponseHead(transfer.head))
        {
            transfer.aborted = true;
            return 0;
        }
    }
    if (size * count > 0 &&
        !transfer.delegate->OnResponseData(reinterpret_cast<const uint8_t*>(data), size * count))
    {
        transfer.aborted = true;
        return 0;
    }
    return size * count;
}

// Closes a transfer in a fixed order: copy what the delegate needs, remove the transfer, then call
// the delegate.
void UrlLoader::Finish(Transfer& transfer, int code, const std::string& error)
{
    uint64_t id = transfer.id;
    UrlTransferDelegate* delegate = transfer.delegate;
    bool aborted = transfer.aborted;
    // A successful answer without a body, such as one to HEAD, never reached OnBody, so its head
    // is still owed.
    bool sendHead = code == CURLE_OK && !transfer.headSent && transfer.easy;
    if (sendHead)
    {
        transfer.headSent = true;
        CompleteHead(transfer);
    }
    UrlResponseHead head = transfer.head;
    // Destroys the transfer, so only the copies are used from here on, and error must not refer to
    // text inside it.
    Cancel(id);
    if (aborted)
        return;
    // A refused head ends the transfer, as it does when the body starts.
    if (sendHead && !delegate->OnResponseHead(head))
        return;
    delegate->OnComplete(code, error);
}

void UrlLoader::Perform()
{
    CURLM* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer || !mTransfers.count(transfer->id))
            continue;
        // Copied now because the message is no longer valid once Finish removes the easy handle.
        int code = message->data.result;
        if (!transfer->refusedRedirect.empty())
            Finish(*transfer, CURLE_TOO_MANY_REDIRECTS,
                   "Redirect refused (another scheme, host or port): " + transfer->refusedRedirect);
        else
            Finish(*transfer, code, code == CURLE_OK ? std::string() : curl_easy_strerror(CURLcode(code)));
    }
}

void UrlLoader::Wait(double deadline)
{
    CURLM* multi = static_cast<CURLM*>(mMulti);
    long curlTimeout = -1;
    curl_multi_timeout(multi, &curlTimeout);
    double left = mLoop ? deadline - mLoop->Now() : 1.0;
    // A deadline 0.25 seconds away gives 250 ms, and a curl timer due in 40 ms shortens that to
    // 40. The cap keeps a distant deadline within range of the conversion.
    long waitMs = std::isfinite(left) ? long(std::max(0.0, std::min(left, 3600.0)) * 1000.0) : 1000;
    if (curlTimeout >= 0)
        waitMs = std::min(waitMs, curlTimeout);
    int ready = 0;
    // Sleeps for one second at most; returning early does no harm, as RunUntil works out the wait
    // again.
    curl_multi_poll(multi, nullptr, 0, int(std::min(waitMs, 1000L)), &ready);
    // Needed even when no socket is ready, because curl handles its own time-outs here.
    Perform();
}

} // namespace Vask
