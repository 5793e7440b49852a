#pragma once

#include "services/Base/TesselArchivable.h"
#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Vask
{

// One snapshot of the back-end environment: the director's answer and what the update sequence
// added to it. It answers the environment's questions without ever starting an update. Its
// archive leaves out the secrets (the anonymous user token, the client secret and the
// application key), which the environment keeps in the keychain store. Thread-safe.
class TesselEnvironmentDataContainer : public TesselOmbrantEnvironment,
                                       public TesselArchivable,
                                       public TesselLogSource
{
  public:
    static constexpr const char* kArchiveClassName = "TesselEnvironmentDataContainer";
    static constexpr int kDataVersion = 2;
    // The entries of the director's answer that the archive leaves out.
    static constexpr const char* kClientSecretKey = "clientSecret";
    static constexpr const char* kAppKeyKey = "tlqAppKey";

    using StringMap = std::map<std::string, std::string>;

    // Every field empty but the switches: "sendMacAddress" and "sendUDID" on.
    TesselEnvironmentDataContainer();
    // The text form of an answer's entry (a number's decimal text, a string unchanged); none
    // when the answer, the entry or its value is absent.
    static std::optional<std::string> textOf(const std::optional<TesselValue::Dictionary>& answer,
                                             const std::string& key);
    // Adds the class to the archiver's allowlist (once).
    static void registerArchiveClass();
    // The container of an encoded archive value; none when it is not a dictionary.
    static std::shared_ptr<TesselEnvironmentDataContainer> decode(const TesselValue& encoded);

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "OmbrantEnv"; }
    std::string archiveClassName() const override { return kArchiveClassName; }
    TesselValue encodeWithCoder() const override;

    std::optional<TesselValue::Dictionary> getDirectionResponseDictionary() const;
    void setDirectionResponseDictionary(std::optional<TesselValue::Dictionary> answer);
    std::optional<StringMap> serverUrls() const;
    void setServerUrls(std::optional<StringMap> urls);
    std::optional<TesselValue::Dictionary> ombrantFlags() const;
    void setOmbrantFlags(std::optional<TesselValue::Dictionary> flags);
    std::optional<std::string> qvDeviceId() const;
    void setQvDeviceId(std::optional<std::string> id);
    std::optional<std::string> ombrantAnonymousId() const;
    void setOmbrantAnonymousId(std::optional<std::string> id);
    std::optional<std::string> anonymousUserToken() const;
    void setAnonymousUserToken(std::optional<std::string> token);
    // Seconds since 1970 of the director's last answer.
    std::optional<double> mostRecentDirectorResponseTimestamp() const;
    void setMostRecentDirectorResponseTimestamp(std::optional<double> seconds);
    // Sets one server URL (a map is made when there is none); none removes it.
    void setServerUrl(const std::string& key, std::optional<std::string> url);
    // Sets one switch (a map is made when there is none); none removes it.
    void setOmbrantFlag(const std::string& name, std::optional<TesselValue> value);
    // Puts a secret of the director's answer back (a restored archive lacks them).
    void setDirectionSecret(const std::string& key, const std::string& value);

    std::optional<std::string> getQVDeviceId() override { return qvDeviceId(); }
    std::optional<std::string> getOmbrantId() override { return ombrantAnonymousId(); }
    std::optional<std::string> getSellId() override { return directionText("sellId"); }
    std::optional<std::string> getProductId() override { return directionText("productId"); }
    std::optional<std::string> getQVHardwareId() override { return directionText("hwId"); }
    std::optional<std::string> getCorvelClientId() override { return directionString("clientId"); }
    std::optional<std::string> getCorvelClientSecret() override { return directionString(kClientSecretKey); }
    std::optional<std::string> getVrxTlqAppKey() override { return directionString(kAppKeyKey); }
    std::optional<std::string> getServerUrlWithKey(const std::string& key) override;
    bool getOmbrantServerFlags(const std::string& name) override;
    int getLatestAppVersionCheckResult() override;
    int getTrackingPostInterval() override;
    bool isDataAvailable() override { return true; }
    bool isUpdateInProgress() override { return false; }
    TesselErrorPtr checkAndInitiateOmbrantEnvironmentUpdate() override { return nullptr; }
    std::optional<std::string> getAnonymousUserToken() override { return anonymousUserToken(); }

    // The difference keys ("ENVIRONMENT_KEY_...") at which this container and `other` differ;
    // none when they differ nowhere. A null `other` counts as all absent.
    std::optional<std::set<std::string>> getKeysOfDifferences(TesselEnvironmentDataContainer* other);

  private:
    // The text form of an entry of the director's answer; none when absent or null.
    std::optional<std::string> directionText(const std::string& key) const;
    // An entry of the director's answer when it is a non-empty string.
    std::optional<std::string> directionString(const std::string& key) const;

    mutable std::recursive_mutex mLock;
    std::optional<TesselValue::Dictionary> mDirectionAnswer;
    std::optional<StringMap> mServerUrls;
    std::optional<TesselValue::Dictionary> mFlags;
    std::optional<std::string> mQvDeviceId;
    std::optional<std::string> mAnonymousId;
    std::optional<std::string> mAnonymousUserToken;
    std::optional<double> mDirectorTimestamp;
};

} // namespace Vask
