/*
 * Keeps the state of one response in plain fields that setters fill while the answer comes in,
 * with the head stored as one optional unit. The completed flag alone is atomic: what the writer
 * stores before setCompleted(true) is visible to a thread that has seen isCompleted() return true.
 * Set it last, and leave the other fields unread on other threads until then.
 */
#pragma once

#include "services/Base/TesselHttpResponse.h"

#include <atomic>

namespace Vask
{

// The response head as the transport reports it.
struct TesselHttpResponseHead
{
    int statusCode = 0;
    std::string url;
    std::map<std::string, std::string> headers;
    int64_t expectedContentLength = -1;
};

// A response written by its connection on the network thread.
class TesselHttpResponseImpl : public TesselHttpResponse
{
  public:
    bool isCompleted() const override { return mCompleted.load(); }
    void setCompleted(bool completed) { mCompleted.store(completed); }
    std::optional<std::string> url() const override;
    int statusCode() const override { return mHead ? mHead->statusCode : 0; }
    std::map<std::string, std::string> headers() const override;
    int64_t expectedContentLength() const override { return mHead ? mHead->expectedContentLength : 0; }
    int64_t downloadedContentLength() const override { return mDownloaded; }
    void setDownloadedContentLength(int64_t length) { mDownloaded = length; }
    std::optional<double> lastModified() const override { return mLastModified; }
    void setLastModified(std::optional<double> time) { mLastModified = time; }
    const std::vector<uint8_t>& data() const override { return mData; }
    // Gives the writer the same vector that data() exposes; growing it can invalidate iterators a
    // reader took from there.
    std::vector<uint8_t>& mutableData() { return mData; }
    TesselErrorPtr error() const override { return mError; }
    void setError(TesselErrorPtr error) { mError = std::move(error); }
    const std::optional<TesselHttpResponseHead>& systemResponse() const { return mHead; }
    void setSystemResponse(std::optional<TesselHttpResponseHead> head) { mHead = std::move(head); }
    // A header's value, found without regard to case.
    std::optional<std::string> header(const std::string& name) const;

  private:
    std::atomic<bool> mCompleted{false};
    std::optional<TesselHttpResponseHead> mHead;
    // Set on its own, not derived from mData, so the setter must be called for progress to show.
    int64_t mDownloaded = 0;
    std::optional<double> mLastModified;
    std::vector<uint8_t> mData;
    TesselErrorPtr mError;
};

} // namespace Vask
