#pragma once

#include "platform/services/UrlTransfer.h"
#include "services/Base/TesselError.h"
#include "services/Base/TesselHttpResponseImpl.h"
#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselNetworkConnectionHandle.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace Vask
{

class RunLoop;
class RunLoopTimer;
class TesselHttpRequest;
class TesselNetworkImpl;
class UrlLoader;

// One request on the network thread: it builds the response, streams a large body of a
// successful answer into the target file, enforces the time-out and ends exactly once (the
// completion callback, then the completed flag, waiters woken, the manager told). Bodies kept in
// memory are capped at 1 MiB, announced or not.
class TesselNetworkConnection : public TesselNetworkConnectionHandle,
                                public UrlTransferDelegate,
                                public TesselLogSource,
                                public std::enable_shared_from_this<TesselNetworkConnection>
{
  public:
    static constexpr double kOwnTimeoutMargin = 0.2;
    static constexpr int64_t kMaxMemoryBody = 1048576;
    static constexpr size_t kFileChunk = 65536;

    TesselNetworkConnection(TesselNetworkImpl* manager, std::shared_ptr<TesselHttpRequest> request);
    ~TesselNetworkConnection() override;

    std::string getLogSourceTitle() const override { return "Network"; }

    // Starts the request on the loop (the network thread's), from any thread.
    void runOnRunLoop(const std::shared_ptr<RunLoop>& loop, UrlLoader& loader);
    void wait() override;
    void cancel() override;
    // The SDK is suspended: a plain connection cancels itself.
    virtual void suspend() { cancel(); }
    std::shared_ptr<TesselHttpRequest> request() const override { return mRequest; }
    const TesselHttpResponse& response() const override { return mResponse; }
    void setHeaderCallback(Callback callback) override { mHeaderCallback = std::move(callback); }
    void setProgressCallback(Callback callback) override { mProgressCallback = std::move(callback); }
    void setCompletionCallback(Callback callback) override { mCompletionCallback = std::move(callback); }
    std::string description() const;
    const std::string& loggingId() const { return mLoggingId; }

    bool OnResponseHead(const UrlResponseHead& head) override;
    bool OnResponseData(const uint8_t* data, size_t size) override;
    void OnComplete(int curlCode, const std::string& error) override;

    // Fails the request (also before it started).
    void connectionDidFailWithError(TesselErrorPtr error);
    // Stops the transfer and fails with the error.
    void error(TesselErrorPtr error);

    // JSON laid out with one tab per level; the input unchanged at a mismatched bracket.
    static std::string beautifyJSONString(const std::string& text);
    static std::string multiplyString(const std::string& text, int times);
    // The text with the values of secret fields (user tokens, client secret, application key)
    // replaced by "<hidden>", in JSON ("name": "value") and in query strings (name=value).
    static std::string hideSecrets(const std::string& text);
    // The next connection number: 100, 101, ... 1000, then 100 again.
    static int nextConnectionNumber();
    static void resetConnectionNumbers();
    // The Last-Modified header's time, seconds since 1970.
    static std::optional<double> parseLastModified(const std::string& header);
    // The CA file the transport trusts (empty: the system's), for every connection.
    static void setCaFile(const std::string& path);

  private:
    void start();
    void finish();
    void finishWithError(TesselErrorPtr error);
    void stopTransfer();
    void finishDownload();
    void closeDownload();
    void logRequest();
    void logCommunication();

    std::recursive_mutex mStateLock;
    std::mutex mCompletionLock;
    std::condition_variable mCompletionSignal;
    std::atomic<bool> mEnded{false};
    TesselNetworkImpl* mManager;
    std::shared_ptr<TesselHttpRequest> mRequest;
    TesselHttpResponseImpl mResponse;
    Callback mHeaderCallback;
    Callback mProgressCallback;
    Callback mCompletionCallback;
    std::shared_ptr<RunLoop> mLoop;
    UrlLoader* mLoader = nullptr;
    uint64_t mTransferId = 0;
    bool mInCallback = false;
    bool mAbortTransfer = false;
    int mDownloadFile = -1;
    std::string mTempPath;
    std::shared_ptr<RunLoopTimer> mTimeoutTimer;
    std::string mLoggingId;
};

} // namespace Vask
