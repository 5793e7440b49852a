#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Vask
{

// One blocking HTTP(S) GET whose body replaces a file. Only http and https are spoken; TLS peer
// and host checks are always on. Redirects are followed up to kMaxRedirects times and only to the
// request's own origin (scheme, host and port). The body streams into a temporary file beside
// the target, every write checked; the file is synced and renamed over the target only after
// status 200 and a complete body, so every failure leaves an existing target as it was.
class HttpFetch
{
  public:
    enum class Result
    {
        Ok,
        BadUrl,     // not an http or https address
        Transport,  // connection, TLS, time-out or a cut body: see CurlCode and Error
        HttpStatus, // an answer other than 200 (or a redirect that could not be followed)
        Redirect,   // a redirect to another origin, or too many of them
        TooLarge,   // the body is larger than the cap
        Cancelled,  // the cancel flag was raised
        FileError,  // the temporary file could not be made, written, synced or renamed
    };

    static constexpr uint64_t kDefaultMaxBytes = 32u << 20;
    static constexpr int kMaxRedirects = 5;

    // Initialises libcurl for the process; call once before threads start (later calls do
    // nothing). Every fetch calls it too, as a fallback.
    static void GlobalInit();

    HttpFetch();

    // "scheme://host:port" of an absolute http or https address, lower-cased, the port always
    // given; empty for anything else.
    static std::string OriginOf(const std::string& url);

    // The file of trusted CA certificates; empty for the system's.
    void SetCaFile(const std::string& path) { mCaFile = path; }
    // The largest body accepted.
    void SetMaxBytes(uint64_t bytes) { mMaxBytes = bytes; }
    void SetConnectTimeout(long seconds) { mConnectTimeout = seconds; }
    // A transfer that moves no byte for this long fails.
    void SetIdleTimeout(long seconds) { mIdleTimeout = seconds; }
    // Polled while the transfer runs; when it turns true the fetch ends with Cancelled.
    void SetCancelFlag(const std::atomic<bool>* flag) { mCancel = flag; }

    // Fetches the address into targetPath (whose folder must exist); true only for Ok.
    bool Get(const std::string& url, const std::string& targetPath);

    Result LastResult() const { return mResult; }
    // The last HTTP status seen (0 when none came back).
    long Status() const { return mStatus; }
    // libcurl's code of the last transfer (CURLE_OK when it ran through).
    int CurlCode() const { return mCurlCode; }
    // A readable reason for the last failure; empty after success.
    const std::string& Error() const { return mError; }

  private:
    struct Transfer;
    static size_t OnBody(char* data, size_t size, size_t count, void* transfer);
    static int OnProgress(void* transfer, int64_t, int64_t, int64_t, int64_t);

    bool Fail(Result result, const std::string& error);
    bool Perform(const std::string& url, Transfer& transfer, std::string* redirect);

    std::string mCaFile;
    uint64_t mMaxBytes = kDefaultMaxBytes;
    long mConnectTimeout = 60;
    long mIdleTimeout = 60;
    const std::atomic<bool>* mCancel = nullptr;

    Result mResult = Result::Ok;
    long mStatus = 0;
    int mCurlCode = 0;
    std::string mError;
};

} // namespace Vask
