#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselHttpMethod.h"
#include "services/Base/TesselNetworkConnectionHandle.h"
#include "services/Base/TesselValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// The network component's interface ("com.qv.tessel.network"), and the helpers for query
// strings and URLs.
class TesselNetwork : public TesselComponent
{
  public:
    virtual TesselConnectionPtr sendGetRequest(const std::string& url,
                                               TesselNetworkConnectionHandle::Callback completion) = 0;
    virtual TesselConnectionPtr sendPostRequest(const std::string& url, std::vector<uint8_t> body,
                                                TesselNetworkConnectionHandle::Callback completion) = 0;
    virtual TesselConnectionPtr sendDeleteRequest(const std::string& url,
                                                  TesselNetworkConnectionHandle::Callback completion) = 0;
    virtual TesselConnectionPtr sendRequest(std::shared_ptr<TesselHttpRequest> request,
                                            TesselNetworkConnectionHandle::Callback completion) = 0;
    virtual void forceRedetectNetworkStatus() = 0;
    virtual TesselNetworkStatus getNetworkStatus() const = 0;
    // True while the status is an OK taken from the route alone that no probe has answered yet.
    // The probe's verdict is announced even when it keeps the status OK.
    virtual bool isNetworkStatusProvisional() const = 0;
    virtual bool isNetworkWifi() const = 0;

    // The registered network component, or null.
    static TesselNetwork* getComponent();
    // "name=value" pairs joined by "&"; a list value gives one pair per element. Values are
    // percent-encoded outside the unreserved set; names are not.
    static std::string generateParameterString(const TesselValue::Dictionary& parameters);
    // "<url>?<parameters>" (or the text alone without parameters); none when it is no URL.
    static std::optional<std::string> generateURL(const std::string& url,
                                                  const std::optional<TesselValue::Dictionary>& parameters);
    // {"url", "base_url", and when present "params" (a dictionary) and "anchor"}.
    static std::optional<TesselValue> parseURL(const std::optional<std::string>& url);
    static TesselValue::Dictionary parseParameterString(const std::string& text);
    static std::string stringFromTesselNetworkStatus(int status);
};

} // namespace Vask
