#pragma once

#include "services/Tracking/TesselTrackingBase.h"

#include <memory>

namespace Vask
{

class TesselOmbrantNetworkConnectionHandle;

// The server-to-server attribution tracking ("com.qv.tessel.trackingimpl.s2s"): launches,
// resumes, registrations, purchases and custom S2S events become one record each with a fresh
// transaction id; a closed batch carries device, application and user data around its records
// ("adEvents") and is posted to "/s2s/api/core/postEvents". On this port there is no carrier,
// no attribution pasteboard and the MAC text is empty.
class TesselTrackingS2SImpl : public TesselTrackingBase
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.trackingimpl.s2s";
    static constexpr const char* kPostApi = "/s2s/api/core/postEvents";

    TesselTrackingS2SImpl();

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TrackingS2S"; }

    std::optional<TesselValue::Array> convertEvent(const TesselTrackingEventBase& event) override;
    std::shared_ptr<TesselOmbrantRequest> createPostRequest(const TesselTrackingSessionPtr& session) override;
    void prepareForPost() override;

    static bool isS2SEvent(const TesselValue& type);
    TesselValue::Dictionary createEventRequestPostDictionary();
    // The retry policy of the S2S service (the post cycle keeps its own): no retry for server
    // codes -20999 to -20000; their delay starts at 60 s and grows tenfold up to a day.
    bool shouldAttemptReTrans(const TesselOmbrantNetworkConnectionHandle& request) const;
    double getRetryTime(const TesselOmbrantNetworkConnectionHandle& request);

  private:
    double mS2SRetryDelay = kMinRetryDelay;
};

} // namespace Vask
