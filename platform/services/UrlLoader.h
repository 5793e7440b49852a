#pragma once

#include "platform/services/UrlTransfer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vask
{

class RunLoop;

// HTTP and HTTPS transfers on one thread's run loop over a libcurl multi handle: the loop waits
// in curl's poll until its next timer, and new work wakes it. Only http and https are spoken
// (redirects too, at most 5, on the same host and never from https to http), TLS peer and host checks are
// always on, and host names under
// ".invalid" never resolve (no lookup is made). Everything but Wake belongs on the loop's
// thread.
class UrlLoader
{
  public:
    static constexpr int kMaxRedirects = 5;
    // libcurl's code for a transfer that ran out of time.
    static const int kTimedOut;

    // Initialises libcurl (and the TLS library under it) once per process. A thread that starts
    // loader threads calls it first, so the initialisation never races with the process's exit.
    static void GlobalInit();

    UrlLoader();
    ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    // Makes the calling thread's run loop wait on the transfers; Detach undoes it.
    void AttachToCurrentRunLoop();
    void Detach();

    // Starts a transfer; 0 when it cannot start (the delegate then hears nothing).
    uint64_t Start(const UrlTransferRequest& request, UrlTransferDelegate* delegate);
    // Drops a transfer without further events.
    void Cancel(uint64_t id);
    size_t ActiveCount() const { return mTransfers.size(); }

    // Whether a redirect from the URL `from` to `to` (absolute or relative to `from`) is followed:
    // only to the same origin (the same scheme, host and port, a port left out being the scheme's).
    static bool RedirectAllowed(const std::string& from, const std::string& to);
    // An absolute http or https URL.
    static bool IsValidUrl(const std::string& text);
    // Percent-encodes every byte outside the unreserved set (letters, digits, "-._~"), with
    // upper-case hex digits.
    static std::string Escape(const std::string& text);
    // Decodes %XX sequences; other bytes ("+" too, and a "%" without two hex digits) stay.
    static std::string Unescape(const std::string& text);

    struct Transfer;

  private:
    void Wait(double deadline);
    void Perform();
    void Finish(Transfer& transfer, int code, const std::string& error);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);

    void* mMulti;
    RunLoop* mLoop = nullptr;
    std::map<uint64_t, std::unique_ptr<Transfer>> mTransfers;
    uint64_t mNextId = 1;
};

} // namespace Vask
