#pragma once

#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselCarrierInfo.h"
#include "services/Base/TesselLogSource.h"

#include <memory>
#include <mutex>

namespace Vask
{

class TesselBaseCore;

// The environment on this port: bundle values from the bundle's Info.json, the language from the
// locale checked against the ISO 639 codes, folders "Tessel/<configuration>" under the documents
// and caches folders, the model from uname, no MAC address, the IPv4 address from the interface
// list, the carrier from an installed provider ("000000" without one), a random vendor id kept
// in the preferences and no advertising id.
class TesselApplicationEnvironmentImpl : public TesselApplicationEnvironment, public TesselLogSource
{
  public:
    // The component with its folders made and its temporary folder emptied; null (after a
    // level-600 line) when a folder cannot be made.
    static std::shared_ptr<TesselApplicationEnvironmentImpl> initWithCore(const TesselBaseCore* core);

    std::string getComponentId() const override { return "com.qv.tessel.environment.appication"; }
    std::string getLogSourceTitle() const override { return "AppEnv"; }
    // Makes the folders of the core's current configuration.
    void setup() override;

    std::optional<std::string> getApplicationBundleId() override;
    void setApplicationBundleId(const std::string& bundleId) override;
    std::optional<std::string> getApplicationName() override;
    std::optional<std::string> getApplicationVersion() override;
    std::string getApplicationLanguageCode() override;
    void setApplicationLanguageCode(const std::string& code) override;
    std::string getDocumentPath() override;
    std::string getCachePath() override;
    std::string getTempPath() override;
    std::string getCarrier() override;
    std::string getDeviceString() override;
    std::string getMACAddress() override { return std::string(); }
    std::string getIPAddress() override;
    std::optional<std::string> getIdentifierForVendor() override;
    std::optional<std::string> getIdentifierForAdvertiser() override { return std::nullopt; }

    // Where the cellular provider comes from; none gives "000000".
    static void setCarrierProvider(TesselCarrierProvider provider);
    // The carrier identifier of one provider answer.
    static std::string carrierIdentifier(const std::optional<TesselCarrierInfo>& info);
    // Deletes everything below `folder` without following links; refuses empty or relative paths.
    static bool wipeFolder(const std::string& folder, const TesselLogSource* source);

  private:
    explicit TesselApplicationEnvironmentImpl(const TesselBaseCore* core);
    bool makeFolders();

    const TesselBaseCore* mCore;
    std::mutex mLock;
    std::string mLanguage;
    std::optional<std::string> mBundleId;
};

} // namespace Vask
