#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vask
{

// One HTTP(S) request for UrlLoader.
struct UrlTransferRequest
{
    std::string url;
    std::string method = "GET";
    std::vector<uint8_t> body;
    std::map<std::string, std::string> headers;
    double timeoutSeconds = 30.0; // the whole transfer; 0 for none
    std::string caFile;           // trusted CA certificates; empty for the system's
};

// The final response head of a transfer (after any followed redirect).
struct UrlResponseHead
{
    int statusCode = 0;
    std::string url;
    std::map<std::string, std::string> headers;
    int64_t contentLength = -1; // -1 when none was announced
};

// Receives the events of one transfer, on the loader's thread.
class UrlTransferDelegate
{
  public:
    virtual ~UrlTransferDelegate() = default;
    // Once, before the first body byte (or at the end when there is no body); false aborts the
    // transfer (which then ends without OnComplete).
    virtual bool OnResponseHead(const UrlResponseHead& head) = 0;
    // A chunk of the body; false aborts the transfer (which then ends without OnComplete).
    virtual bool OnResponseData(const uint8_t* data, size_t size) = 0;
    // The end: curlCode 0 when the whole answer arrived, else libcurl's code and text.
    virtual void OnComplete(int curlCode, const std::string& error) = 0;
};

} // namespace Vask
