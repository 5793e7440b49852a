#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselValue.h"

#include <set>
#include <string>

namespace Vask
{

// The tracking interface that callers use, and the static helpers that compare event types.
class TesselTracking : public TesselComponent
{
  public:
    // Logs one event, stamped with the current time; the parameters may be null.
    virtual void logEvent(const std::string& eventType, const TesselValue* parameters) = 0;
    virtual void addCustomSessionValue(const TesselValue& value, const std::string& key) = 0;
    virtual void clearCustomSessionData() = 0;
    virtual bool enable() const = 0;
    virtual void setEnable(bool enable) = 0;

    // The component registered as "com.qv.tessel.tracking", or null.
    static TesselTracking* getComponent();
    // A string beginning with "TESSELSTANDARD::".
    static bool isTesselStandardEvent(const TesselValue* type);
    // Both strings and equal; false when either is null or no string.
    static bool isEventTypeEqualToEventType(const TesselValue* type, const TesselValue* other);
    // The type equals a member of the set; false when either is null.
    static bool isEventTypeMemberOfSet(const TesselValue* type, const std::set<std::string>* set);
};

} // namespace Vask
