#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselOmbrantNetworkConnectionHandle.h"
#include "services/Base/TesselValue.h"

#include <map>
#include <memory>
#include <string>

namespace Vask
{

// The services back end's request layer ("com.qv.tessel.ombrantnetwork").
class TesselOmbrantNetwork : public TesselComponent
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.ombrantnetwork";
    using Callback = TesselOmbrantNetworkConnectionHandle::Callback;

    // The registered component; null while the core is not active.
    static TesselOmbrantNetwork* getComponent();

    // GET, started at once (without waiting for the environment).
    virtual TesselOmbrantConnectionPtr sendGetRequestWithBaseUrl(const std::string& baseUrl,
                                                                 const std::string& api,
                                                                 const TesselValue::Dictionary& urlParameters,
                                                                 Callback completion) = 0;
    // POST, started at once; extra headers replace standard ones of the same name.
    virtual TesselOmbrantConnectionPtr
    sendPostRequestWithBaseUrl(const std::string& baseUrl, const std::string& api,
                               const std::map<std::string, std::string>& headers,
                               const TesselValue::Dictionary& urlParameters,
                               const TesselValue::Dictionary& jsonData, Callback completion) = 0;
    TesselOmbrantConnectionPtr sendPostRequestWithBaseUrl(const std::string& baseUrl, const std::string& api,
                                                          const TesselValue::Dictionary& urlParameters,
                                                          const TesselValue::Dictionary& jsonData,
                                                          Callback completion)
    {
        return sendPostRequestWithBaseUrl(baseUrl, api, {}, urlParameters, jsonData, std::move(completion));
    }
    // Starts once the environment has its data; held back (or refused) until then.
    virtual void sendRequest(std::shared_ptr<TesselOmbrantRequest> request, Callback completion) = 0;
    // 32 lower-case hexadecimal digits; empty before set-up.
    virtual std::string sessionId() const = 0;
};

} // namespace Vask
