#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselValue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Vask
{

class TesselHttpRequest;

// One call to the services back end: base URL, API path, extra URL parameters and a JSON body,
// over an HTTP request that carries the standard back-end headers from its creation.
class TesselOmbrantRequest : public TesselLogSource
{
  public:
    // Asked when the request starts; false cancels it.
    using PrepareCallback = std::function<bool(TesselOmbrantRequest&)>;

    // The request for the path with the method (a TesselHttpMethod) and the standard headers.
    TesselOmbrantRequest(const std::string& api, int method, PrepareCallback prepare = nullptr);
    static std::shared_ptr<TesselOmbrantRequest> initWithAPI(const std::string& api, int method,
                                                             PrepareCallback prepare = nullptr);

    std::string getLogSourceTitle() const override { return "OmbrantRequest"; }

    // The time-out, in seconds, that new requests give their HTTP request (a setting; 30 s by
    // default). Zero or less restores the default.
    static void setDefaultTimeout(double seconds);
    static double defaultTimeout();

    std::shared_ptr<TesselHttpRequest> httpRequest() const { return mHttpRequest; }
    std::string baseUrl() const;
    void setBaseUrl(const std::string& url);
    std::string api() const;
    TesselValue::Dictionary urlParameters() const;
    void setUrlParameters(TesselValue::Dictionary parameters);
    TesselValue::Dictionary jsonData() const;
    void setJsonData(TesselValue::Dictionary data);
    const PrepareCallback& prepareRequestCallback() const { return mPrepare; }
    int method() const;

  private:
    mutable std::mutex mLock;
    std::shared_ptr<TesselHttpRequest> mHttpRequest;
    std::string mBaseUrl;
    std::string mApi;
    TesselValue::Dictionary mUrlParameters;
    TesselValue::Dictionary mJsonData;
    PrepareCallback mPrepare;
};

} // namespace Vask
