#pragma once

#include "services/Tracking/TesselTrackingBase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// The back end's own tracking ("com.qv.tessel.trackingimpl.ombrant"): every accepted event
// becomes a numbered record of the open tracking session (id and step); records logged while
// no tracking session is open are held back and numbered into the next one. A closed batch is
// stamped with device, application and user data and posted to "/tracking/api/core/logEvent".
// A change of the back-end user id ends the tracking session (20007) and opens a new one
// (10012).
class TesselTrackingOmbrantImpl : public TesselTrackingBase
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.trackingimpl.ombrant";
    static constexpr const char* kPostApi = "/tracking/api/core/logEvent";
    static constexpr int kMaxCustomPairs = 10;

    TesselTrackingOmbrantImpl();
    ~TesselTrackingOmbrantImpl() override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TrackingOmbrant"; }
    void restore() override;
    void cleanup() override;

    std::optional<TesselValue::Array> convertEvent(const TesselTrackingEventBase& event) override;
    std::shared_ptr<TesselOmbrantRequest> createPostRequest(const TesselTrackingSessionPtr& session) override;
    void prepareForPost() override;

    static bool isOmbrantEvent(const TesselValue& type);
    // 24 digits: the UTC time "yyyyMMddHHmmss", then random decimal digits.
    static std::string generateOmbrantSessionId();
    void resetSession();
    TesselValue::Dictionary generateSessionInfoDictionaryWithOmbrantId(const std::optional<std::string>& id);
    // Copies the numbered "keyType"/"keyValue" pairs of a custom event into the record.
    void parseCustomParameters(const TesselValue::Dictionary& parameters, TesselValue::Dictionary& record);

    void wakeup();
    void sleep();
    void onOmbrantIdChanged(const Notification& notification);

    int eventNumber() const;
    std::optional<std::string> sessionId() const;
    size_t pendingEventCount() const;

  private:
    // Numbers the record into the open tracking session.
    void stamp(TesselValue::Dictionary& record);

    int mEventNumber = 0;
    std::optional<std::string> mSessionId;
    TesselValue::Array mPendingEvents;
    TesselValue m_pidMap;
    TesselValue m_mainAuthenticator;
    uint64_t mIdObserver = 0;
    uint64_t mPidObserver = 0;
    uint64_t mAuthenticatorObserver = 0;
};

} // namespace Vask
