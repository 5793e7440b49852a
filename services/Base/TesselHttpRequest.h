#pragma once

#include "services/Base/TesselHttpMethod.h"
#include "services/Base/TesselLogSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// One HTTP request: URL, method, body, headers and time-out as the transport gets them, an
// optional target file for the body of a successful answer with its overwrite policy, and the
// background flag. A new request is a GET with a 30 s time-out, no headers, no body, no target
// and policy 0, and always goes to the network (no cache). Not locked: it must not change once
// sent.
class TesselHttpRequest : public TesselLogSource
{
  public:
    static constexpr double kDefaultTimeout = 30.0;
    // Overwrite policy bits: skip when the local file is not older than the server's copy, or
    // exactly as long as the announced length.
    static constexpr int kSkipWhenNotOlder = 2;
    static constexpr int kSkipWhenSameSize = 4;

    TesselHttpRequest();
    explicit TesselHttpRequest(const std::optional<std::string>& url);
    static std::shared_ptr<TesselHttpRequest> requestWithURL(const std::optional<std::string>& url);

    std::string getLogSourceTitle() const override { return "Network"; }

    const std::optional<std::string>& url() const { return mUrl; }
    void setUrl(const std::optional<std::string>& url) { mUrl = url; }
    // The method of the stored method text; GET (after a level-600 line) for an unknown text.
    TesselHttpMethod method() const;
    // Refused (level 600) outside 0..4.
    void setMethod(int method);
    const std::string& methodText() const { return mMethodText; }
    void setMethodText(const std::string& text) { mMethodText = text; }
    const std::vector<uint8_t>& data() const { return mData; }
    void setData(std::vector<uint8_t> data) { mData = std::move(data); }
    const std::map<std::string, std::string>& headers() const { return mHeaders; }
    void setHeaders(std::map<std::string, std::string> headers) { mHeaders = std::move(headers); }
    // Also sets the transport's time-out interval.
    void setTimeout(double seconds);
    double timeout() const { return mTimeout; }
    double systemTimeoutInterval() const { return mSystemTimeout; }
    void setSystemTimeoutInterval(double seconds) { mSystemTimeout = seconds; }
    bool ignoresCache() const { return mIgnoreCache; }
    const std::optional<std::string>& targetFilePath() const { return mTargetFilePath; }
    void setTargetFilePath(const std::optional<std::string>& path) { mTargetFilePath = path; }
    int overwritePolicy() const { return mOverwritePolicy; }
    void setOverwritePolicy(int policy) { mOverwritePolicy = policy; }
    bool runInBackground() const { return mRunInBackground; }
    void setRunInBackground(bool background) { mRunInBackground = background; }

    // "GET", "HEAD", "POST", "PUT", "DELETE"; empty for other values.
    static std::string methodName(int method);

  private:
    std::optional<std::string> mUrl;
    std::string mMethodText = "GET";
    std::vector<uint8_t> mData;
    std::map<std::string, std::string> mHeaders;
    double mTimeout = kDefaultTimeout;
    double mSystemTimeout = kDefaultTimeout;
    bool mIgnoreCache = true;
    std::optional<std::string> mTargetFilePath;
    int mOverwritePolicy = 0;
    bool mRunInBackground = false;
};

} // namespace Vask
