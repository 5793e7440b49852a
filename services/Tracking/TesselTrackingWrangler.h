#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Tracking/TesselTracking.h"

#include <mutex>
#include <vector>

namespace Vask
{

// The tracking component ("com.qv.tessel.tracking"): forwards every tracking call to each
// tracking implementation (the components under "com.qv.tessel.trackingimpl", in registration
// order). The list is refreshed at restore, logEvent, setEnable and enable.
class TesselTrackingWrangler : public TesselTracking, public TesselLogSource
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.tracking";
    static constexpr const char* kImplementationPrefix = "com.qv.tessel.trackingimpl";

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TrackingWrangler"; }
    void restore() override { refreshTrackingComponentList(); }

    void logEvent(const std::string& eventType, const TesselValue* parameters) override;
    void addCustomSessionValue(const TesselValue& value, const std::string& key) override;
    void clearCustomSessionData() override;
    bool enable() const override;
    void setEnable(bool enable) override;

    void refreshTrackingComponentList() const;
    std::vector<TesselTracking*> trackingComponents() const;

  private:
    mutable std::mutex mLock;
    mutable std::vector<TesselTracking*> mTrackingComponents;
};

} // namespace Vask
