#pragma once

#include "services/Base/TesselComponent.h"

#include <optional>
#include <string>

namespace Vask
{

// The application environment component ("com.qv.tessel.environment.appication"): bundle
// values, language, the SDK's folders and device answers. Getters are safe from any thread.
class TesselApplicationEnvironment : public TesselComponent
{
  public:
    // The core's environment component, without the core's active check; null without one.
    static TesselApplicationEnvironment* getComponent();

    virtual std::optional<std::string> getApplicationBundleId() = 0;
    virtual void setApplicationBundleId(const std::string& bundleId) = 0;
    virtual std::optional<std::string> getApplicationName() = 0;
    virtual std::optional<std::string> getApplicationVersion() = 0;
    virtual std::string getApplicationLanguageCode() = 0;
    virtual void setApplicationLanguageCode(const std::string& code) = 0;
    virtual std::string getDocumentPath() = 0;
    virtual std::string getCachePath() = 0;
    virtual std::string getTempPath() = 0;
    virtual std::string getCarrier() = 0;
    virtual std::string getDeviceString() = 0;
    virtual std::string getMACAddress() = 0;
    virtual std::string getIPAddress() = 0;
    virtual std::optional<std::string> getIdentifierForVendor() = 0;
    virtual std::optional<std::string> getIdentifierForAdvertiser() = 0;
};

} // namespace Vask
